// The output table: with every option on, each output under a file number
// of its own and a name of its own, neither shared with the case file or
// the calibration's weights file (two outputs under one number made the run
// refuse the second, "file number 8 is already open"), and each file written
// by a writer.
#include <gtest/gtest.h>

#include <set>

#include "report/filenumbers.h"
#include "veskalor/outputtable.h"
#include "veskalor/veskalor.h"

namespace {

RunOptions everyOption() {
    RunOptions options;
    options.csv = options.exact = options.summary = true;
    options.calibration.factors.push_back({});
    return options;
}

TEST(OutputTable, EveryOutputHasItsOwnFileNumberAndName) {
    const RunOptions options = everyOption();
    std::set<int> numbers = {kCaseFile, kWeightsFile};
    std::set<Text> names = {"case.txt"};
    for (const OutputRow& row : outputTable()) {
        EXPECT_TRUE(row.asked(options)) << row.what;
        const RunFile file = outputFile(row, "case.txt");
        EXPECT_TRUE(numbers.insert(file.fileNumber).second) << file.what << " " << file.fileNumber;
        EXPECT_TRUE(names.insert(file.name).second) << file.name;
    }
    EXPECT_EQ(runOutputs("case.txt", options).size(), outputTable().size());
}

TEST(OutputTable, APlainRunWritesTheReportAlone) {
    const std::vector<RunFile> outputs = runOutputs("dir.v2/case.txt", RunOptions{});
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].name, "dir.v2/case.HTM");
    EXPECT_EQ(outputs[0].fileNumber, kReportFile);
}

// A row without a writer is a file that the writer of an earlier row of the
// same option writes; the report alone is the run's own.
TEST(OutputTable, EveryFileHasAWriter) {
    const std::vector<OutputRow>& table = outputTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0].fileNumber, kReportFile);
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].writer) continue;
        std::size_t k = i;
        while (k > 0 && !table[k].writer) --k;
        EXPECT_TRUE(table[k].writer && table[k].asked == table[i].asked) << table[i].what;
    }
}

}  // namespace
