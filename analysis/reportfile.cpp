#include "reportfile.h"

#include "filetable.h"

// The pieces and the line end go out in one write, so the report never
// holds part of a line.
void ReportFile::line(const Text& pieces) { files_.writeText(kReportFile, pieces + "\r\n"); }

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
