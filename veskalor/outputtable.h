#pragma once
// veskalor's outputs, one row each, in the order a run opens them: the
// report, then those its options ask for. The run opens, writes and closes
// its outputs from the table, and the command line checks their names
// against the other runs' files from it, so that a new output is one row
// with its writer.
#include <memory>
#include <vector>

#include "calibration/run/calibrationcheck.h"
#include "report/filenumbers.h"
#include "report/passitem.h"
#include "report/reportfile.h"
#include "runtime/runwarnings.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"
#include "veskalor/runoptions.h"

// What a run gives the writers of its outputs.
struct OutputRun {
    FileTable& files;
    const ReportHeading& heading;  // the plain report's
    const RunOptions& options;
};

// What a run's passes leave to the writers that work after them.
struct PassesDone {
    RunWarnings& warnings;
    int threads;  // as many as the analysis pass took
};

// What an output's writer does in a run, beside the run's opening and
// closing of its file; each step is called for the writers in table order.
class OutputWriter {
public:
    virtual ~OutputWriter() = default;
    // A report beside the plain one, which takes the plain report's echo
    // and frame lines too; null for any other output.
    virtual ReportFile* report() { return nullptr; }
    // Whether the writer checks the case file before any output is opened;
    // checkCaseFile then does, on the case file the run holds open under
    // kCaseFile to its end: why the run is refused (a usage error), or the
    // empty text.
    virtual bool checksCaseFile() const { return false; }
    virtual Text checkCaseFile() { return Text(); }
    // Once the files are open, after the plain report's header lines and
    // before the passes: the output's own opening lines.
    virtual void begin() {}
    // The output's part of the analysis pass, if it has one.
    virtual PassOutput* passOutput() { return nullptr; }
    // Whether the output shows the sets' exact FORM check, so that the
    // closing warning about the sets that differ names it.
    virtual bool showsExactCheck() const { return false; }
    // Whether it shows the integrated index beside FORM's (--pf), so that
    // the closing warning about the sets that fail more often names it.
    virtual bool showsProbabilities() const { return false; }
    // Once the passes are done and the reports ended, with the case file
    // still open: the output's trouble, or the empty text.
    virtual Text afterPasses(const PassesDone& /*done*/) { return Text(); }
    // Once the case file is closed.
    virtual void afterCaseFile() {}
};

struct OutputRow {
    const char* what;    // as the messages name the output
    const char* ending;  // its name: the case file's name without its extension, then this
    RunFileNumber fileNumber;
    bool (*asked)(const RunOptions& options);
    // Makes the writer of the output, given its file; null for
    // the report, which the run writes itself, and for a file that the
    // writer of an earlier row writes too.
    std::unique_ptr<OutputWriter> (*writer)(const OutputRun& run, const RunFile& file);
};

// What the calibration's check needs of a run with the options: the names
// of its outputs (which the weights file may not be) and its threads.
CheckSetting calibrationCheckSetting(const RunOptions& options);

// Every row of the table, the report first.
const std::vector<OutputRow>& outputTable();

// The output of a row for a case file.
RunFile outputFile(const OutputRow& row, const Text& caseFileName);
