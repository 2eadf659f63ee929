#include "veskalor/veskalor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/run/calibrationcheck.h"
#include "caseinput/casedata.h"
#include "caseinput/casefilewarnings.h"
#include "caseinput/casepass.h"
#include "caseinput/passgate.h"
#include "report/echowriter.h"
#include "runtime/clock.h"
#include "runtime/startup.h"
#include "study/run/studyrun.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"
#include "veskalor/analysispass.h"
#include "veskalor/differingsets.h"
#include "veskalor/echopass.h"
#include "veskalor/failingmore.h"
#include "veskalor/outputtable.h"
#include "veskalor/passthreads.h"
#include "veskalor/setwatch.h"
#include "veskalor/studyruns.h"

namespace {

const char* const kProgram = "veskalor";
const char* const kPrompt = "DATA INPUT 8.3 char Filename? (i.e., filename.txt): ";

Text countText(float value) { return trimBlanks(numberToText(value)); }

// What went wrong in a pass that did not read all it announced, or "" when
// nothing did.
Text passTrouble(const PassEnd& end, const Text& caseFileName, const LineEndScan& scan) {
    const Text caseUnderWay = end.caseUnderWay > 0.0f ? countText(end.caseUnderWay) : Text();
    return passStopMessage(end.stop, caseFileName, caseUnderWay, countText(end.caseCount),
                           scan.onlyLineFeeds());
}

// What the analysis pass keeps for its data before it starts workers: room
// for the copies of the case file's longest line that it may hold at once
// (the line as it is read, and the lines of the report and of each other
// output that carry it) and for oneTBB's own start.
std::int64_t passReserve(const LineEndScan& scan, std::size_t outputs) {
    return scan.longestLine * static_cast<std::int64_t>(outputs + 2) + (std::int64_t{16} << 20);
}

// The run's state: its files, its case record and what it has to report.
class Run {
public:
    Run(const ReportHeading& heading, RunBudget* budget, const SolverShortcuts& shortcuts, const RunOptions& options)
        : heading_(heading),
          budget_(budget),
          requestedThreads_(options.threads),
          calibrates_(!options.calibration.factors.empty()),
          report_(files_, kReportFile),
          warnings_(kProgram),
          caseWarnings_(warnings_, files_, kCaseFile, heading.caseFileName) {
        data_.skipRepeatedStates = shortcuts.skipRepeatedStates;
        data_.skipClampedTails = shortcuts.skipClampedTails;
        const OutputRun run{files_, heading_, options};
        for (const OutputRow& row : outputTable()) {
            if (!row.asked(options)) continue;
            outputs_.push_back(outputFile(row, heading_.caseFileName));
            if (!row.writer) continue;
            writers_.push_back(row.writer(run, outputs_.back()));
            if (writers_.back()->showsExactCheck()) checkShownIn_.push_back(outputs_.back().name);
            if (writers_.back()->showsProbabilities()) probabilitiesShownIn_.push_back(outputs_.back().name);
        }
        if (!checkShownIn_.empty()) differing_.emplace();
        if (!probabilitiesShownIn_.empty()) failingMore_.emplace();
    }

    // For the writers that check the case file before any output is opened
    // (the calibration's), opens it and has them check it: 2 (told) when one
    // refuses the run, else 0. A case file that cannot be opened is left for
    // openFiles to tell.
    int checkCaseFile() {
        bool opened = false;
        for (auto& writer : writers_) {
            if (!writer->checksCaseFile()) continue;
            if (!opened && !files_.openInput(heading_.caseFileName, kCaseFile)) return 0;
            opened = true;
            const Text refused = writer->checkCaseFile();
            if (refused.empty()) continue;
            diagnose(kProgram, refused);
            return 2;
        }
        return 0;
    }

    // Opens the case file (or keeps the one the calibration's check read),
    // then every output; false (with the message given) when any cannot be
    // opened, leaving every other file untouched. The case
    // file's bytes are scanned once it is open.
    bool openFiles() {
        if (!openRunFiles(files_, kProgram, &FileTable::openInputOnce, {"case file", heading_.caseFileName, kCaseFile},
                          outputs_))
            return false;
        scan_ = scanLineEnds(files_, kCaseFile);
        caseWarnings_.fileScanned(scan_);
        return true;
    }

    void writeReport() {
        writeReportHeader(report_, heading_);
        for (auto& writer : writers_) writer->begin();
        passes();
        for (ReportFile* report : reports()) writeReportEnd(*report);
        for (auto& writer : writers_) {
            const Text trouble = writer->afterPasses({warnings_, passThreads_});
            if (!trouble.empty()) trouble_.push_back(trouble);
        }
        files_.closeFile(kCaseFile);
        for (auto& writer : writers_) writer->afterCaseFile();
        // Every output, the report first, is closed here before its refusal
        // is read: a cut or a close that fails counts as a refused write.
        for (const RunFile& output : outputs_) {
            files_.closeFile(output.fileNumber);
            const Text refused = writeRefusal(files_, output);
            if (!refused.empty()) trouble_.push_back(refused);
        }
    }

    // Reports every trouble of the run, then the sets that differ from the
    // exact check; the exit status, which the warning leaves alone.
    int finish() {
        if (differing_) differing_->finish(warnings_, checkShownIn_);
        if (failingMore_) failingMore_->finish(warnings_, probabilitiesShownIn_);
        warnings_.finish();
        for (const Text& message : trouble_) diagnose(kProgram, message);
        return trouble_.empty() ? 0 : 1;
    }

private:
    // Both passes run on the threads that fit, with the same workers.
    void passes() {
        passThreads_ = passThreads(requestedThreads_, passReserve(scan_, outputs_.size()));
        if (passThreads_ < requestedThreads_)
            warnings_.warn("threads", "the run takes " + threadsText(passThreads_) + " of the " +
                                          std::to_string(requestedThreads_) +
                                          " asked for: no more fit in the address space the process may use"
                                          " (ulimit -v)");
        const PassWorkers workers(passThreads_);
        echoPass();
        if (rewindCaseFile()) analysisPass();
    }

