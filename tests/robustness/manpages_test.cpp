// The manual pages say what the programs do: the example case file is the
// bundled one, every CSV column a run writes is described, and the warnings
// the pages quote are worded as the programs word them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

const std::string kSource = SOURCE_DIR;

// The page's source with its lines joined by blanks and the escapes of
// minus and backslash undone, for looking up what it says.
std::string pageText(const std::string& page) {
    std::string text;
    std::istringstream lines(readBytes(kSource + "/" + page));
    for (std::string line; std::getline(lines, line);) text += line + " ";
    for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\e", "\\"}})
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + 1))
            text.replace(at, 2, plain);
    return text;
}

// The lines of the page between ".ft CR" and ".ft", unescaped, CR LF after each.
std::string exampleBlock(const std::string& page) {
    std::istringstream lines(readBytes(kSource + "/" + page));
    std::string block;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == ".ft CR" || line == ".ft") {
            inside = line == ".ft CR";
            continue;
        }
        if (!inside) continue;
        for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at + 1))
            line.replace(at, 2, "-");
        block += line + "\r\n";
    }
    return block;
}

std::vector<std::string> headerColumns(const std::string& csv) {
    std::vector<std::string> columns;
    std::istringstream header(csv.substr(0, csv.find("\r\n")));
    for (std::string column; std::getline(header, column, ',');) columns.push_back(column);
    return columns;
}

// Whether the text holds the word, after a blank and before a blank, comma or
// full stop.
bool mentions(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(" " + word); at != std::string::npos; at = text.find(" " + word, at + 1)) {
        const char after = text[at + 1 + word.size()];
        if (after == ' ' || after == ',' || after == '.') return true;
    }
    return false;
}

TEST(ManPages, TheExampleIsTheBundledCaseFile) {
    EXPECT_EQ(exampleBlock("veskalor/veskalor.1"), readBytes(kSource + "/examples/example.txt"));
}

TEST(ManPages, EveryCsvColumnIsDescribed) {
    RunFolder folder;
    writeBytes(folder.path("case.txt"), readBytes(kSource + "/examples/example.txt"));
    ASSERT_EQ(runProgramWith(kVeskalor, {"--csv", "--pf", "case.txt"}, folder).status, 0);
    // The FILES entries of the two CSV files, with every column --pf adds.
    std::string page = pageText("veskalor/veskalor.1");
    page = page.substr(page.find(".B NAME.csv"), page.find(".B NAME-summary.html") - page.find(".B NAME.csv"));
    for (const char* file : {"case.csv", "case-variables.csv"}) {
        const std::vector<std::string> columns = headerColumns(readBytes(folder.path(file)));
        EXPECT_GT(columns.size(), 10u) << file;
        for (const std::string& column : columns)
            EXPECT_TRUE(mentions(page, column)) << file << ": " << column;
    }
}

TEST(ManPages, QuotedWarningsAreTheProgramsOwn) {
    struct Case {
        Program program;
        const char* page;
        std::vector<std::string> arguments;
        std::string caseFile;  // "" for the GUMBEL beam, whose sets differ from the exact check
        std::string quoted;
    };
    const Case cases[] = {
        {kVeskalor, "veskalor/veskalor.1", {"case.txt"}, "1\r\nt\r\nANALYSIS 1 1 40000 3\r\nR NORMAL 1 0.1 1\r\n",
         "the set count 40000 reads as -25536: no set is run"},
        {kFosmcalc, "fosmcalc/fosmcalc.1", {"case.txt"}, "1\r\nt\r\nANALYSIS 1 1 40000 3\r\nR NORMAL 1 0.1 1\r\n",
         "fosmcalc: warning: case file 'case.txt', case 1, line 3: the set count 40000 reads as -25536: no set is"
         " run"},
        {kVeskalor, "veskalor/veskalor.1", {"--csv", "case.txt"}, "",
         "veskalor: warning: 5 of 5 sets differ from an exact FORM solve; see case.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        RunFolder folder;
        writeBytes(folder.path("case.txt"), c.caseFile.empty()
                                                ? readBytes(kSource + "/veskalor/tests/fixtures/gumbelbeam.txt")
                                                : c.caseFile);
        const ProgramOutcome run = runProgramWith(c.program, c.arguments, folder);
        EXPECT_NE(run.diagnostics.find(c.quoted), std::string::npos) << run.diagnostics;
        // The page quotes the same words, with its own file names and numbers.
        std::string words = c.quoted;
        for (const auto& [inRun, onPage] : {std::pair{"case.txt", "x"}, std::pair{"5 of 5", "118 of 200"},
                                            std::pair{"case.csv", "case1.csv"}})
            if (const std::size_t at = words.find(inRun); at != std::string::npos)
                words.replace(at, std::string(inRun).size(), onPage);
        EXPECT_NE(pageText(c.page).find(words), std::string::npos) << words;
    }
}

}  // namespace
