#include "report/echowriter.h"

#include "textlayer/numbertext.h"

void EchoWriter::echoLine(const Text& pieces) {
    for (ReportFile* report : reports_) report->line(pieces);
}

EchoHeader echoHeaderOf(const CaseData& data) {
    return {substring(data.modeWord, 1, 6), data.varCount, data.setCount, data.targetBeta};
}

Text echoCountLine(float caseCount) { return printedNumber(caseCount); }

// The type code is not echoed: the middle value is always 1.
Text echoHeaderLine(const EchoHeader& header) {
    return maskText("\\    \\", header.modeWord) +
           maskNumbers("_ ##", {static_cast<extended>(header.varCount), 1, static_cast<extended>(header.setCount)}) +
           maskNumber("_ ##.##", header.targetBeta);
}

Text echoVariableLine(const VariableLine& line) {
    return maskText("\\  \\", line.name) + maskText("_ \\    \\", line.distWord) +
           maskNumbers("_ ##.###", {line.bias, line.cov, line.partialFactor});
}

// The values as the record holds them: magnitudes, rounded, and for type
// code 7 the derived nominal(1).
Text echoSetLine(const std::vector<Single>& nominal, int varCount) {
    return perVariable("_ ##.###", 1, varCount, [&nominal](std::size_t i) { return nominal[i]; });
}

void EchoWriter::caseCountRead(float caseCount) { echoLine(echoCountLine(caseCount)); }

void EchoWriter::titleRead() {
    for (ReportFile* report : reports_) report->sharedLine(data_.caseTitle);
}

void EchoWriter::headerRead() { echoLine(echoHeaderLine(echoHeaderOf(data_))); }

void EchoWriter::variableRead(const VariableLine& line) { echoLine(echoVariableLine(line)); }

void EchoWriter::setRead() { echoLine(echoSetLine(data_.nominal, data_.varCount)); }

// A case's echo goes out once the case has ended, or sooner in parts of
// about 64 KB.
void EchoWriter::caseEnded() {
    for (ReportFile* report : reports_) report->flush();
}

void writeEndOfInput(ReportFile& report) {
    report.line("===================== End of Input =======================");
    report.line("");
    report.flush();
}
