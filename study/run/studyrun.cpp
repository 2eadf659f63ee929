/*
 * Carries a study file from its bytes to an exit status. load() reads the file through the file
 * table, lays the command line's choices over it and plans it; both checkStudyFile() and
 * runStudy() go through it, so they refuse alike. In a run this happens inside openRunFiles(),
 * which is handed checkOpenStudy(), and the two sides share the study through checkContext. A
 * study that passes is calibrated, and writeOutputs() turns the result into four files and the
 * console lines. The files are then closed, and whatever went wrong with them is gathered for the
 * exit status.
 */
#include "study/run/studyrun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/run/calibrationcsv.h"
#include "calibration/run/calibrationpage.h"
#include "csv/csvtext.h"
#include "report/filenumbers.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/threadroom.h"
#include "study/run/studyoutputs.h"
#include "study/studycalibration.h"
#include "study/studyreader.h"
#include "textlayer/filetable.h"

namespace {

const char* const kProgram = "veskalor";
constexpr int kSituationsFile = kCalibratedCaseFile;  // the study run's case file out

// A study read and checked.
struct LoadedStudy {
    study::StudyFile file;
    study::StudyPlan plan;
    Text refusal;  // why it is refused, or the empty text
};

// The open input's bytes, at most one beyond the bound (so that a larger
// file is told apart without reading it all).
Text inputBytes(FileTable& files, int fileNumber) {
    Text bytes;
    unsigned char block[1 << 16];
    // With a bound of 100 bytes, a file of 250 gives 101: each request is cut to what is left of
    // the bound plus one, and the loop ends once that extra byte is in. A smaller file ends it by
    // a read of nothing.
    while (bytes.size() <= study::kMaxStudyBytes) {
        const std::size_t n = files.readInputAt(fileNumber, static_cast<std::int64_t>(bytes.size()), block,
                                                std::min(sizeof block, study::kMaxStudyBytes + 1 - bytes.size()));
        if (n == 0) break;
        bytes.append(reinterpret_cast<const char*>(block), n);
    }
    return bytes;
}

// The factors to calibrate take part in the reading itself, while objective and index replace the
// file's values after it and before planStudy() sees them. When the reader refuses, the plan is
// left untouched.
void load(FileTable& files, int fileNumber, const Text& name, const StudyRunOptions& options, LoadedStudy& loaded) {
    loaded.refusal = study::readStudyFile(inputBytes(files, fileNumber), name, options.calibrate, loaded.file);
    if (!loaded.refusal.empty()) return;
    if (options.objective) loaded.file.objective = *options.objective;
    if (options.index) loaded.file.index = *options.index;
    loaded.refusal = study::planStudy(loaded.file, name, loaded.plan);
}

// The study a run's input check reads, for the run to take over: the check
// is a plain function, called while the outputs are not yet open.
struct CheckContext {
    const StudyRunOptions* options = nullptr;
    LoadedStudy* loaded = nullptr;
};
// Set by runStudy() just around openRunFiles() and pointing at that call's own variables.
// checkOpenStudy() dereferences both pointers, so it must not be called at any other time.
thread_local CheckContext checkContext;

Text checkOpenStudy(FileTable& files, const RunFile& input) {
    load(files, input.fileNumber, input.name, *checkContext.options, *checkContext.loaded);
    return checkContext.loaded->refusal;
}

Text number(double value) { return csvDouble(value); }

// The factors, the objective, the range of BETA and where it is lowest, at
// the rounded factors as the situations file holds them.
void tellOnConsole(const LoadedStudy& loaded, const study::StudyCalibration& result,
                   const calibration::Calibration& page) {
    Text lines;
    for (const calibration::FactorResult& factor : result.factors)
        lines += factor.factor.name + " " + number(factor.factor.start) + " -> " + number(factor.calibrated) + " (" +
                 factor.roundedText + ")\n";
    lines += "objective " + number(result.objectiveStart) + " at the start, " + number(result.objectiveRounded) +
             " at the rounded factors\n";
    lines += "BETA " + number(page.atStart.minimum) + " to " + number(page.atStart.maximum) + " at the start, " +
             number(page.atRounded.minimum) + " to " + number(page.atRounded.maximum) + " at the rounded factors\n";
    // The written points stand in the order of the plan's points, so one index serves both. Of
    // equal values the first is kept: 3.2, 3.1, 3.1 gives index 1.
    std::size_t lowest = 0;
    for (std::size_t p = 0; p < result.situations.points.size(); ++p)
        if (result.situations.points[p].beta < result.situations.points[lowest].beta) lowest = p;
    // Without any point, index 0 would reach past the end of both lists.
    if (!result.situations.points.empty()) {
        const study::DesignPoint& point = loaded.plan.points[lowest];
        const study::WrittenPoint& written = result.situations.points[lowest];
        lines += "lowest BETA " + number(written.beta) + " in " + quoted(loaded.file.situations[point.situation].name) +
                 " at chi " + number(point.chi) + " (" +
                 leadingText(loaded.file, point, point.modes[written.governing].leading) + ")\n";
    }
    descriptorWrite(1, lines);
}

void writeOutputs(FileTable& files, const Text& name, const LoadedStudy& loaded,
                  const study::StudyCalibration& result) {
    // Made once for the factors file, the page and the console, so that all three show the same
    // figures.
    const calibration::Calibration page = pageCalibration(loaded.file, loaded.plan, result);
    writeFactorsCsv(files, kFactorsCsvFile, page);
    writeStudyCalibrationCsv(files, kCalibrationCsvFile, loaded.file, loaded.plan, result);
    // One reading of the clock gives both texts; two readings could fall on either side of
    // midnight.
    const std::tm now = localNow();
    writeCalibrationPage(files, kCalibrationPageFile, {name, dateText(now), timeText(now), loaded.file.objective,
                          "chi is the share of the variable actions in each design point, as the study file gives "
                          "it."},
                         pageStudy(loaded.file, loaded.plan), page);
    files.writeText(kSituationsFile, result.situations.text);
    tellOnConsole(loaded, result, page);
}

}  // namespace

