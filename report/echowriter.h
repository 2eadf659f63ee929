#pragma once
// The echo of the case file in the report, in a normalised layout, written
// by the echo pass after the report's header lines.
#include <cstdint>
#include <vector>

#include "caseinput/casepass.h"
#include "report/reportfile.h"

// What the echo shows of a case header, as the reader left it in the record.
struct EchoHeader {
    Text modeWord;
    std::int16_t varCount = 0;
    std::int16_t setCount = 0;
    Single targetBeta = 0.0f;
};
EchoHeader echoHeaderOf(const CaseData& data);

// The echo's lines of the count, of a case header, of a variable line and
// of a set (its nominal values 1 .. varCount as the record holds them).
Text echoCountLine(float caseCount);
Text echoHeaderLine(const EchoHeader& header);
Text echoVariableLine(const VariableLine& line);
Text echoSetLine(const std::vector<Single>& nominal, int varCount);

// The echo lines of the count, of every case's title, header and variable
// lines and of every set, each formatted once and written to every report
// of the run, gathered a case at a time, as the items are read.
class EchoWriter : public PassVisitor {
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
