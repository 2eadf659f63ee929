// `veskalor --help` and the manual page name the same options: each option
// the program takes has an entry of its own in the page's OPTIONS section,
// and the page mentions no option the program does not take.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Options = std::set<std::string>;

// The long options (--name) that the text holds; "--" alone is none.
Options longOptionsIn(const std::string& text) {
    static const std::regex option("--[a-z][a-z0-9-]*");
    Options found;
    for (std::sregex_iterator at(text.begin(), text.end(), option), end; at != end; ++at) found.insert(at->str());
    return found;
}

std::string helpText() {
    std::string text;
    FILE* help = popen("'" VESKALOR_PROGRAM "' --help", "r");
    if (help == nullptr) return text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, help)) > 0;) text.append(block, got);
    EXPECT_EQ(pclose(help), 0);
    return text;
}

// The page's source lines with roff's escaped minus undone.
std::vector<std::string> pageLines() {
    std::ifstream page(FIXTURE_DIR "/../../veskalor.1");
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);) {
        for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at + 1))
            line.replace(at, 2, "-");
        lines.push_back(line);
    }
    return lines;
}

// The options named by the tag line after each ".TP" of the OPTIONS section.
Options optionEntries(const std::vector<std::string>& lines) {
    Options entries;
    bool inOptions = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) inOptions = lines[i] == ".SH OPTIONS";
        if (inOptions && lines[i] == ".TP" && i + 1 < lines.size()) entries.merge(longOptionsIn(lines[i + 1]));
    }
    return entries;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ManPageOptions, EveryOptionOfHelpHasAnEntryAndThePageNamesNoOther) {
    const Options help = longOptionsIn(helpText());
    ASSERT_TRUE(help.count("--help") && help.count("--threads")) << "no usable --help output";
    const std::vector<std::string> page = pageLines();
    ASSERT_FALSE(page.empty()) << "the manual page cannot be read";
    EXPECT_EQ(optionEntries(page), help);
    for (const std::string& option : longOptionsIn(joined(page)))
        EXPECT_TRUE(help.count(option)) << "the page names " << option << ", which --help does not";
}

}  // namespace
