// The report is a web page: headless Chromium opens the report of the bundled
// example; its DOM must be one pre block whose text is the report's lines
// without the markers, with every bold value in a b element, and its columns
// must line up where Lucida Console is not installed. A screenshot is left
// beside the report for a person to look at. The exact report, in the same
// layout, is measured too. Chromium sees only the DejaVu fonts, so what it
// measures does not depend on the fonts of the machine.
// Skipped where Chromium or the DejaVu fonts are not installed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "veskalor/veskalor.h"
#include "tests/support/chromium.h"
#include "tests/support/runsupport.h"

namespace {

std::string withoutTags(const std::string& html) {
    std::string text;
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] == '<') {
            std::size_t end = html.find('>', at);
            at = end == std::string::npos ? html.size() : end + 1;
        } else {
            text += html[at++];
        }
    }
    return text;
}

std::string decodeEntities(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"}, {"&amp;", "&"}};
    for (const auto& [entity, byte] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), byte);
    return text;
}

// The texts between each "<b>" and the next "</b>".
std::vector<std::string> boldValues(const std::string& html) {
    std::vector<std::string> values;
    for (std::size_t at = html.find("<b>"); at != std::string::npos; at = html.find("<b>", at + 3)) {
        std::size_t end = html.find("</b>", at);
        if (end == std::string::npos) break;
        values.push_back(decodeEntities(html.substr(at + 3, end - at - 3)));
    }
    return values;
}

std::string withoutMarkers(std::string line) {
    for (const char* marker : {"<b>", "</b>", "<u>", "</u>"})
        for (std::size_t at; (at = line.find(marker)) != std::string::npos;) line.erase(at, std::strlen(marker));
    return line;
}

// The report's text as a browser shows it: the frame lines and the markers
// take no room; the line end right after the opening pre tag is dropped.
std::string shownText(const std::vector<std::string>& lines) {
    std::string text = "\n";
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) text += withoutMarkers(lines[i]) + "\n";
    return text;
}

// A script that, once the page is laid out, measures the x position of every
// character of the pre block and appends a div "measured" with the number of
// values (runs of non-blank characters) whose first character stands at
// another x than the character of the same column in the line above.
const char* const kMeasureColumns = R"(<script>
(function () {
  var walker = document.createTreeWalker(document.querySelector('pre'), NodeFilter.SHOW_TEXT);
  var lines = [[]], node;
  while ((node = walker.nextNode())) {
    for (var i = 0; i < node.data.length; ++i) {
      if (node.data[i] === '\n') { lines.push([]); continue; }
      var range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      lines[lines.length - 1].push({c: node.data[i], x: range.getBoundingClientRect().left});
    }
  }
  var compared = 0, misaligned = 0;
  for (var l = 1; l < lines.length; ++l) {
    var above = lines[l - 1], row = lines[l];
    for (var k = 0; k < row.length && k < above.length; ++k) {
      if (row[k].c === ' ' || (k > 0 && row[k - 1].c !== ' ')) continue;
      ++compared;
      if (Math.abs(row[k].x - above[k].x) > 0.5) ++misaligned;
    }
  }
  var out = document.createElement('div');
  out.id = 'measured';
  out.textContent = 'compared ' + compared + ' misaligned ' + misaligned;
  document.body.appendChild(out);
})();
</script>
)";

// The values compared and those misaligned in the page's pre block, as the
// script above measured them in Chromium; {-1, -1} when it told nothing.
std::pair<int, int> measuredColumns(const std::filesystem::path& page, const std::filesystem::path& profile,
                                    const std::string& fonts) {
    const std::string dom = chromiumDom(page, profile, fonts);
    std::pair<int, int> counts{-1, -1};
    const std::size_t at = dom.find("<div id=\"measured\">");
    if (at != std::string::npos)
        std::sscanf(dom.c_str() + at, "<div id=\"measured\">compared %d misaligned %d", &counts.first, &counts.second);
    return counts;
}

class Browser : public InRunFolder {
protected:
    void SetUp() override {
        InRunFolder::SetUp();
        if (const std::string missing = chromiumMissing(); !missing.empty()) GTEST_SKIP() << missing;
        fonts_ = pinnedFonts(folder_.path(""));
        writeBytes("example.txt", sharedFixtureBytes("example.txt"));
        ASSERT_EQ(runVeskalor("example.txt"), 0);
    }

    std::string fonts_;
};

