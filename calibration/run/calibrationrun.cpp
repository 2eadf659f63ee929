#include "calibration/run/calibrationrun.h"

#include "calibration/calibration.h"
#include "calibration/rewriter.h"
#include "calibration/run/calibrationcsv.h"
#include "calibration/run/calibrationpage.h"
#include "calibration/weights.h"
#include "caseinput/casepass.h"
#include "caseinput/casereader.h"
#include "caseinput/passgate.h"
#include "csv/csvtext.h"
#include "report/filenumbers.h"
#include "runtime/console.h"

namespace {

const char* const kProgram = "veskalor";

// Hands each record of a pass to the study builder.
class StudyFeed : public PassVisitor {
public:
    explicit StudyFeed(CaseData& data) : data_(data) {}
    void headerRead() override {
        builder_.headerRead(data_);
        variable_ = 0;
    }
    void variableRead(const VariableLine& line) override {
        builder_.variableRead(data_.nameField[++variable_], line.partialFactor, line.factorOffset,
                              line.factorLength);
    }
    void variablesRead() override { builder_.variablesRead(data_); }
    void setRead() override { builder_.setRead(data_); }
    void caseEnded() override { builder_.caseEnded(); }
    calibration::Study take() { return builder_.take(); }

private:
    CaseData& data_;
    calibration::StudyBuilder builder_;
    std::size_t variable_ = 0;
};

}  // namespace

WeightsInput readWeightsInput(const Text& name) {
    WeightsInput input;
    input.name = name;
    if (name.empty()) return input;
    FileTable files;
    if (!files.openInput(name, kWeightsFile)) {
        input.why = "cannot open weights file " + quoted(name) + ": " + files.lastOpenError();
        return input;
    }
    unsigned char block[1 << 16];
    for (std::size_t n; (n = files.readInputAt(kWeightsFile, static_cast<std::int64_t>(input.bytes.size()), block,
                                               sizeof block)) > 0;)
        input.bytes.append(reinterpret_cast<const char*>(block), n);
    return input;
}

namespace {

// What a calibration works on, once checked.
struct Prepared {
    calibration::Study study;
    calibration::FactorPlan plan;
    std::vector<double> weights;
};

// Reads and checks the study of the open case file; why it is refused, or
// the empty text.
Text prepare(FileTable& files, int caseFile, const Text& caseFileName, const calibration::CalibrationRequest& request,
             const WeightsInput& weights, Prepared& prepared) {
    prepared.study = readStudy(files, caseFile);
    const Text refused = calibration::planFactors(prepared.study, request.factors, caseFileName, prepared.plan);
    if (!refused.empty()) return refused;
    if (weights.name.empty()) {
        prepared.weights.assign(prepared.study.sets.size(), 1.0);
        return Text();
    }
    if (!weights.why.empty()) return weights.why;
    Text why;
    prepared.weights = calibration::readWeights(weights.bytes, prepared.study, weights.name, why);
    return why;
}

Text number(double value) { return csvDouble(value); }

void tellOnConsole(const calibration::Calibration& result) {
    Text lines;
    for (const calibration::FactorResult& factor : result.factors)
        lines += factor.factor.name + " " + number(factor.factor.start) + " -> " + number(factor.calibrated) + " (" +
                 factor.roundedText + ")\n";
    lines += "objective " + number(result.atStart.objective) + " at the start, " +
             number(result.atRounded.objective) + " at the rounded factors\n";
    lines += "BETA " + number(result.atStart.minimum) + " to " + number(result.atStart.maximum) + " at the start, " +
             number(result.atRounded.minimum) + " to " + number(result.atRounded.maximum) +
             " at the rounded factors\n";
    descriptorWrite(1, lines);
}

}  // namespace

calibration::Study readStudy(FileTable& files, int caseFile) {
    CaseData data;
    CaseReader reader(files, caseFile, data, PassKind::analysis);
    reader.recordFactorFields(true);
    PassGate gate(files, caseFile, nullptr);
    StudyFeed feed(data);
    readCases(reader, feed, gate);
    return feed.take();
}

bool checkCalibrationRuns(const std::vector<Text>& commandTexts, const calibration::CalibrationRequest& request) {
    if (request.factors.empty()) return true;
    const WeightsInput weights = readWeightsInput(request.weightsFile);
    for (const Text& text : commandTexts) {
        const Text name = trimBlanks(text);
        if (name.empty()) continue;  // a name typed at the prompt is checked by its run
        FileTable files;
        if (!files.openInput(name, 1)) continue;
        Prepared prepared;
        const Text refused = prepare(files, 1, name, request, weights, prepared);
        if (refused.empty()) continue;
        diagnose(kProgram, refused);
        return false;
    }
    return true;
}

CalibrationRun::CalibrationRun(const Text& caseFileName, const calibration::CalibrationRequest& request)
    : caseFileName_(caseFileName), request_(request), weights_(readWeightsInput(request.weightsFile)) {}

Text CalibrationRun::run(FileTable& files, int caseFile, RunWarnings& warnings, const Setting& setting) {
    if (!files.rewindInput(caseFile))
        return "cannot read case file " + quoted(caseFileName_) + " again: " + files.lastOpenError();
    Prepared prepared;
    const Text refused = prepare(files, caseFile, caseFileName_, request_, weights_, prepared);
    if (!refused.empty()) return refused;
    for (const calibration::StudyCase& c : prepared.study.cases)
        if (!c.targetGiven)
            warnings.warn("cases without a target BETA",
                          "case " + std::to_string(c.number) + " of " + quoted(caseFileName_) +
                              " gives no positive target BETA; its sets are calibrated to 3");
    const calibration::Calibration result = calibration::calibrate(prepared.study, prepared.plan, prepared.weights,
                                                                   request_.objective, setting.threads);
    writeFactorsCsv(files, kFactorsCsvFile, result);
    writeCalibrationCsv(files, kCalibrationCsvFile, prepared.study, result);
    writeCalibrationPage(files, kCalibrationPageFile, {caseFileName_, setting.runDate, setting.runTime, request_.objective},
                         prepared.study, result);
    calibration::copyWithReplacements(
        [&](std::int64_t offset, unsigned char* bytes, std::size_t count) {
            return files.readInputAt(caseFile, offset, bytes, count);
        },
        [&](const Text& text) { files.writeText(kCalibratedCaseFile, text); },
        calibration::factorReplacements(prepared.study, prepared.plan, result.factors));
    tellOnConsole(result);
    return Text();
}
