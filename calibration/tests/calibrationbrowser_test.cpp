// The calibration page in headless Chromium: the DOM it parses to has the
// factors, the statistics, the case left out and the case file's texts as
// text; the reliability diagram has one labelled series per case, and each
// case's chart three series against chi (start, calibrated and rounded
// factors) with every set drawn at its chi and BETA; a study's charts mark
// its design combinations. Screenshots are left in the test's build folder
// for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>

#include "tests/support/chromium.h"
#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "pages/pagetext.h"
#include "tests/support/summarydom.h"
#include "veskalor/veskalor.h"

namespace {

using CalibrationBrowser = InRunFolder;

// An axis read back from its tick labels: the value a coordinate stands for.
struct Axis {
    std::vector<double> at, values;
    double valueAt(double coordinate) const {
        return values.front() + (coordinate - at.front()) / (at.back() - at.front()) * (values.back() - values.front());
    }
};

Axis axisOf(const std::string& chart, const char* tickClass, const char* coordinate) {
    Axis axis;
    const std::string open = std::string("<text class=\"") + tickClass + "\"";
    for (std::size_t at = chart.find(open); at != std::string::npos; at = chart.find(open, at + 1)) {
        const std::size_t close = chart.find('>', at);
        axis.at.push_back(numberAttribute(chart.substr(at, close - at), coordinate));
        axis.values.push_back(std::strtod(chart.c_str() + close + 1, nullptr));
    }
    return axis;
}

// The markers' centres of a series group: circles, or paths that start there.
std::vector<std::pair<double, double>> centresOf(const std::string& series) {
    std::vector<std::pair<double, double>> centres;
    for (const std::string& tag : tagsOf(series, "<circle"))
        centres.emplace_back(numberAttribute(tag, "cx"), numberAttribute(tag, "cy"));
    for (const std::string& tag : tagsOf(series, "<path")) {
        const std::size_t m = tag.find("d=\"M") + 4;
        const double x = std::strtod(tag.c_str() + m, nullptr);
        centres.emplace_back(x, std::strtod(tag.c_str() + tag.find(',', m) + 1, nullptr));
    }
    return centres;
}

std::vector<std::string> seriesOf(const std::string& chart) {
    std::vector<std::string> groups;
    for (std::size_t at = chart.find("<g class=\"series\">"); at != std::string::npos;
         at = chart.find("<g class=\"series\">", at + 1))
        groups.push_back(chart.substr(at, chart.find("</g>", at) - at));
    return groups;
}

std::vector<std::string> legendLabels(const std::string& chart) {
    std::vector<std::string> labels;
    for (std::size_t at = chart.find("<g class=\"legend-entry\">"); at != std::string::npos;
         at = chart.find("<g class=\"legend-entry\">", at + 1)) {
        const std::string entry = chart.substr(at, chart.find("</g>", at) - at);
        const std::size_t text = entry.find('>', entry.find("<text"));
        labels.push_back(entry.substr(text + 1, entry.find("</text>", text) - text - 1));
    }
    return labels;
}

// The points a series draws are the expected (chi, BETA) pairs, in any
// order, each to a tenth of a pixel of its axes.
void expectSeries(const std::string& series, const Axis& x, const Axis& y,
                  std::vector<std::pair<double, double>> expected) {
    std::vector<std::pair<double, double>> drawn;
    for (const auto& [px, py] : centresOf(series)) drawn.emplace_back(x.valueAt(px), y.valueAt(py));
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(drawn.size(), expected.size());
    const double xPixel = std::fabs(x.valueAt(1) - x.valueAt(0)), yPixel = std::fabs(y.valueAt(1) - y.valueAt(0));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].first, expected[i].first, 0.1 * xPixel) << i;
        EXPECT_NEAR(drawn[i].second, expected[i].second, 0.1 * yPixel) << i;
    }
}

