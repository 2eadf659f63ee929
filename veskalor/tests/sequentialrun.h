#pragma once
// A plain sequential run of veskalor, for tests to hold the pipeline against:
// one record for the whole run, the echo pass first, then the analysis pass
// read, solved and written item by item in that same record, through the
// same reader, engine and writers as the program, on one thread. Whatever a
// solve or a set's lines leave in the record is what the next item reads.
#include <string>

#include "caseinput/casepass.h"
#include "report/echowriter.h"
#include "report/filenumbers.h"
#include "report/reportfile.h"
#include "report/resultswriter.h"
#include "caseinput/casedata.h"
#include "caseinput/casereader.h"
#include "caseinput/passgate.h"
#include "engine/engine.h"
#include "textlayer/filetable.h"

// The analysis pass of the sequential run: each item's lines are written as
// soon as the item has been read (and, for a set, solved).
class SequentialResults : public PassVisitor {
public:
    SequentialResults(ReportFile& report, CaseData& data) : report_(report), writer_(lines_, data), data_(data) {}

    void titleRead() override { write(&ResultsWriter::title); }
    void variablesRead() override { write(&ResultsWriter::caseHeader); }
    void setRead() override {
        fitAllDistributions(data_);
        solveReliability(data_);
        writer_.setLines();
        flush();
    }
    void caseEnded() override { write(&ResultsWriter::caseEnd); }

private:
    void write(void (ResultsWriter::*lines)()) {
        (writer_.*lines)();
        flush();
    }
    void flush() {
        report_.lines(lines_);
        lines_.clear();
    }

    ReportFile& report_;
    PendingLines lines_;
    ResultsWriter writer_;
    CaseData& data_;
};

// Writes the report of caseFile into reportFile as the sequential run does,
// with the given heading on its third line; false when either file cannot
// be opened.
inline bool writeSequentialReport(const std::string& caseFile, const std::string& reportFile,
                                  const ReportHeading& heading) {
    FileTable files;
    if (!files.openInput(caseFile, kCaseFile) || !files.openOutput(reportFile, kReportFile)) return false;
    CaseData data;
    ReportFile report(files, kReportFile);
    writeReportHeader(report, heading);
    {
        CaseReader reader(files, kCaseFile, data, PassKind::echo);
        PassGate gate(files, kCaseFile, nullptr);
        EchoWriter echo({&report}, data);
        readCases(reader, echo, gate);
        writeEndOfInput(report);
    }
    if (files.rewindInput(kCaseFile)) {
        CaseReader reader(files, kCaseFile, data, PassKind::analysis);
        PassGate gate(files, kCaseFile, nullptr);
        SequentialResults results(report, data);
        readCases(reader, results, gate);
    }
    writeReportEnd(report);
    files.closeFile(kCaseFile);
    files.closeFile(kReportFile);
    return true;
}
