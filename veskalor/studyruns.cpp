/*
 * Splits the command texts into study runs and case-file runs by one test, isStudyRun, and holds
 * the options against each group. Refused options are told through diagnose and come back as
 * false, or as status 2 from runStudyFile. The early check and the run both convert the options
 * with studyRunOptions, so a study file is checked under the options it runs with.
 */
#include "veskalor/studyruns.h"

#include "runtime/startup.h"
#include "study/run/studyrun.h"

namespace {

// The first option a study run does not take, or the empty text.
Text refusedOption(const RunOptions& options) {
    // The order decides which option is named: --csv with --summary tells of --csv alone.
    if (!options.calibration.weightsFile.empty()) return "--weights";
    if (options.csv) return "--csv";
    if (options.exact) return "--exact";
    if (options.summary) return "--summary";
    return Text();
}

bool optionsFit(const RunOptions& options) {
    const Text option = refusedOption(options);
    if (option.empty()) return true;
    diagnose("veskalor", option + " does not go with a study file (the study file gives the weights; run " + option +
                             " on its NAME-situations.txt)");
    return false;
}

StudyRunOptions studyRunOptions(const RunOptions& options) {
    StudyRunOptions study;
    study.calibrate = options.calibration.factors;
    // Set only when given, so the default in RunOptions does not pass for a choice.
    if (options.objectiveGiven) study.objective = options.calibration.objective;
    if (options.indexGiven) study.index = options.calibration.index;
    study.threads = options.threads;
    return study;
}

}  // namespace

bool isStudyRun(const Text& name, const RunOptions& options) {
    return options.study || isStudyFileName(trimBlanks(name));
}

bool checkStudyRuns(const std::vector<Text>& commandTexts, const RunOptions& options) {
    bool optionsChecked = false;
    for (const Text& text : commandTexts) {
        const Text name = trimBlanks(text);
        if (!isStudyRun(name, options)) continue;
        // The options are the same for every run, so the first study settles them; without a study
        // they are not refused here.
        if (!optionsChecked && !optionsFit(options)) return false;
        optionsChecked = true;
        // A name typed at the prompt is checked by its run.
        if (!name.empty() && !checkStudyFile(name, studyRunOptions(options))) return false;
    }
    return true;
}

bool checkOptionsOfCaseFiles(const std::vector<Text>& caseFileRuns, const RunOptions& options) {
    // With study runs alone, --objective may stand without --calibrate.
    if (caseFileRuns.empty() || !options.objectiveGiven || !options.calibration.factors.empty()) return true;
    diagnose("veskalor", "--objective requires --calibrate (see 'veskalor --help')");
    return false;
}

std::vector<Text> caseFileRuns(const std::vector<Text>& commandTexts, const RunOptions& options) {
    std::vector<Text> cases;
    for (const Text& text : commandTexts)
        if (!isStudyRun(text, options)) cases.push_back(text);
    return cases;
}

int runStudyFile(const Text& name, const RunOptions& options) {
    if (!optionsFit(options)) return 2;
    return runStudy(name, studyRunOptions(options));
}