TEST_F(CalibrationBrowser, ChartsAgainstChiShowEverySet) {
    if (const std::string missing = chromiumMissing(); !missing.empty()) GTEST_SKIP() << missing;
    std::string study = fixtureBytes("study.txt");
    study.replace(study.find("Steel beams"), 11, "Steel <b>beams</b> & \"T\xE4ger\"");
    writeBytes("study.txt", study);
    std::string argv0 = "veskalor", a1 = "--calibrate", a2 = "Steel", a3 = "--calibrate", a4 = "Live", file = "study.txt";
    char* argv[] = {argv0.data(), a1.data(), a2.data(), a3.data(), a4.data(), file.data(), nullptr};
    testing::internal::CaptureStdout();
    ASSERT_EQ(runVeskalorCommandLine(6, argv), 0);
    testing::internal::GetCapturedStdout();
    const auto rows = csvRecords(readCsv("study-calibration.csv"));
    ASSERT_EQ(rows.size(), 18u);

    const std::string fonts = pinnedFonts(folder_.path(""));
    const std::string page = folder_.path("study-calibration.html");
    const std::string dom = chromiumDom(page, folder_.path("profile-dom"), fonts);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << "Chromium wrote no DOM";
    EXPECT_EQ(countOf(regionOf(dom, "<table class=\"factors\"", "</table>"), "<tr>"), 3u);  // header and two factors
    EXPECT_EQ(countOf(regionOf(dom, "<table class=\"statistics\"", "</table>"), "<tr>"), 4u);
    EXPECT_NE(regionOf(dom, "<table class=\"left-out\"", "</table>").find("a DESIGN case"), std::string::npos);
    EXPECT_EQ(countOf(dom, "<section class=\"case\""), 2u);
    const std::string title = "Steel &lt;b&gt;beams&lt;/b&gt; &amp; \"T\xEF\xBF\xBDger\"";
    EXPECT_NE(caseSectionOf(dom, 1).find(title), std::string::npos);
    EXPECT_EQ(dom.find("<b>"), std::string::npos);
    EXPECT_EQ(dom.find("set with a message"), std::string::npos);

    // Per case: three series against chi, each drawing every set.
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        const std::string chart = regionOf(caseSectionOf(dom, c), "<svg", "</svg>");
        const Axis x = axisOf(chart, "xtick", "x"), y = axisOf(chart, "ytick", "y");
        ASSERT_GE(x.at.size(), 2u);
        ASSERT_GE(y.at.size(), 2u);
        EXPECT_EQ(legendLabels(chart), (std::vector<std::string>{"start", "calibrated", "rounded"}));
        const std::vector<std::string> series = seriesOf(chart);
        ASSERT_EQ(series.size(), 3u);
        const char* const columns[] = {"beta_start", "beta_calibrated", "beta_rounded"};
        for (std::size_t s = 0; s < 3; ++s) {
            SCOPED_TRACE(columns[s]);
            std::vector<std::pair<double, double>> expected;
            for (const auto& row : rows)
                if (row.at("case") == std::to_string(c))
                    expected.emplace_back(std::stod(row.at("chi")), std::stod(row.at(columns[s])));
            expectSeries(series[s], x, y, expected);
        }
    }

    // The diagram: a series per case, labelled with its title, at BETA less
    // the target against chi.
    const std::string diagram = regionOf(regionOf(dom, "<section class=\"diagram\"", "</section>"), "<svg", "</svg>");
    EXPECT_EQ(legendLabels(diagram),
              (std::vector<std::string>{title + ", dead and live load", "Concrete beams, dead and live load"}));
    const std::vector<std::string> series = seriesOf(diagram);
    ASSERT_EQ(series.size(), 2u);
    const Axis x = axisOf(diagram, "xtick", "x"), y = axisOf(diagram, "ytick", "y");
    for (int c = 1; c <= 2; ++c) {
        std::vector<std::pair<double, double>> expected;
        for (const auto& row : rows)
            if (row.at("case") == std::to_string(c))
                expected.emplace_back(std::stod(row.at("chi")),
                                      std::stod(row.at("beta_rounded")) - std::stod(row.at("target_beta")));
        expectSeries(series[static_cast<std::size_t>(c - 1)], x, y, expected);
    }

    const std::filesystem::path kept = startFolder() / "calibration-screenshot.png";
    ASSERT_TRUE(chromiumScreenshot(page, folder_.path("profile-shot"), fonts, "900,3000", folder_.path("page.png"), kept));
    std::cout << "screenshot of the calibration page: " << kept.string() << std::endl;
}

