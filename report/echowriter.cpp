#include "report/echowriter.h"

#include "textlayer/numbertext.h"

void EchoWriter::echoLine(const Text& pieces) {
    for (ReportFile* report : reports_) report->line(pieces);
}

void EchoWriter::caseCountRead(float caseCount) { echoLine(printedNumber(caseCount)); }

void EchoWriter::titleRead() {
    for (ReportFile* report : reports_) report->sharedLine(data_.caseTitle);
}

// The type code is not echoed: the middle value is always 1.
void EchoWriter::headerRead() {
    echoLine(maskText("\\    \\", substring(data_.modeWord, 1, 6)) +
             maskNumbers("_ ##", {static_cast<extended>(data_.varCount), 1, static_cast<extended>(data_.setCount)}) +
             maskNumber("_ ##.##", data_.targetBeta));
}

void EchoWriter::variableRead(const VariableLine& line) {
    echoLine(maskText("\\  \\", line.name) + maskText("_ \\    \\", line.distWord) +
             maskNumbers("_ ##.###", {line.bias, line.cov, line.partialFactor}));
}

// The values as the record holds them: magnitudes, rounded, and for type
// code 7 the derived nominal(1).
void EchoWriter::setRead() {
    echoLine(perVariable("_ ##.###", 1, data_.varCount, [this](std::size_t i) { return data_.nominal[i]; }));
}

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
