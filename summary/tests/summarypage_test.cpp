// The page as text: self-contained, CR LF lines, escaped case-file texts,
// the notes on sets left out or thinned, the cases beyond the charted ones
// in the statistics table only.
#include <gtest/gtest.h>

#include "summary/summarypage.h"
#include "summary/tests/samplerun.h"
#include "tests/support/summarydom.h"

namespace {

// The angle brackets and ampersand in the file name give the escaping test something to escape.
// Date and time are fixed, so two renderings of one run can be compared byte for byte.
const SummaryHeading kHeading{"runs/<b>&.txt", "03-14-2024", "09:26:53"};

TEST(SummaryPage, IsOneSelfContainedPageOfCrLfLines) {
    const std::string page = summaryPage(kHeading, sampleRun());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // These are forms by which a page pulls in scripts, images, styles or fonts. The search spans
    // the whole page, so no text in the sample run may contain them either.
    for (const char* outside : {"<script", "src=", "href=\"http", "url(", "@import", "<link", "@font-face"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1))
        ASSERT_EQ(page[at - 1], '\r') << "a line without CR LF near " << page.substr(at > 60 ? at - 60 : 0, 60);
    EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
    EXPECT_EQ(countOf(page, "<section class=\"case\""), 3u);
    EXPECT_EQ(countOf(page, "<svg class=\"chart\""), 4u);  // three cases and the overall chart
    // A run built again from scratch must give the same bytes, so the page may not depend on the
    // clock or on anything else that varies between renderings.
    EXPECT_EQ(summaryPage(kHeading, sampleRun()), page);
}

TEST(SummaryPage, CaseFileTextsAndTheFileNameAreEscaped) {
    const std::string page = summaryPage(kHeading, sampleRun());
    // Absence is checked over the whole page, so the page's own markup cannot use a plain b
    // element without breaking this test.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<x>"), std::string::npos);
    EXPECT_NE(page.find("<title>Summary of runs/&lt;b&gt;&amp;.txt</title>"), std::string::npos);
    EXPECT_NE(page.find("<p class=\"title\">Beam &lt;b&gt;B1&lt;/b&gt; &amp; &quot;D&quot; &#39;L&#39; Tr\xEF\xBF\xBDger</p>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>live &lt;x&gt;</td>"), std::string::npos);
    EXPECT_EQ(page.find("\xE4"), std::string::npos);
}

TEST(SummaryPage, SaysWhichSetsAreNotDrawn) {
    const std::string page = summaryPage(kHeading, sampleRun());
    // The first case has one NaN and one infinite BETA, hence 2. The second case has only finite
    // values and must carry no such note.
    EXPECT_NE(caseSectionOf(page, 1).find("2 sets are not drawn: their BETA is not a finite number."), std::string::npos);
    EXPECT_EQ(caseSectionOf(page, 2).find("not drawn"), std::string::npos);
    // One set with a finite exact value in the first case (2.5) and one in the second (1.45) make
    // the 2.
    EXPECT_NE(page.find("<tr><th>Differ from an exact FORM solve</th><td>2</td></tr>"), std::string::npos);
}

TEST(SummaryPage, ThinnedChartsSayWhatTheyDraw) {
    struct Case {
        long long sets;
        long long flaggedEvery;  // 0: none flagged
        const char* note;
    };
    const Case cases[] = {
        {1000, 0, nullptr},
        {4000, 0, "The chart draws 1000 of 4000 sets, evenly thinned"},
        {4000, 3, "1334 sets have a message or differ from the exact value, more than the chart draws: it draws an "
                  "even sample of 1000 of them."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.sets);
        SummaryAccumulator run(false);
        run.beginCase(sampleCase("many", SummaryMode::analysis, 3.0f, 2));
        long long flagged = 0;
        for (long long n = 1; n <= row.sets; ++n) {
            SummarySet set;
            set.setNumber = set.position = n;
            // BETA cycles through 3.0 to 3.6 and stays finite, so no set is left out for its value
            // and only thinning changes the count.
            set.beta = 3.0f + static_cast<float>(n % 7) / 10.0f;
            // With flaggedEvery 3 the message sets are n = 1, 4, 7, ... 4000, which is 3999 / 3 +
            // 1 = 1334 of them, the number in the expected note.
            if (row.flaggedEvery > 0 && n % row.flaggedEvery == 1) set.message = "BETA did not converge", ++flagged;
            run.addSet(set);
        }
        const std::string section = caseSectionOf(summaryPage(kHeading, run), 1);
        const std::size_t drawn = countOf(section, "<circle") - 1 + countOf(section, "<path") - 2;  // less the legend's
        EXPECT_EQ(drawn, std::min<long long>(row.sets, 1000));
        if (row.note) {
            EXPECT_NE(section.find(row.note), std::string::npos);
        } else {
            EXPECT_EQ(section.find("class=\"note\""), std::string::npos);
        }
        if (flagged > 0) {
            // The 1334 flagged sets exceed the 1000 places, so they take them all and no ordinary
            // set is left in. The region starts at the first panel, and no legend marks are
            // subtracted here.
            EXPECT_EQ(countOf(regionOf(section, "<g class=\"panel", "</svg>"), "<path"), 1000u);
        }
    }
}

TEST(SummaryPage, CasesBeyondTheChartedOnesAreInTheTableOnly) {
    SummaryAccumulator run(false);
    long long position = 1;
    // Three cases past the limit. The literal 200, 201 and 203 below follow from kChartedCases and
    // must change with it.
    for (std::size_t i = 0; i < kChartedCases + 3; ++i) {
        run.beginCase(sampleCase("case " + std::to_string(i + 1), SummaryMode::design, 3.0f, 2));
        addSampleSets(run, SummaryMode::design, kDesignSets, position);
    }
    const std::string page = summaryPage(kHeading, run);
    EXPECT_EQ(countOf(page, "<section class=\"case\""), kChartedCases);
    EXPECT_NE(page.find("Cases 201 to 203 appear in the statistics table only."), std::string::npos);
    EXPECT_NE(page.find("The run has no ANALYSIS sets."), std::string::npos);
    const std::string table = regionOf(page, "<table class=\"statistics\"", "</table>");
    // A DESIGN case takes two table rows, PHIc and its ratio to factor(1), in step with the
    // rowspan of 2 expected below.
    EXPECT_EQ(countOf(table, "<td class=\"text\">PHIc</td>"), kChartedCases + 3);
    EXPECT_EQ(countOf(table, "<td class=\"text\">PHIc / factor(1)</td>"), kChartedCases + 3);
    // Case 200 is the last with a chart section and links to it; case 201 shows a bare number, as
    // it has no section to link to.
    EXPECT_NE(table.find("<a href=\"#case-200\">200</a>"), std::string::npos);
    EXPECT_NE(table.find("<tr><td class=\"num\" rowspan=\"2\">201</td><td class=\"text\" rowspan=\"2\">case 201</td>"),
              std::string::npos);
    // PHIc of all sets 0.79 .. 0.85, mean 0.815; of converged sets 0.79 .. 0.85, mean 0.8133.
    EXPECT_NE(table.find("<td class=\"text\">PHIc</td><td class=\"num\">0.7900</td><td class=\"num\">0.8150</td>"
                         "<td class=\"num\">0.8500</td><td class=\"num\">0.7900</td><td class=\"num\">0.8133</td>"),
              std::string::npos);
}

// After the first kTabledCases cases the table has one row for the rest:
// their sets together, BETA over their ANALYSIS sets and PHIc over their
// DESIGN sets; the accumulator keeps no record of them.
TEST(SummaryPage, CasesBeyondTheTabledOnesShareOneRow) {
    SummaryAccumulator run(false);
    long long position = 1;
    for (std::size_t i = 0; i < kTabledCases + 3; ++i) {
        const SummaryMode mode = i % 2 == 0 ? SummaryMode::analysis : SummaryMode::design;
        run.beginCase(sampleCase("case " + std::to_string(i + 1), mode, 3.0f, 2));
        // In the shared row the BETA mean is (3.2 + 3.6 + 4.1 + 2.9) / 4 = 3.45, and without the
        // message set 9.7 / 3 = 3.2333. The sets with non-finite BETA carry no message, so they
        // still count as converged: 5 + 5 + 3 = 13. Their PHIc of 0 would pull the PHIc minimum
        // below 0.79 if ANALYSIS sets were mixed in.
        if (mode == SummaryMode::analysis) addSampleSets(run, mode, kAnalysisSets, position);
        else addSampleSets(run, mode, kDesignSets, position);
    }
    EXPECT_EQ(run.cases().size(), kTabledCases);
    EXPECT_EQ(run.caseCount(), 1003);
    const std::string page = summaryPage(kHeading, run);
    EXPECT_NE(page.find("<tr><th>Cases</th><td>1003</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("The table has a row for each of the first 1000 cases; the 3 cases after them share its"
                        " last row."),
              std::string::npos);
    const std::string table = regionOf(page, "<table class=\"statistics\"", "</table>");
    // The piece matches title cells; the shared row's text begins with "the 3 cases" and is not
    // counted.
    EXPECT_EQ(countOf(table, "\">case "), kTabledCases);
    // Cases 1001 and 1003 are ANALYSIS (12 sets, 10 converged, 4 not
    // finite), 1002 is DESIGN (4 sets, 3 converged).
    EXPECT_NE(table.find("<tr class=\"rest\"><td class=\"num\" rowspan=\"3\">1001 to 1003</td>"
                         "<td class=\"text\" rowspan=\"3\">the 3 cases after case 1000, together</td>"
                         "<td class=\"text\" rowspan=\"3\">ANALYSIS and DESIGN</td><td class=\"num\" rowspan=\"3\">16</td>"
                         "<td class=\"num\" rowspan=\"3\">13</td><td class=\"text\">BETA</td><td class=\"num\">2.9000</td>"
                         "<td class=\"num\">3.4500</td><td class=\"num\">4.1000</td><td class=\"num\">2.9000</td>"
                         "<td class=\"num\">3.2333</td><td class=\"num\">3.6000</td><td class=\"num\">4</td></tr>\r\n"
                         "<tr class=\"rest\"><td class=\"text\">PHIc</td><td class=\"num\">0.7900</td>"
                         "<td class=\"num\">0.8150</td><td class=\"num\">0.8500</td><td class=\"num\">0.7900</td>"
                         "<td class=\"num\">0.8133</td>"),
              std::string::npos)
        << table.substr(table.find("<tr class=\"rest\""));
}

}  // namespace
