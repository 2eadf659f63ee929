// The CSV files of a generated file read back: a standard CSV reader gives
// one row per set and one per set and variable, with every title as the case
// file holds it (commas, quotes, "<b>" and a lone LF among them), and each
// row's BETA (ANALYSIS) or Xn(1) (DESIGN), read back as a single and put
// through the report's own mask, is the report's bold text of that set.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "veskalor/veskalor.h"
#include "bench/tests/casegenrun.h"
#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "textlayer/maskformatter.h"

namespace {

// Titles that a CSV field must quote, or that the report shows as markup.
std::string titleOf(int caseNumber) {
    const std::string n = std::to_string(caseNumber);
    switch (caseNumber % 4) {
        case 0: return "Beam " + n + ", dead and live load";
        case 1: return "Beam \"" + n + "\", with <b>bold</b> words, commas, and \"quotes\"";
        case 2: return "<b> " + n + "</b>";
        default: return "Girder " + n + " with a lone\nLF";
    }
}

// The generated file with each title line replaced by titleOf its case.
std::string withTitles(const std::string& file) {
    std::string out;
    int caseNumber = 0;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = file.find("\r\n", at);
        const std::string line = file.substr(at, end - at);
        out += line.rfind("Generated case ", 0) == 0 ? titleOf(++caseNumber) : line;
        out += "\r\n";
        at = end + 2;
    }
    return out;
}

// The bold text of every set of the report, in order.
std::vector<std::string> boldResults(const std::string& report) {
    std::vector<std::string> results;
    for (const std::string& line : linesOf(report)) {
        for (const std::string marker : {"***** BETA =<b>", "**** Xn(1) =<b>"}) {
            const std::size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            const std::size_t start = at + marker.size();
            results.push_back(line.substr(start, line.find("</b>", start) - start));
        }
    }
    return results;
}

using CsvReadBack = InRunFolder;

TEST_F(CsvReadBack, RowsColumnsAndTheReportsBoldValues) {
    const CasegenOutput generated = casegen("--sets 240 --sets-per-case 6 --seed 5 --mode mixed --most-loads 4");
    ASSERT_EQ(generated.status, 0);
    writeBytes("generated.txt", withTitles(generated.out));
    RunOptions options;
    options.csv = true;
    const RunResult run = runCapturingStderr([&] { return runVeskalor("generated.txt", nullptr, {}, options); });
    ASSERT_EQ(run.status, 0) << run.diagnostics;

    const std::vector<std::string> bold = boldResults(readBytes("generated.HTM"));
    const std::vector<std::map<std::string, std::string>> sets = csvRecords(readCsv("generated.csv"));
    const std::vector<std::map<std::string, std::string>> variables = csvRecords(readCsv("generated-variables.csv"));
    ASSERT_EQ(bold.size(), 240u);
    ASSERT_EQ(sets.size(), bold.size());
    std::size_t variableRow = 0;
    bool bothModes[2] = {false, false};
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const auto& set = sets[k];
        SCOPED_TRACE("set row " + std::to_string(k + 1));
        const int caseNumber = std::stoi(set.at("case"));
        EXPECT_EQ(caseNumber, static_cast<int>(k / 6) + 1);
        EXPECT_EQ(set.at("set"), std::to_string(k % 6 + 1));
        EXPECT_EQ(set.at("title"), titleOf(caseNumber));
        const bool analysis = set.at("mode") == "ANALYSIS";
        bothModes[analysis] = true;
        const float value = std::strtof(set.at(analysis ? "beta" : "xn1").c_str(), nullptr);
        EXPECT_EQ(maskNumber(analysis ? "##.##" : "##.###", value), bold[k]);
        for (int i = 1; i <= std::stoi(set.at("variables")); ++i, ++variableRow) {
            ASSERT_LT(variableRow, variables.size());
            const auto& variable = variables[variableRow];
            EXPECT_EQ(variable.at("case"), set.at("case"));
            EXPECT_EQ(variable.at("set"), set.at("set"));
            EXPECT_EQ(variable.at("i"), std::to_string(i));
            if (i == 1) {
                EXPECT_EQ(variable.at("xn"), set.at("xn1"));
            }
        }
    }
    EXPECT_EQ(variableRow, variables.size());
    EXPECT_TRUE(bothModes[0] && bothModes[1]);
}

}  // namespace