TEST_F(Browser, ReportShowsAsOnePreformattedBlock) {
    const std::string report = readBytes("example.HTM");
    const std::filesystem::path page = folder_.path("example.HTM");
    const std::filesystem::path shot = folder_.path("example.png");

    std::filesystem::path profile = folder_.path("profile-dom");
    std::string dom = chromiumDom(page, profile, fonts_);
    ASSERT_FALSE(dom.empty()) << "Chromium wrote no DOM";

    std::size_t body = dom.find("<body>"), bodyEnd = dom.find("</body>");
    std::size_t pre = dom.find("<pre>"), preEnd = dom.find("</pre>");
    ASSERT_TRUE(body != std::string::npos && bodyEnd != std::string::npos) << dom;
    ASSERT_TRUE(pre != std::string::npos && preEnd != std::string::npos) << dom;
    EXPECT_EQ(dom.find("<pre", pre + 1), std::string::npos) << "more than one pre block";
    std::string outside = dom.substr(body + 6, pre - body - 6) + dom.substr(preEnd + 6, bodyEnd - preEnd - 6);
    EXPECT_EQ(outside.find_first_not_of(" \n"), std::string::npos) << "the body holds more than the pre block: " << outside;

    std::string preInner = dom.substr(pre + 5, preEnd - pre - 5);
    EXPECT_EQ(decodeEntities(withoutTags(preInner)), shownText(linesOf(report)));
    std::vector<std::string> bolds = boldValues(report);
    EXPECT_EQ(bolds, (std::vector<std::string>{" 0.53", " 0.53", " 2.68"}));
    EXPECT_EQ(boldValues(preInner), bolds);

    profile = folder_.path("profile-shot");
    chromium("--window-size=900,1700 --screenshot='" + shot.string() + "' 'file://" + page.string() + "'", profile,
             fonts_);
    std::filesystem::remove_all(profile);
    ASSERT_TRUE(std::filesystem::exists(shot)) << "no screenshot at " << shot;
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    // The screenshot stays in the test's build folder for a person to look
    // at; each run replaces it.
    const std::filesystem::path kept = startFolder() / "report-screenshot.png";
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
    std::cout << "screenshot of the report: " << kept.string() << std::endl;
    RecordProperty("screenshot", kept.string());
}

// The report's font line names Lucida Console and then the browser's
// fixed-pitch font, so its columns line up without Lucida Console. Naming
// Lucida Console alone, the line gave the browser's proportional font there
// instead; that the measurement sees this is shown where fontconfig has no
// Lucida Console, as with the pinned fonts.
TEST_F(Browser, ColumnsLineUpWithoutLucidaConsole) {
    const std::string report = readBytes("example.HTM");
    const std::vector<std::string> lines = linesOf(report);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<font face='lucida console, monospace'>");
    struct Case {
        const char* fontLine;
        bool aligned;
    };
    const Case cases[] = {{"<font face='lucida console, monospace'>", true}, {"<font face='lucida console'>", false}};
    const bool lucidaInstalled =
        outputOf("FONTCONFIG_FILE='" + fonts_ + "' fc-match --format='%{family}' 'lucida console'").find("Lucida Console") !=
        std::string::npos;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontLine);
        if (!c.aligned && lucidaInstalled) {
            std::cout << "Lucida Console is installed: the old font line cannot be shown to misalign" << std::endl;
            continue;
        }
        std::string page = report;
        page.replace(report.find(lines[1]), lines[1].size(), c.fontLine);
        writeBytes("measure.html", page + kMeasureColumns);
        const auto [compared, misaligned] = measuredColumns(folder_.path("measure.html"), folder_.path("profile"), fonts_);
        EXPECT_GT(compared, 100);
        if (c.aligned)
            EXPECT_EQ(misaligned, 0);
        else
            EXPECT_GT(misaligned, compared / 2);
    }
}

// The exact report of the example, laid out as the plain report, lines up
// as the plain report does.
TEST_F(Browser, TheExactReportLinesUp) {
    RunOptions options;
    options.exact = true;
    ASSERT_EQ(runVeskalor("example.txt", nullptr, {}, options), 0);
    writeBytes("measure.html", readBytes("example-exact.HTM") + kMeasureColumns);
    const auto [compared, misaligned] = measuredColumns(folder_.path("measure.html"), folder_.path("profile"), fonts_);
    EXPECT_GT(compared, 100);
    EXPECT_EQ(misaligned, 0);
}

}  // namespace
