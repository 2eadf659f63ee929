/*
 * Turns an open case file and a calibration request into a CheckedCalibration, or into the text of
 * a refusal. The case reader drives StudyFeed, which passes each record to the study builder; the
 * finished study then feeds the factor plan, the load ratios, the weights and a trial solve at the
 * start factors. Each stage returns an empty text to go on, and the first text that is not empty
 * ends the check. A refusal also triggers a separate pass that tells the case file's own warnings.
 * checkCalibrationRuns() applies the same check to every named case file before the runs.
 */
#include "calibration/run/calibrationcheck.h"

#include <algorithm>
#include <utility>

#include "calibration/loadratio.h"
#include "calibration/weights.h"
#include "caseinput/casefilewarnings.h"
#include "caseinput/casepass.h"
#include "caseinput/casereader.h"
#include "caseinput/passgate.h"
#include "runtime/fileplace.h"
#include "runtime/runwarnings.h"
#include "runtime/startup.h"

namespace {

const char* const kProgram = "veskalor";

// Hands each record of a pass to the study builder.
class StudyFeed : public PassVisitor {
public:
    // The data must be the very CaseData that the reader fills: the callbacks receive little
    // themselves and read the current record from it.
    explicit StudyFeed(CaseData& data) : data_(data) {}
    void headerRead() override {
        builder_.headerRead(data_);
        variable_ = 0;
    }
    void variableRead(const VariableLine& line) override {
        // The index is raised before use, so a case's first variable takes nameField[1].
        // headerRead() sets it back to 0, without which the second case would read on past the
        // names of its own variables.
        builder_.variableRead(data_.nameField[++variable_], line.partialFactor, line.factorOffset,
                              line.factorLength);
    }
    void variablesRead() override { builder_.variablesRead(data_); }
    void setRead() override { builder_.setRead(data_); }
    void caseEnded() override { builder_.caseEnded(); }
    // To be called once the pass has ended, as it hands the builder's study over.
    calibration::Study take() { return builder_.take(); }

private:
    CaseData& data_;
    calibration::StudyBuilder builder_;
    std::size_t variable_ = 0;
};

// The name comparison catches an output that does not exist yet. Device and inode catch one
// existing file reached under two names, such as through a hard link; they mean nothing unless
// both files exist.
bool samePlace(const FilePlace& a, const FilePlace& b) {
    return a.folderAndName == b.folderAndName || (a.exists && b.exists && a.device == b.device && a.inode == b.inode);
}

// A usage error when the run would write the weights file, however it is named.
Text weightsAmongTheOutputs(const Text& caseFileName, const Text& weightsFile, const CheckSetting& setting) {
    if (weightsFile.empty()) return Text();
    const FilePlace weights = placeOf(weightsFile);
    for (const Text& output : setting.outputNamesFor(caseFileName))
        if (samePlace(placeOf(output), weights))
            return quoted(caseFileName) + " would write " + quoted(output) + ", which is given as the weights file " +
                   quoted(weightsFile) + " (see '" + kProgram + " --help')";
    return Text();
}

// The weights of the checked study: 1 each without a weights file.
Text readWeightsFile(FileTable& files, const Text& weightsFile, CheckedCalibration& checked) {
    if (weightsFile.empty()) {
        checked.weights.assign(checked.study.sets.size(), 1.0);
        return Text();
    }
    if (!files.openInput(weightsFile, kWeightsFile))
        return "cannot open weights file " + quoted(weightsFile) + ": " + files.lastOpenError();
    Text why;
    // The weights are matched against checked.study, which must therefore be read before. A
    // refusal comes back through why.
    checked.weights = calibration::readWeights(
        [&](std::int64_t offset, unsigned char* bytes, std::size_t count) {
            return files.readInputAt(kWeightsFile, offset, bytes, count);
        },
        checked.study, weightsFile, why);
    // Closed before why is returned, so the file number is released after a refusal too.
    files.closeFile(kWeightsFile);
    return why;
}

// Leaves out the sets whose solve fails at the start factors; why no set is
// left, or the empty text.
Text leaveOutFailingSets(const Text& caseFileName, int threads, CheckedCalibration& checked) {
    checked.failing = calibration::setsFailingAtTheStart(checked.study, checked.plan, threads);
    // A failing set gets the weight 0 and stays in the study, because weights, chi and the failing
    // list all refer to sets by their position in study.sets.
    for (const calibration::FailingSet& failing : checked.failing) checked.weights[failing.set] = 0;
    if (std::any_of(checked.weights.begin(), checked.weights.end(), [](double w) { return w > 0; })) return Text();
    const Text first = " (" + failingSetText(checked.study, checked.failing.front()) + ")";
    const Text noSet = quoted(caseFileName) + ": no set takes part in the calibration: ";
    // The trial solves cover sets whatever their weight, so two cases are told apart. With weights
    // 1, 0 and 0 and only the first set failing, one failure against three sets gives the second
    // message.
    if (checked.failing.size() == checked.study.sets.size())
        return noSet + "the solve of every set fails at the start factors" + first;
    return noSet + "the solve of every set of a positive weight fails at the start factors" + first;
}

// The case file's own warnings (line ends, a byte-order mark, counts), told
// before a refusal so that the refusal is not the only clue: a pass of its
// own, as the refused run makes no other.
void tellCaseFileWarnings(FileTable& files, int caseFile, const Text& caseFileName) {
    RunWarnings warnings(kProgram);
    CaseFileWarnings caseWarnings(warnings, files, caseFile, caseFileName);
    // The scan reads through the file, so the input is rewound before the pass that follows.
    caseWarnings.fileScanned(scanLineEnds(files, caseFile));
    if (!files.rewindInput(caseFile)) return;
    CaseData data;
    CaseReader reader(files, caseFile, data, PassKind::analysis);
    reader.warnTo(&caseWarnings);
    PassGate gate(files, caseFile, nullptr);
    // The plain PassVisitor drops the records; this pass is made only for the warnings the reader
    // raises on the way.
    PassVisitor nothingMore;
    // The closing warnings are told only when the pass ran to its end, since a stopped one has not
    // seen every case.
    if (readCases(reader, nothingMore, gate).stop == PassStop::none) caseWarnings.casesEnded();
    warnings.finish();
}

// A static inside the function is constructed at the first call, so the hook can be set from any
// start-up code without depending on initialisation order.
std::function<void()>& afterCheckHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

// failing.set is a position in study.sets, so the study must be the one the failure was found in.
// The text gives the case and set numbers, not positions.
Text failingSetText(const calibration::Study& study, const calibration::FailingSet& failing) {
    const calibration::StudySet& set = study.sets[failing.set];
    return "case " + std::to_string(study.cases[set.caseIndex].number) + " set " + std::to_string(set.number) + ": " +
           exactform::statusText(failing.status);
}

calibration::Study readStudy(FileTable& files, int caseFile) {
    CaseData data;
    CaseReader reader(files, caseFile, data, PassKind::analysis);
    // Must be switched on before the pass: StudyFeed forwards each factor's offset and length,
    // which the rewriting of the case file later relies on.
    reader.recordFactorFields(true);
    PassGate gate(files, caseFile, nullptr);
    StudyFeed feed(data);
    readCases(reader, feed, gate);
    return feed.take();
}

calibration::FileDigest caseFileDigest(FileTable& files, int caseFile) {
    return calibration::digestOf([&](std::int64_t offset, unsigned char* bytes, std::size_t count) {
        return files.readInputAt(caseFile, offset, bytes, count);
    });
}

namespace {

// The order matters. The output collision is tested first, as it needs no reading of the case
// file; the plan, chi and weights need the study; and the trial solves need both the plan and the
// weights, some of which they set to 0.
Text checkStudy(FileTable& files, int caseFile, const Text& caseFileName, const calibration::CalibrationRequest& request,
                const CheckSetting& setting, CheckedCalibration& checked) {
    if (const Text collision = weightsAmongTheOutputs(caseFileName, request.weightsFile, setting); !collision.empty())
        return collision;
    checked.study = readStudy(files, caseFile);
    checked.caseFile = caseFileDigest(files, caseFile);
    const Text refused = calibration::planFactors(checked.study, request.factors, caseFileName, checked.plan);
    if (!refused.empty()) return refused;
    if (const Text why = calibration::checkVariableLoads(checked.study, request.chiLoads, caseFileName); !why.empty())
        return why;
    checked.chi = calibration::loadRatios(checked.study, request.chiLoads);
    if (const Text why = readWeightsFile(files, request.weightsFile, checked); !why.empty()) return why;
    return leaveOutFailingSets(caseFileName, setting.threads, checked);
}

}  // namespace

Text checkCalibration(FileTable& files, int caseFile, const Text& caseFileName,
                      const calibration::CalibrationRequest& request, const CheckSetting& setting,
                      CheckedCalibration& checked) {
    // The stages fill checked as they go, so after a refusal it holds only part of a calibration
    // and must not be used.
    const Text refused = checkStudy(files, caseFile, caseFileName, request, setting, checked);
    if (!refused.empty()) tellCaseFileWarnings(files, caseFile, caseFileName);
    return refused;
}

bool checkCalibrationRuns(const std::vector<Text>& commandTexts, const calibration::CalibrationRequest& request,
                          const CheckSetting& setting) {
    if (request.factors.empty()) return true;
    for (const Text& text : commandTexts) {
        const Text name = trimBlanks(text);
        if (name.empty()) continue;  // a name typed at the prompt is checked by its run
        // A fresh table for each name keeps file number 1 free and lets go of the previous case
        // file.
        FileTable files;
        if (!files.openInput(name, 1)) continue;
        CheckedCalibration checked;
        const Text refused = checkCalibration(files, 1, name, request, setting, checked);
        if (refused.empty()) continue;
        diagnose(kProgram, refused);
        return false;
    }
    return true;
}

void setAfterCalibrationCheck(std::function<void()> hook) { afterCheckHook() = std::move(hook); }

void afterCalibrationCheck() {
    // Calling an empty std::function throws, hence the test; setting an empty hook switches it off
    // again.
    if (afterCheckHook()) afterCheckHook()();
}
