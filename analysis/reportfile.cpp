#include "analysis/reportfile.h"

#include "textlayer/filetable.h"

// The pieces and the line end go out in one write, so the report never
// holds part of a line, and without a joined copy, so a long line is held
// once.
void ReportFile::line(std::string_view pieces) { files_.writeLine(kReportFile, pieces); }

void ReportFile::lines(const ReportLines& lines) {
    for (std::size_t k = 0; k < lines.count(); ++k) line(lines[k]);
}

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
