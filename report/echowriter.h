#pragma once
// The report's opening: the HTML frame with the header lines, and the echo
// of the case file in a normalised layout, written by the echo pass.
#include <vector>

#include "caseinput/casepass.h"
#include "report/reportfile.h"

struct ReportHeading {
    Text caseFileName;
    Text reportFileName;
    Text runDate;
    Text runTime;
    // A line right after header line 3 that says where the report's values
    // come from; none when empty.
    Text valuesLine;
};

// The header lines, written in one call right after the report is opened.
void writeReportHeader(ReportFile& report, const ReportHeading& heading);

// The echo lines of the count, of every case's title, header and variable
// lines and of every set, each formatted once and written to every report
// of the run, gathered a case at a time.
class EchoWriter : public PassWriter {
public:
    EchoWriter(const std::vector<ReportFile*>& reports, const CaseData& data) : reports_(reports), data_(data) {}
    void caseCountRead(float caseCount) override;
    void titleRead() override;
    void headerRead() override;
    void variableRead(const VariableLine& line) override;
    void setRead() override;
    void caseEnded() override;

private:
    void echoLine(const Text& pieces);

    std::vector<ReportFile*> reports_;
    const CaseData& data_;
};

// The end-of-input line and the empty line after the last case, written
// with whatever echo lines are still gathered.
void writeEndOfInput(ReportFile& report);
