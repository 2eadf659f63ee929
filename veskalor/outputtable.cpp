/*
 * Ties each output a run can have to its name ending, file number, option test and writer. The
 * test of a row says whether the options ask for it, outputFile names it for a case file, and the
 * row's function builds its writer. The report, summary and CSV writers take the sets through
 * passOutput, while the calibration works in a check before the passes and a run after them.
 * calibrationCheckSetting lists its names from the same table, so a new row reaches that check
 * too.
 */
#include "veskalor/outputtable.h"

#include "calibration/run/calibrationrun.h"
#include "csv/csvoutput.h"
#include "report/exactreport.h"
#include "runtime/threadroom.h"
#include "summary/summaryfeed.h"
#include "veskalor/passthreads.h"

namespace {

// NAME-exact.HTM: a report beside the plain one, under a header of its own.
class ExactReportWriter : public OutputWriter {
public:
    ExactReportWriter(const OutputRun& run, const RunFile& file)
        : heading_(run.heading), file_(run.files, file.fileNumber), report_(file_) {
        // heading_ is a copy, so these changes do not reach the plain report's heading, which
        // other writers hold by reference. The values line is made from the plain report's file
        // name, not from this one's.
        heading_.reportFileName = file.name;
        heading_.valuesLine = exactValuesLine(run.heading.reportFileName);
    }
    ReportFile* report() override { return &file_; }
    void begin() override { writeReportHeader(file_, heading_); }
    PassOutput* passOutput() override { return &report_; }
    bool showsExactCheck() const override { return true; }

private:
    ReportHeading heading_;
    // Must stay declared before report_, which is constructed from it.
    ReportFile file_;
    ExactReport report_;
};

// NAME-summary.html, written whole once the case file is closed.
class SummaryWriter : public OutputWriter {
public:
    SummaryWriter(const OutputRun& run, const RunFile& /*file*/)
        : files_(run.files), heading_(run.heading), feed_(run.options.summaryByRatio, run.options.pf) {}
    PassOutput* passOutput() override { return &feed_; }
    bool showsProbabilities() const override { return feed_.readsProbabilities(); }
    void afterCaseFile() override {
        feed_.writePage(files_, {heading_.caseFileName, heading_.runDate, heading_.runTime});
    }

private:
    // The table and the heading belong to the run and must outlive this writer, which uses both
    // again after the case file is closed.
    FileTable& files_;
    const ReportHeading& heading_;
    SummaryFeed feed_;
};

// A CSV file's output with what the options ask of it: NAME.csv has the
// probabilities beyond FORM with --pf.
template <class Csv>
Csv csvOutput(const OutputRun& run, const RunFile& file) {
    return Csv(run.files, file.fileNumber);
}
// Only SetsCsv takes the pf flag; VariablesCsv goes through the general template. This
// specialization has to be declared before anything instantiates csvOutput for SetsCsv.
template <>
SetsCsv csvOutput<SetsCsv>(const OutputRun& run, const RunFile& file) {
    return SetsCsv(run.files, file.fileNumber, run.options.pf);
}

// A CSV file: its header row, then its rows set by set.
template <class Csv, bool kShowsExactCheck>
class CsvWriter : public OutputWriter {
public:
    CsvWriter(const OutputRun& run, const RunFile& file) : csv_(csvOutput<Csv>(run, file)) {}
    void begin() override { csv_.writeHeader(); }
    PassOutput* passOutput() override { return &csv_; }
    // Fixed by the table row: true for the .csv file and false for -variables.csv, so only the
    // first is named as showing the check.
    bool showsExactCheck() const override { return kShowsExactCheck; }
    bool showsProbabilities() const override { return csv_.readsProbabilities(); }

private:
    Csv csv_;
};

// The calibration's four files, written once the passes are done, on the
// threads the analysis pass took, from what its check read before the run
// opened its outputs.
class CalibrationWriter : public OutputWriter {
public:
    CalibrationWriter(const OutputRun& run, const RunFile& /*file*/)
        : files_(run.files),
          heading_(run.heading),
          options_(run.options),
          calibration_(run.heading.caseFileName, run.options.calibration) {}
    bool checksCaseFile() const override { return true; }
    // The same CalibrationRun must go through check and then run, as it carries what was read from
    // one to the other.
    Text checkCaseFile() override { return calibration_.check(files_, kCaseFile, calibrationCheckSetting(options_)); }
    Text afterPasses(const PassesDone& done) override {
        // Caps oneTBB at the pass's thread count for as long as the calibration runs. The result
        // is formed before this object is destroyed, which ends the workers.
        const PassWorkers workers(done.threads);
        return calibration_.run(files_, kCaseFile, done.warnings, {heading_.runDate, heading_.runTime, done.threads});
    }

private:
    FileTable& files_;
    const ReportHeading& heading_;
    const RunOptions& options_;
    CalibrationRun calibration_;
};

// Gives every writer class the one function signature that a table row can store.
template <class Writer>
std::unique_ptr<OutputWriter> make(const OutputRun& run, const RunFile& file) {
    return std::make_unique<Writer>(run, file);
}

bool always(const RunOptions& /*options*/) { return true; }
bool exact(const RunOptions& options) { return options.exact; }
bool summary(const RunOptions& options) { return options.summary; }
bool csv(const RunOptions& options) { return options.csv; }
// No flag stands for the calibration: one requested factor is enough to ask for its four files.
bool calibrates(const RunOptions& options) { return !options.calibration.factors.empty(); }

}  // namespace

const std::vector<OutputRow>& outputTable() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<OutputRow> table = {
        {"report", ".HTM", kReportFile, always, nullptr},
        {"exact report", "-exact.HTM", kExactReportFile, exact, make<ExactReportWriter>},
        {"summary page", "-summary.html", kSummaryFile, summary, make<SummaryWriter>},
        {"CSV file", ".csv", kSetsCsvFile, csv, make<CsvWriter<SetsCsv, true>>},
        {"CSV file", "-variables.csv", kVariablesCsvFile, csv, make<CsvWriter<VariablesCsv, false>>},
        {"factors file", "-factors.csv", kFactorsCsvFile, calibrates, make<CalibrationWriter>},
        {"calibration file", "-calibration.csv", kCalibrationCsvFile, calibrates, nullptr},
        {"calibration page", "-calibration.html", kCalibrationPageFile, calibrates, nullptr},
        {"calibrated case file", "-calibrated.txt", kCalibratedCaseFile, calibrates, nullptr},
    };
    return table;
}

CheckSetting calibrationCheckSetting(const RunOptions& options) {
    CheckSetting setting;
    // The lambda refers to options, so the setting must not outlive them. The names are worked out
    // at each call, from the options as they then stand.
    setting.outputNamesFor = [&options](const Text& caseFileName) {
        std::vector<Text> names;
        // With --csv alone this gives three names, those ending in .HTM, .csv and -variables.csv.
        for (const OutputRow& row : outputTable())
            if (row.asked(options)) names.push_back(outputFile(row, caseFileName).name);
        return names;
    };
    // A count of 0 or less means every usable CPU, as in passThreads, but here nothing is taken
    // off for the address space left.
    setting.threads = options.threads > 0 ? options.threads : usableCpus();
    return setting;
}

RunFile outputFile(const OutputRow& row, const Text& caseFileName) {
    return {row.what, outputNameFor(caseFileName, row.ending), row.fileNumber};
}
