// The calibration page in headless Chromium: the DOM it parses to has the
// factors, the statistics at the start, calibrated and rounded factors, a
// reliability diagram and a chart per taking-part case with every set drawn
// at its value, the target lines, the case left out, and the case file's
// texts as text. A screenshot is left in the test's build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <iostream>

#include "veskalor/veskalor.h"
#include "tests/support/chromium.h"
#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "tests/support/summarydom.h"

namespace {

using CalibrationBrowser = InRunFolder;

TEST_F(CalibrationBrowser, PageShowsEverySetAtItsValue) {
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
    const std::string first = caseSectionOf(dom, 1);
    EXPECT_NE(first.find("Steel &lt;b&gt;beams&lt;/b&gt; &amp; \"T\xEF\xBF\xBDger\""), std::string::npos);
    EXPECT_EQ(first.find("<b>"), std::string::npos);

    std::vector<double> startOffsets, roundedOffsets;
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        std::vector<double> start, rounded;
        double target = 0;
        for (const auto& row : rows) {
            if (row.at("case") != std::to_string(c)) continue;
            target = std::stod(row.at("target_beta"));
            start.push_back(std::stod(row.at("beta_start")));
            rounded.push_back(std::stod(row.at("beta_rounded")));
            startOffsets.push_back(start.back() - target);
            roundedOffsets.push_back(rounded.back() - target);
        }
        const std::string section = caseSectionOf(dom, c);
        const PanelView atStart = panelOf(section, "start"), atRounded = panelOf(section, "rounded");
        ASSERT_GE(atStart.tickValues.size(), 2u);
        ASSERT_GE(atRounded.tickValues.size(), 2u);
        expectDrawnValues(atStart.sets, start, atStart);
        expectDrawnValues(atRounded.sets, rounded, atRounded);
        EXPECT_NEAR(atRounded.targetY, atRounded.yOf(target), 0.15);
    }
    const std::string diagram = regionOf(dom, "<section class=\"diagram\"", "</section>");
    const PanelView diagramStart = panelOf(diagram, "start"), diagramRounded = panelOf(diagram, "rounded");
    expectDrawnValues(diagramStart.sets, startOffsets, diagramStart);
    expectDrawnValues(diagramRounded.sets, roundedOffsets, diagramRounded);
    EXPECT_NEAR(diagramRounded.targetY, diagramRounded.yOf(0.0), 0.15);

    const std::filesystem::path kept = startFolder() / "calibration-screenshot.png";
    ASSERT_TRUE(chromiumScreenshot(page, folder_.path("profile-shot"), fonts, "900,2600", folder_.path("page.png"), kept));
    std::cout << "screenshot of the calibration page: " << kept.string() << std::endl;
}

}  // namespace
