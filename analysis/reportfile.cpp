#include "reportfile.h"

#include "filetable.h"

// The pieces and the line end go out in one write, so the report never
// holds part of a line. The buffer keeps its storage from line to line, so a
// line costs no allocation once the longest has been written.
void ReportFile::line(std::string_view pieces) {
    buffer_.assign(pieces);
    buffer_ += "\r\n";
    files_.writeText(kReportFile, buffer_);
}

void ReportFile::lines(const ReportLines& lines) {
    for (std::size_t k = 0; k < lines.count(); ++k) line(lines[k]);
}

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
