// The files of a run with every output asked for: each output under a file
// number of its own and a name of its own, neither shared with the case file
// or the calibration's weights file. Two outputs under one number made the
// run refuse the second ("file number 8 is already open").
#include <gtest/gtest.h>

#include <set>

#include "calibration/run/calibrationrun.h"
#include "report/reportfile.h"
#include "veskalor/veskalor.h"

namespace {

TEST(RunOutputs, EveryOutputHasItsOwnFileNumberAndName) {
    RunOptions options;
    options.csv = options.exact = options.summary = true;
    options.calibrate.push_back({});
    const std::vector<RunFile> outputs = runOutputs("case.txt", options);
    std::set<int> numbers = {kCaseFile, kWeightsFile};
    std::set<Text> names = {"case.txt"};
    for (const RunFile& output : outputs) {
        EXPECT_TRUE(numbers.insert(output.fileNumber).second) << output.what << " " << output.fileNumber;
        EXPECT_TRUE(names.insert(output.name).second) << output.name;
    }
}

}  // namespace
