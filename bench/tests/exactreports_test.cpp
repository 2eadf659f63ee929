// veskalor --exact on a generated file of every mode, distribution and type
// code: where the iteration is sound (no message, and its value agrees with
// the exact check) the exact report's values lie close to the plain
// report's, and every line of the exact report has the plain line's length
// and label.
#include <cmath>
#include <map>
#include <string>

#include "veskalor/veskalor.h"
#include "bench/tests/casegenrun.h"
#include "tests/support/csvreader.h"
#include "tests/support/reportsets.h"
#include "tests/support/runsupport.h"

namespace {

using Record = std::map<std::string, std::string>;
using reportsets::rowValues;
using reportsets::SetBlock;

class ExactReports : public InRunFolder {
protected:
    void SetUp() override {
        InRunFolder::SetUp();
        const CasegenOutput generated = casegen("--sets 600 --sets-per-case 10 --seed 3 --mode mixed");
        ASSERT_EQ(generated.status, 0);
        writeBytes("mixed.txt", generated.out);
        RunOptions options;
        options.exact = true;
        options.csv = true;
        ASSERT_EQ(runCapturingStderr([&] { return runVeskalor("mixed.txt", nullptr, {}, options); }).status, 0);
    }
};

// The tolerances: BETA one unit of its last printed digit (agreeing means
// within 0.005 + 1e-4 BETA); the design value Xn(1) 1e-3 of it and one unit;
// ALPHA(i) 0.015 and X*(i) 1 % of it and 0.002, since an agreeing iteration
// may still stop short on a flat surface, where its index changes little and
// its design point more.
TEST_F(ExactReports, SoundIterationsLieCloseToTheExactValues) {
    const std::vector<SetBlock> plain = reportsets::setBlocks(linesOf(readBytes("mixed.HTM")));
    const std::vector<SetBlock> exact = reportsets::setBlocks(linesOf(readBytes("mixed-exact.HTM")));
    const std::vector<Record> records = csvRecords(readCsv("mixed.csv"));
    ASSERT_EQ(plain.size(), records.size());
    ASSERT_EQ(exact.size(), records.size());
    int compared = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const Record& r = records[k];
        if (!r.at("message").empty() || r.at("agrees") != "true") continue;
        SCOPED_TRACE("set " + std::to_string(k + 1));
        ++compared;
        EXPECT_EQ(exact[k].exactLine, "");
        if (r.at("mode") == "ANALYSIS") {
            EXPECT_NEAR(std::stod(exact[k].boldField), std::stod(plain[k].boldField), 0.01 + 1e-9);
        } else {
            const double xn1 = std::stod(exact[k].boldField);
            EXPECT_NEAR(xn1, std::stod(plain[k].boldField), 1e-3 * xn1 + 0.001 + 1e-9);
        }
        const std::vector<double> xs = rowValues(exact[k], "Checking points X*(i)");
        const std::vector<double> xp = rowValues(plain[k], "Checking points X*(i)");
        const std::vector<double> as = rowValues(exact[k], "             ALPHA(i)");
        const std::vector<double> ap = rowValues(plain[k], "             ALPHA(i)");
        ASSERT_EQ(xs.size(), xp.size());
        ASSERT_EQ(as.size(), ap.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], xp[i], 0.01 * std::fabs(xp[i]) + 0.002 + 1e-9) << "X*(" << i + 1 << ")";
            EXPECT_NEAR(as[i], ap[i], 0.015 + 1e-9) << "ALPHA(" << i + 1 << ")";
        }
    }
    EXPECT_GT(compared, 200);
}

TEST_F(ExactReports, EveryLineHasThePlainLayout) {
    EXPECT_EQ(reportsets::layoutDifference(linesOf(readBytes("mixed.HTM")), linesOf(readBytes("mixed-exact.HTM"))),
              "");
}

}  // namespace
