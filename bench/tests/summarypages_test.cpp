// Summary pages of whole runs in headless Chromium: the bundled example and a
// generated 200-set DESIGN file. The DOM must hold one chart per case, one
// point per set at the height of the value the report shows in bold, the
// target line at the target's height (ANALYSIS) and a marked point for every
// set whose report block has a message. Screenshots are left in the test's
// build folder for a person to look at.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "veskalor/veskalor.h"
#include "bench/tests/casegenrun.h"
#include "tests/support/chromium.h"
#include "tests/support/runsupport.h"
#include "tests/support/summarydom.h"

namespace {

// What the report shows of one case: the bold value of each set and the
// number of sets whose block begins with a message.
struct ReportCase {
    std::vector<double> bold, boldWithMessage;
};

bool isMessage(const std::string& line) {
    return line.find("nonconvergent") != std::string::npos || line.find("failed to converge") != std::string::npos;
}

// The results section's cases, in order: each set block ends with "==", each
// case with the line of 58 "=".
std::vector<ReportCase> reportCases(const std::string& report) {
    const std::vector<std::string> lines = linesOf(report);
    const std::string separator(58, '=');
    std::size_t at = std::find(lines.begin(), lines.end(), "===================== End of Input =======================") -
                     lines.begin();
    std::vector<ReportCase> cases(1);
    bool message = false;
    for (++at; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line == separator) {
            cases.emplace_back();
        } else if (isMessage(line)) {
            message = true;
        } else if (const std::size_t bold = line.find("<b>"); bold != std::string::npos) {
            (message ? cases.back().boldWithMessage : cases.back().bold).push_back(std::stod(line.substr(bold + 3)));
            message = false;
        }
    }
    cases.pop_back();  // after the last case's separator
    return cases;
}

// Drawn values against the report's bold values, which have 2 (BETA) or 3
// (Xn(1), of which the marker holds 2) decimals.
void expectValues(std::vector<double> drawn, std::vector<double> shown, const PanelView& panel) {
    std::sort(drawn.begin(), drawn.end());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(drawn.size(), shown.size());
    const double pixel = std::fabs(panel.valueAt(1.0) - panel.valueAt(0.0));
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], shown[i], 0.01 + 0.1 * pixel) << i;
}

class SummaryPages : public InRunFolder {
protected:
    void SetUp() override {
        InRunFolder::SetUp();
        if (const std::string missing = chromiumMissing(); !missing.empty()) GTEST_SKIP() << missing;
        fonts_ = pinnedFonts(folder_.path(""));
    }

    // Runs veskalor --summary on the case file; the page's DOM as Chromium
    // parses it, with a screenshot kept under the name given.
    std::string runAndOpen(const std::string& caseFile, const std::string& shotName) {
        RunOptions options;
        options.summary = true;
        EXPECT_EQ(runVeskalor(caseFile, nullptr, {}, options), 0);
        const std::string page = folder_.path(caseFile.substr(0, caseFile.find('.')) + "-summary.html");
        const std::string dom = chromiumDom(page, folder_.path("profile-dom"), fonts_);
        EXPECT_NE(dom.find("</html>"), std::string::npos) << "Chromium wrote no DOM";
        const std::filesystem::path kept = startFolder() / shotName;
        EXPECT_TRUE(chromiumScreenshot(page, folder_.path("profile-shot"), fonts_, "900,1400", folder_.path("shot.png"), kept));
        std::cout << "screenshot of the summary page: " << kept.string() << std::endl;
        return dom;
    }

    std::string fonts_;
};

TEST_F(SummaryPages, BundledExample) {
    writeBytes("example.txt", sharedFixtureBytes("example.txt"));
    const std::string dom = runAndOpen("example.txt", "example-summary.png");
    const std::vector<ReportCase> cases = reportCases(readBytes("example.HTM"));
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(countOf(dom, "<section class=\"case\""), 2u);
    const double targets[] = {3.5, 3.0};
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const std::string section = caseSectionOf(dom, k);
        EXPECT_EQ(countOf(section, "<svg class=\"chart\""), 1u);
        const PanelView beta = panelOf(section, "beta");
        expectValues(beta.sets, cases[k - 1].bold, beta);
        expectValues(beta.messages, cases[k - 1].boldWithMessage, beta);
        EXPECT_NEAR(beta.targetY, beta.yOf(targets[k - 1]), 0.15);
    }
}

TEST_F(SummaryPages, Generated200SetDesignFile) {
    writeBytes("design.txt", casegen("--sets 200 --mode design --seed 3").out);
    const std::string dom = runAndOpen("design.txt", "design-summary.png");
    const std::vector<ReportCase> cases = reportCases(readBytes("design.HTM"));
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(countOf(dom, "<section class=\"case\""), 2u);
    std::size_t messages = 0, beyond = 0;
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const std::string section = caseSectionOf(dom, k);
        EXPECT_EQ(countOf(section, "<svg class=\"chart\""), 1u);
        EXPECT_EQ(countOf(section, "class=\"target\""), 0u);
        const PanelView xn1 = panelOf(section, "xn1"), phic = panelOf(section, "phic");
        expectValues(xn1.sets, cases[k - 1].bold, xn1);
        expectValues(xn1.messages, cases[k - 1].boldWithMessage, xn1);
        EXPECT_EQ(phic.sets.size() + phic.messages.size(), 100u);
        EXPECT_EQ(phic.messages.size(), cases[k - 1].boldWithMessage.size());
        // Values beyond the axis, which spans the sets without a message, are
        // drawn at the frame's edge with an arrow outside it.
        for (const PanelView* panel : {&xn1, &phic}) {
            EXPECT_EQ(panel->outwardMarks, panel->beyondYs.size());
            for (double y : panel->beyondYs)
                EXPECT_LT(std::min(std::fabs(y - panel->frameTop), std::fabs(y - panel->frameBottom)), 0.05) << y;
        }
        beyond += xn1.beyondYs.size();
        messages += cases[k - 1].boldWithMessage.size();
    }
    EXPECT_GT(messages, 0u) << "the file should hold sets with a message";
    EXPECT_GT(beyond, 0u) << "the file should hold sets far off the axis";
}

}  // namespace
