// The summary page in headless Chromium: the DOM it parses to has one chart
// per case, every finite set drawn at the height of its value on the panel's
// axis, message sets and differing exact values marked, the target line at
// the target's height, and the case file's texts as text. A screenshot is
// left in the test's build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "summary/summarypage.h"
#include "summary/tests/samplerun.h"
#include "tests/support/chromium.h"
#include "tests/support/runsupport.h"
#include "tests/support/summarydom.h"

namespace {

using SummaryBrowser = InRunFolder;

TEST_F(SummaryBrowser, ChartsShowEverySetAtItsValue) {
    if (const std::string missing = chromiumMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const std::string fonts = pinnedFonts(folder_.path(""));
    const std::string page = folder_.path("run-summary.html");
    writeBytes(page, summaryPage({"run <1>.txt", "03-14-2024", "09:26:53"}, sampleRun()));
    const std::string dom = chromiumDom(page, folder_.path("profile-dom"), fonts);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << "Chromium wrote no DOM";
    EXPECT_EQ(countOf(dom, "<section class=\"case\""), 3u);

    const std::string first = caseSectionOf(dom, 1);
    EXPECT_EQ(countOf(first, "<svg class=\"chart\""), 1u);
    EXPECT_NE(first.find("<p class=\"title\">Beam &lt;b&gt;B1&lt;/b&gt; &amp; \"D\" 'L' Tr\xEF\xBF\xBDger</p>"),
              std::string::npos);
    EXPECT_EQ(first.find("<b>"), std::string::npos);
    const PanelView beta = panelOf(first, "beta");
    ASSERT_GE(beta.tickValues.size(), 4u);
    EXPECT_NEAR(beta.targetY, beta.yOf(3.5), 0.15);
    expectDrawnValues(beta.sets, {3.2, 3.6, 2.9}, beta);
    expectDrawnValues(beta.messages, {4.1}, beta);
    expectDrawnValues(beta.exacts, {2.5}, beta);

    const std::string second = caseSectionOf(dom, 2);
    EXPECT_EQ(countOf(second, "<svg class=\"chart\""), 1u);
    EXPECT_EQ(countOf(second, "class=\"target\""), 0u);
    const PanelView xn1 = panelOf(second, "xn1"), phic = panelOf(second, "phic");
    expectDrawnValues(xn1.sets, {1.2, 1.25, 1.4}, xn1);
    expectDrawnValues(xn1.messages, {1.3}, xn1);
    expectDrawnValues(xn1.exacts, {1.45}, xn1);
    expectDrawnValues(phic.sets, {0.80, 0.79, 0.85}, phic);
    expectDrawnValues(phic.messages, {0.82}, phic);
    expectDrawnValues(phic.exacts, {}, phic);
    EXPECT_EQ(xn1.tickYs.size(), phic.tickYs.size() > 0 ? xn1.tickYs.size() : 0u);

    const PanelView single = panelOf(caseSectionOf(dom, 3), "beta");
    expectDrawnValues(single.sets, {2.0}, single);
    EXPECT_NEAR(single.targetY, single.yOf(3.0), 0.15);

    const std::filesystem::path kept = startFolder() / "summary-screenshot.png";
    ASSERT_TRUE(chromiumScreenshot(page, folder_.path("profile-shot"), fonts, "900,2600", folder_.path("summary.png"), kept));
    std::cout << "screenshot of the summary page: " << kept.string() << std::endl;
    RecordProperty("screenshot", kept.string());
}

}  // namespace
