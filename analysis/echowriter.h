#pragma once
// The report's opening: the HTML frame with the header lines, and the echo
// of the case file in a normalised layout, written by the echo pass.
#include "analysis/casepass.h"
#include "analysis/reportfile.h"

struct ReportHeading {
    Text caseFileName;
    Text reportFileName;
    Text runDate;
    Text runTime;
};

// The four header lines, written in one call right after the report is opened.
void writeReportHeader(ReportFile& report, const ReportHeading& heading);

// The echo lines of the count, of every case's title, header and variable
// lines and of every set, gathered a case at a time.
class EchoWriter : public PassWriter {
public:
    EchoWriter(ReportFile& report, const CaseData& data) : report_(report), data_(data) {}
    void caseCountRead(float caseCount) override;
    void titleRead() override;
    void headerRead() override;
    void variableRead(const VariableLine& line) override;
    void setRead() override;
    void caseEnded() override;

private:
    ReportFile& report_;
    const CaseData& data_;
};

// The end-of-input line and the empty line after the last case, written
// with whatever echo lines are still gathered.
void writeEndOfInput(ReportFile& report);
