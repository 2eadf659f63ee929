/*
 * Sets up one run of the command line. A refused empty --calibrate= ends it with status 2 before
 * any parsing; otherwise runCommandLine gets the program's texts and four callbacks that share one
 * RunOptions, which the option parsing fills and the output names, the checks and the runs read.
 */
#include "calibration/run/calibrationcheck.h"
#include "runtime/commandline.h"
#include "runtime/startup.h"
#include "veskalor/outputtable.h"
#include "veskalor/runoptions.h"
#include "veskalor/studyruns.h"
#include "veskalor/veskalor.h"

namespace {

// "--calibrate=" names no variable, but the option parser would take the
// argument after it as the name; it is refused as the empty name is.
bool emptyCalibrateName(int argc, char** argv) {
    // The scan ends at "--": an argument after it is not looked at, even if it reads the same.
    for (int i = 1; i < argc && Text(argv[i]) != "--"; ++i)
        if (Text(argv[i]) == "--calibrate=") return true;
    return false;
}

}  // namespace

int runVeskalorCommandLine(int argc, char** argv) {
    if (emptyCalibrateName(argc, argv)) {
        diagnose("veskalor", "--calibrate: '': no name (see 'veskalor --help')");
        return 2;
    }
    RunOptions options;
    const ProgramLine line{"veskalor", "veskalor: FORM reliability analysis and design of the cases in a case file",
                           "case files; each gives a report NAME.HTM",
                           [&options](const Text& caseFile) { return runOutputNames(caseFile, options); }, true};
    return runCommandLine(
        argc, argv, line, [&options](CLI::App& app) { addRunOptions(app, options); },
        [&options](const Text& commandText) { return runVeskalor(commandText, nullptr, {}, options); },
        [&options](const std::vector<Text>& commandTexts) {
            // The checks stop at the first that returns false, so the calibration check comes last
            // and runs only on case files whose options passed.
            return checkStudyRuns(commandTexts, options) &&
                   checkOptionsOfCaseFiles(caseFileRuns(commandTexts, options), options) &&
                   checkCalibrationRuns(caseFileRuns(commandTexts, options), options.calibration,
                                        calibrationCheckSetting(options));
        });
}
