/*
 * Drives one calibration from the request to its outputs. check() fills checked_ with the study,
 * plan, weights, failing sets and chi values, and run() works from that stored state, so check()
 * has to succeed first. run() calibrates before it writes, then puts out the two CSVs and the
 * page, the case file with its new factors, and last a summary on standard output. Both return
 * their trouble as text, with the empty text for success.
 */
#include "calibration/run/calibrationrun.h"

#include <cmath>

#include "calibration/calibration.h"
#include "calibration/rewriter.h"
#include "calibration/run/calibrationcsv.h"
#include "calibration/run/calibrationpage.h"
#include "calibration/run/chicharts.h"
#include "calibration/setindexes.h"
#include "csv/csvtext.h"
#include "report/filenumbers.h"
#include "runtime/console.h"

namespace {

// However many sets fail, one warning is given, with the count and only the first set described.
// The early return also guards front(), which is undefined on an empty list.
void warnOfFailingSets(const Text& caseFileName, const CheckedCalibration& prepared, RunWarnings& warnings) {
    const std::size_t count = prepared.failing.size();
    if (count == 0) return;
    const Text first = failingSetText(prepared.study, prepared.failing.front());
    warnings.warn("sets left out of the calibration",
                  count == 1 ? "1 set of " + quoted(caseFileName) +
                                   " is left out of the calibration: its solve fails at the start factors (" + first +
                                   ")"
                             : std::to_string(count) + " sets of " + quoted(caseFileName) +
                                   " are left out of the calibration: their solve fails at the start factors "
                                   "(the first: " + first + ")");
}

Text number(double value) { return csvDouble(value); }

// A start as the case file's single-precision factors show it ("1.35").
Text startText(double start) { return csvSingle(static_cast<float>(start)); }

// Gathers the whole summary in one text so that it goes to descriptor 1 in a single call. A
// factor's line has the form NAME START -> CALIBRATED (ROUNDED, at the upper bound), where the
// words after the comma appear only for a factor that ended at a bound.
void tellOnConsole(const calibration::Study& study, const calibration::Calibration& result) {
    Text lines;
    for (const calibration::FactorResult& factor : result.factors) {
        const Text bound = !factor.atBound ? Text() : factor.atUpper ? ", at the upper bound" : ", at the lower bound";
        lines += factor.factor.name + " " + startText(factor.factor.start) + " -> " + number(factor.calibrated) + " (" +
                 factor.roundedText + bound + ")\n";
    }
    lines += "objective " + number(result.atStart.objective) + " at the start, " +
             number(result.atRounded.objective) + " at the rounded factors\n";
    lines += Text("index ") + calibration::indexKindText(result.index) + ": " +
             calibration::indexKindMeaning(result.index) + "\n";
    lines += "BETA " + number(result.atStart.minimum) + " to " + number(result.atStart.maximum) + " at the start, " +
             number(result.atRounded.minimum) + " to " + number(result.atRounded.maximum) +
             " at the rounded factors\n";
    lines += result.end.method + " stopped after " + std::to_string(result.evaluations) + " evaluations: " +
             result.end.stop + "\n";
    if (!study.leftOut.empty()) {
        const calibration::LeftOutCase& first = study.leftOut.front();
        const std::size_t count = study.leftOut.size();
        lines += std::to_string(count) + (count == 1 ? " case does" : " cases do") + " not take part (" +
                 (count == 1 ? "" : "the first: ") + "case " + std::to_string(first.number) + ", " + first.why + ")\n";
    }
    descriptorWrite(1, lines);
}

}  // namespace

// The file name is copied but request_ is a reference, so the caller's request must outlive this
// object.
CalibrationRun::CalibrationRun(const Text& caseFileName, const calibration::CalibrationRequest& request)
    : caseFileName_(caseFileName), request_(request) {}

Text CalibrationRun::check(FileTable& files, int caseFile, const CheckSetting& setting) {
    return checkCalibration(files, caseFile, caseFileName_, request_, setting, checked_);
}

Text CalibrationRun::run(FileTable& files, int caseFile, RunWarnings& warnings, const Setting& setting) {
    // A missing target does not stop the run: each such case gets its own warning, and its sets
    // still take part.
    for (const calibration::StudyCase& c : checked_.study.cases)
        if (!c.targetGiven)
            warnings.warn("cases without a target BETA",
                          "case " + std::to_string(c.number) + " of " + quoted(caseFileName_) +
                              " gives no positive target BETA; its sets are calibrated to 3");
    warnOfFailingSets(caseFileName_, checked_, warnings);
    calibration::Calibration result = calibration::calibrate(checked_.study, checked_.plan, checked_.weights,
                                                             checked_.failing, request_.objective, setting.threads,
                                                             request_.index);
    // The charts sort and plot by row.chi, so it has to be filled in before the page is written.
    // It is looked up by row.set, not by the row's position.
    for (calibration::SetRow& row : result.rows) row.chi = checked_.chi[row.set];
    // The digest is compared after the calibration and ahead of the first write, so a file altered
    // during the calculation gets no results written here. The factors are later replaced at
    // offsets noted when the file was read, and in an altered file these could point into other
    // text.
    if (caseFileDigest(files, caseFile) != checked_.caseFile)
        return "case file " + quoted(caseFileName_) +
               " changed after the calibration's check, so its calibration is not written";
    writeFactorsCsv(files, kFactorsCsvFile, result);
    writeCalibrationCsv(files, kCalibrationCsvFile, checked_.study, result);
    writeCalibrationPage(files, kCalibrationPageFile, {caseFileName_, setting.runDate, setting.runTime, request_.objective, chiRuleOf(request_.chiLoads)},
                         checked_.study, result);
    // The CSVs and the page are already written at this point and remain for study; only the
    // calibrated case file and the console summary are withheld.
    if (!std::isfinite(result.end.value))
        return "the calibration of " + quoted(caseFileName_) +
               " ends at an objective that is not a number, so no calibrated case file is written";
    // Reads the original again by offset through the file number the caller holds open, so that
    // file must stay open until run() returns.
    calibration::copyWithReplacements(
        [&](std::int64_t offset, unsigned char* bytes, std::size_t count) {
            return files.readInputAt(caseFile, offset, bytes, count);
        },
        [&](const Text& text) { files.writeText(kCalibratedCaseFile, text); },
        calibration::factorReplacements(checked_.study, checked_.plan, result.factors));
    tellOnConsole(checked_.study, result);
    return Text();
}
