// The calibration page in headless Chromium: the DOM it parses to has the
// factors, the statistics, the case left out and the case file's texts as
// text; the reliability diagram has one labelled series per case, and each
// case's chart three series against chi (start, calibrated and rounded
// factors) with every set drawn at its chi and BETA. A screenshot is left in
// the test's build folder for a person to look at.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/support/chromium.h"
#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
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

}  // namespace
