// Calibrations of study files: the published example against veskalor's
// own calibration of the equivalent case file.
#include "study/tests/studysupport.h"

#include <cmath>

#include "veskalor/veskalor.h"
#include "tests/support/csvreader.h"

namespace {

class StudyCalibrationRun : public InRunFolder {};

// One situation, one equation, one variable action, one free factor: the
// divisor's calibrated value is 1 over the factor that --calibrate finds on
// the type code 7 case (which rounds its derived Xn(1) to three decimals,
// the study does not).
TEST_F(StudyCalibrationRun, PublishedExampleAsTheCaseFileCalibrates) {
    LoadedStudy loaded;
    ASSERT_EQ(loadStudy(fixtureBytes("published.toml"), loaded), "");
    const study::StudyCalibration result = study::calibrateStudy(loaded.file, loaded.plan, 1);
    ASSERT_EQ(result.factors.size(), 1u);
    const double gammaM = result.factors[0].calibrated;
    EXPECT_NEAR(gammaM, 1.1462, 5e-4);
    EXPECT_NEAR(result.calibrated[0].beta, 4.3, 1e-6);

    folder_.copyFixture("published.txt");
    std::vector<std::string> arguments{"veskalor", "--calibrate", "Resistance", "published.txt"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    testing::internal::CaptureStdout();
    const RunResult run = runCapturingStderr([&] { return runVeskalorCommandLine(4, argv.data()); });
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    const auto rows = csvRecords(readCsv("published-factors.csv"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(gammaM, 1 / std::stod(rows[0].at("calibrated")), 5e-4);
}

}  // namespace
