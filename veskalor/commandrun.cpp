#include "calibration/run/calibrationrun.h"
#include "runtime/commandline.h"
#include "runtime/startup.h"
#include "veskalor/runoptions.h"
#include "veskalor/veskalor.h"

int runVeskalorCommandLine(int argc, char** argv) {
    RunOptions options;
    const ProgramLine line{"veskalor", "veskalor: FORM reliability analysis and design of the cases in a case file",
                           "case files; each gives a report NAME.HTM",
                           [&options](const Text& caseFile) { return runOutputNames(caseFile, options); }, true};
    return runCommandLine(
        argc, argv, line, [&options](CLI::App& app) { addRunOptions(app, options); },
        [&options](const Text& commandText) { return runVeskalor(commandText, nullptr, {}, options); },
        [&options](const std::vector<Text>& commandTexts) { return checkCalibrationRuns(commandTexts, options.calibration); });
}
