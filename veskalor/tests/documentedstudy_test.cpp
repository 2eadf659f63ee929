// The guide's calibration study is what the program gives: each command it
// quotes on examples/codestudy.txt and follows with the printed factors, run
// in a fresh folder, prints those lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/runsupport.h"

namespace {

const std::string kSource = FIXTURE_DIR "/../../..";

// The fenced blocks of a Markdown text, each as its lines joined by "\n".
std::vector<std::string> fencedBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    bool inside = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, 3, "```") == 0) {
            if (inside) blocks.push_back(text.substr(start, at - start));
            inside = !inside;
            start = end + 1;
        }
        at = end + 1;
    }
    return blocks;
}

// What the command prints on standard output, run in the folder.
std::string standardOutput(const std::string& command, const RunFolder& folder) {
    const std::string line = "cd '" + folder.path("") + "' && '" VESKALOR_PROGRAM "'" +
                             command.substr(std::string("veskalor").size()) + " 2>/dev/null";
    std::string text;
    FILE* run = popen(line.c_str(), "r");
    if (run == nullptr) return text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, run)) > 0;) text.append(block, got);
    EXPECT_EQ(pclose(run), 0) << command;
    return text;
}

// How many of the document's study runs show their printed lines; each is
// run and compared.
int checkQuotedRuns(const std::string& document) {
    SCOPED_TRACE(document);
    const std::vector<std::string> blocks = fencedBlocks(fixtureFileBytes(kSource + "/" + document));
    const std::string study = "codestudy.txt\n";
    int quoted = 0;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        const std::string& command = blocks[i];
        const bool isStudyRun = command.rfind("veskalor --calibrate", 0) == 0 &&
                                command.size() > study.size() &&
                                command.compare(command.size() - study.size(), study.size(), study) == 0;
        // The printed lines begin with a factor's "NAME start -> calibrated (rounded)".
        const std::string& printed = blocks[i + 1];
        if (!isStudyRun || printed.substr(0, printed.find('\n')).find(" -> ") == std::string::npos) continue;
        SCOPED_TRACE(command);
        RunFolder folder;
        writeBytes(folder.path("codestudy.txt"), fixtureFileBytes(kSource + "/examples/codestudy.txt"));
        EXPECT_EQ(standardOutput(command.substr(0, command.size() - 1), folder), printed);
        ++quoted;
    }
    return quoted;
}

TEST(DocumentedStudy, EachQuotedCalibrationPrintsWhatTheGuideShows) {
    EXPECT_GE(checkQuotedRuns("docs/guide.md"), 2) << "the guide's study runs were not found";
}

}  // namespace