    // Each pass reads the case file from its start, with a gate of its own:
    // the echo pass writes its lines in file order as it reads, the analysis
    // pass runs its pipeline and tells the warnings about what it reads.
    void echoPass() {
        CaseReader reader(files_, kCaseFile, data_, PassKind::echo);
        PassGate gate(files_, kCaseFile, budget_);
        const PassEnd end = runEchoPass(reader, gate, reports(), passThreads_);
        caseCount_ = end.caseCount;
        designSets_ = end.designSets;
        notePass(end);
        for (ReportFile* report : reports()) writeEndOfInput(*report);
    }

    void analysisPass() {
        CaseReader reader(files_, kCaseFile, data_, PassKind::analysis);
        reader.warnTo(&caseWarnings_);
        PassGate gate(files_, kCaseFile, budget_);
        SetWatch watch(heading_.caseFileName, countText(caseCount_));
        std::vector<PassOutput*> outputs{&watch};
        for (auto& writer : writers_)
            if (PassOutput* output = writer->passOutput()) outputs.push_back(output);
        if (differing_) outputs.push_back(&*differing_);
        if (failingMore_) outputs.push_back(&*failingMore_);
        const PassEnd end = runAnalysisPass(reader, gate, report_, outputs, passThreads_, designSets_ > 0);
        // The calibration does not take the iteration's BETA, so its sets'
        // messages do not touch it.
        if (watch.finish(warnings_, heading_.reportFileName) && calibrates_)
            warnings_.warn("the calibration's index", "the calibration took the exact FORM index of each set, which "
                                                       "has no such message");
        if (end.stop == PassStop::none) caseWarnings_.casesEnded();
        notePass(end);
    }

    // The plain report, then the others (the exact report) when asked for:
    // the echo and the frame are the same lines in all.
    std::vector<ReportFile*> reports() {
        std::vector<ReportFile*> all{&report_};
        for (auto& writer : writers_)
            if (ReportFile* report = writer->report()) all.push_back(report);
        return all;
    }

    // The analysis pass reads the case file again from its beginning: the
    // same open file, held all along, so that both passes read the same bytes
    // whatever happens to its name meanwhile.
    bool rewindCaseFile() {
        if (files_.rewindInput(kCaseFile)) return true;
        trouble_.push_back("cannot read case file " + quoted(heading_.caseFileName) + " again: " +
                           files_.lastOpenError());
        return false;
    }

    // Both passes read alike, so a shortfall is told once, for the first pass
    // that met it.
    void notePass(const PassEnd& end) {
        Text trouble = passTrouble(end, heading_.caseFileName, scan_);
        if (!trouble.empty() && !passTroubleNoted_) {
            trouble_.push_back(trouble);
            passTroubleNoted_ = true;
        }
    }

    ReportHeading heading_;
    RunBudget* budget_;
    int requestedThreads_;  // 0: every CPU the process may use
    bool calibrates_;
    int passThreads_ = 1;   // the threads the analysis pass took
    FileTable files_;
    CaseData data_;
    ReportFile report_;
    // The outputs the options ask for, in the output table's order, and the
    // writers of those that have one.
    std::vector<RunFile> outputs_;
    std::vector<std::unique_ptr<OutputWriter>> writers_;
    std::vector<Text> checkShownIn_;  // the outputs that show the exact check, in the closing warning's order
    std::optional<DifferingSets> differing_;
    std::vector<Text> probabilitiesShownIn_;  // the outputs that show the integrated index (--pf)
    std::optional<FailingMore> failingMore_;
    std::vector<Text> trouble_;
    bool passTroubleNoted_ = false;
    RunWarnings warnings_;
    CaseFileWarnings caseWarnings_;
    LineEndScan scan_;
    float caseCount_ = 0.0f;  // as the echo pass read it
    long long designSets_ = 0;  // as the echo pass read them
};

}  // namespace

std::vector<RunFile> runOutputs(const Text& caseFileName, const RunOptions& options) {
    if (isStudyRun(caseFileName, options)) return studyOutputs(caseFileName);
    std::vector<RunFile> outputs;
    for (const OutputRow& row : outputTable())
        if (row.asked(options)) outputs.push_back(outputFile(row, caseFileName));
    return outputs;
}

std::vector<Text> runOutputNames(const Text& caseFileName, const RunOptions& options) {
    std::vector<Text> names;
    for (const RunFile& output : runOutputs(caseFileName, options)) names.push_back(output.name);
    return names;
}

int runVeskalor(const Text& commandText, RunBudget* budget, const SolverShortcuts& shortcuts,
                const RunOptions& options) {
    ReportHeading heading;
    heading.caseFileName = obtainFileName(commandText, kPrompt);
    if (heading.caseFileName.empty()) return 0;
    if (isStudyRun(heading.caseFileName, options)) return runStudyFile(heading.caseFileName, options);
    heading.reportFileName = reportNameFor(heading.caseFileName);
    const std::tm now = localNow();
    heading.runDate = dateText(now);
    heading.runTime = timeText(now);
    Run run(heading, budget, shortcuts, options);
    if (const int refused = run.checkCaseFile(); refused != 0) return refused;
    afterCalibrationCheck();
    if (!run.openFiles()) return 1;
    run.writeReport();
    return run.finish();
}