// A study's page marks each situation's chart with its designs: every
// point's title names, at its own factors, the combination that designs it
// and the Turkstra mode whose BETA it is, as NAME-calibration.csv gives them
// (and its BETA); a label above the plot stands at each chi where the design
// combination at the rounded factors changes, and at the first.
TEST_F(CalibrationBrowser, StudyChartsMarkTheDesignCombinations) {
    if (const std::string missing = chromiumMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const std::filesystem::path examples = std::filesystem::path(FIXTURE_DIR) / ".." / ".." / ".." / "examples";
    std::filesystem::copy_file(examples / "en1990-study.toml", "en1990-study.toml");
    std::string argv0 = "veskalor", file = "en1990-study.toml";
    char* argv[] = {argv0.data(), file.data(), nullptr};
    testing::internal::CaptureStdout();
    ASSERT_EQ(runVeskalorCommandLine(2, argv), 0);
    testing::internal::GetCapturedStdout();

    // Per situation in file order, per chi in order: the design and the
    // governing mode at each set of factors, and the BETA.
    struct Expected {
        std::string chi, combination[3], governing[3];
        double beta[3];
    };
    std::vector<std::string> situations;
    std::map<std::string, std::vector<Expected>> points;
    const char* const stages[] = {"start", "calibrated", "rounded"};
    for (const auto& row : csvRecords(readCsv("en1990-study-calibration.csv"))) {
        const std::string& situation = row.at("situation");
        if (points.find(situation) == points.end()) situations.push_back(situation);
        std::vector<Expected>& chis = points[situation];
        if (chis.empty() || chis.back().chi != row.at("chi")) chis.push_back({row.at("chi"), {}, {}, {}});
        for (int s = 0; s < 3; ++s) {
            const std::string stage = stages[s];
            const std::string& leading = row.at("design_leading_" + stage);
            chis.back().combination[s] = row.at("design_equation_" + stage) + " with " +
                                         (leading == "none" ? "permanent actions only" : leading + " leading");
            if (row.at("governs_" + stage) != "true") continue;
            const std::string& mode = row.at("mode");
            chis.back().governing[s] = mode == "none" ? "permanent actions only" : mode + " leading";
            chis.back().beta[s] = std::stod(row.at("beta_" + stage));
        }
    }
    ASSERT_EQ(situations.size(), 4u);

    const std::string fonts = pinnedFonts(folder_.path(""));
    const std::string page = folder_.path("en1990-study-calibration.html");
    const std::string dom = chromiumDom(page, folder_.path("profile-dom"), fonts);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << "Chromium wrote no DOM";
    std::size_t changes = 0;
    for (std::size_t c = 0; c < situations.size(); ++c) {
        SCOPED_TRACE(situations[c]);
        const std::string chart = regionOf(caseSectionOf(dom, static_cast<int>(c + 1)), "<svg", "</svg>");
        const std::vector<Expected>& chis = points[situations[c]];
        const std::vector<std::string> series = seriesOf(chart);
        ASSERT_EQ(series.size(), 3u);
        for (std::size_t s = 0; s < 3; ++s) {
            std::vector<Marker> markers = markersOf(series[s], "<circle");
            for (const Marker& m : markersOf(series[s], "<path")) markers.push_back(m);
            ASSERT_EQ(markers.size(), chis.size()) << stages[s];
            for (std::size_t k = 0; k < chis.size(); ++k) {
                const std::string& title = markers[k].title;
                const std::string head = std::string(stages[s]) + " factors, chi " +
                                         tableNumber(std::stod(chis[k].chi), 3) + ": BETA ";
                const std::string tail = " (" + chis[k].governing[s] + "), designed by " + chis[k].combination[s];
                EXPECT_EQ(title.compare(0, head.size(), head), 0) << title;
                ASSERT_GE(title.size(), tail.size());
                EXPECT_EQ(title.substr(title.size() - tail.size()), tail) << title;
                EXPECT_NEAR(std::strtod(title.c_str() + head.size(), nullptr), chis[k].beta[s], 5.001e-5) << title;
            }
        }
        // The labels: where the rounded design combination begins, at its chi.
        std::vector<std::pair<double, std::string>> expected, drawn;
        for (std::size_t k = 0; k < chis.size(); ++k)
            if (k == 0 || chis[k].combination[2] != chis[k - 1].combination[2])
                expected.emplace_back(std::stod(chis[k].chi), chis[k].combination[2]);
        changes += expected.size() - 1;
        const Axis x = axisOf(chart, "xtick", "x");
        const std::string labels = regionOf(chart, "<g class=\"mark-labels\">", "</g>");
        for (std::size_t at = labels.find("<text"); at != std::string::npos; at = labels.find("<text", at + 1)) {
            const std::size_t close = labels.find('>', at);
            const double chi = x.valueAt(numberAttribute(labels.substr(at, close - at), "x") - 3.0);
            drawn.emplace_back(std::round(chi * 1000) / 1000,
                               labels.substr(close + 1, labels.find("</text>", close) - close - 1));
        }
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(countOf(regionOf(chart, "<g class=\"marks\"", "</g>"), "<line"), expected.size());
    }
    EXPECT_GT(changes, 0u) << "no situation changes its design combination along chi";

    const std::filesystem::path kept = startFolder() / "study-calibration-screenshot.png";
    ASSERT_TRUE(
        chromiumScreenshot(page, folder_.path("profile-shot"), fonts, "900,3000", folder_.path("page.png"), kept));
    std::cout << "screenshot of the study's calibration page: " << kept.string() << std::endl;
}

}  // namespace
