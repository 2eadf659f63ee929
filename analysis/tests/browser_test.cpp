// The report is a web page: headless Chromium opens the report of the bundled
// example; its DOM must be one pre block whose text is the report's lines
// without the markers, with every bold value in a b element. A screenshot is
// left beside the report for a person to look at. Skipped where Chromium is
// not installed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "runsupport.h"
#include "veskalor.h"

namespace {

const char* const kChromium = "/usr/bin/chromium";

// Runs headless Chromium on a page with a fresh profile; gives its standard output.
std::string chromium(const std::string& arguments, const std::filesystem::path& profile) {
    std::string command = std::string("timeout 120 ") + kChromium +
                          " --headless --disable-gpu --disable-dev-shm-usage --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync" +
                          (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" + profile.string() +
                          "' " + arguments + " 2>/dev/null";
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
        pclose(pipe);
    }
    return output;
}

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

using Browser = InRunFolder;

TEST_F(Browser, ReportShowsAsOnePreformattedBlock) {
    if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "Chromium is not installed at " << kChromium;
    writeBytes("example.txt", sharedFixtureBytes("example.txt"));
    ASSERT_EQ(runVeskalor("example.txt"), 0);
    const std::string report = readBytes("example.HTM");
    const std::filesystem::path page = folder_.path("example.HTM");
    const std::filesystem::path shot = folder_.path("example.png");

    std::filesystem::path profile = folder_.path("profile-dom");
    std::string dom = chromium("--dump-dom 'file://" + page.string() + "'", profile);
    std::filesystem::remove_all(profile);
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
    chromium("--window-size=900,1700 --screenshot='" + shot.string() + "' 'file://" + page.string() + "'", profile);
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

}  // namespace