bool isStudyFileName(const Text& name) {
    // The length is tested first, because size() - 5 would wrap round for a shorter name.
    return name.size() >= 5 && lowerCase(name.substr(name.size() - 5)) == ".toml";
}

std::vector<RunFile> studyOutputs(const Text& studyFileName) {
    return {{"factors file", outputNameFor(studyFileName, "-factors.csv"), kFactorsCsvFile},
            {"calibration file", outputNameFor(studyFileName, "-calibration.csv"), kCalibrationCsvFile},
            {"calibration page", outputNameFor(studyFileName, "-calibration.html"), kCalibrationPageFile},
            {"situations file", outputNameFor(studyFileName, "-situations.txt"), kSituationsFile}};
}

bool checkStudyFile(const Text& studyFileName, const StudyRunOptions& options) {
    FileTable files;
    if (!files.openInput(studyFileName, kCaseFile)) return true;
    LoadedStudy loaded;
    load(files, kCaseFile, studyFileName, options, loaded);
    if (loaded.refusal.empty()) return true;
    diagnose(kProgram, loaded.refusal);
    return false;
}

int runStudy(const Text& studyFileName, const StudyRunOptions& options) {
    FileTable files;
    LoadedStudy loaded;
    checkContext = {&options, &loaded};
    // The same list opens the outputs and later closes them, and it carries the file numbers
    // writeOutputs() writes to.
    const std::vector<RunFile> outputs = studyOutputs(studyFileName);
    const bool opened = openRunFiles(files, kProgram, &FileTable::openInput, {"study file", studyFileName, kCaseFile},
                                     outputs, &checkOpenStudy);
    checkContext = {};
    // Only the check fills the refusal, so an empty one here means that the opening itself failed.
    if (!opened) return loaded.refusal.empty() ? 1 : 2;
    const int threads = options.threads > 0 ? options.threads : usableCpus();
    const study::StudyCalibration result = study::calibrateStudy(loaded.file, loaded.plan, threads);
    writeOutputs(files, studyFileName, loaded, result);
    files.closeFile(kCaseFile);
    std::vector<Text> troubles;
    for (const RunFile& output : outputs) {
        // Each output is closed before it is asked for its refusal, so that the answer can take in
        // the closing too.
        files.closeFile(output.fileNumber);
        troubles.push_back(writeRefusal(files, output));
    }
    // The outputs are written in this case as well; the trouble is told after those of the files.
    if (!std::isfinite(result.objectiveCalibrated))
        troubles.push_back(quoted(studyFileName) + ": the objective is not a finite number at the calibrated factors");
    return tellTroubles(kProgram, troubles);
}
