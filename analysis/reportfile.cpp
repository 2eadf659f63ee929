#include "reportfile.h"

#include "filetable.h"

void ReportFile::line(const Text& pieces) {
    files_.writeText(kReportFile, pieces);
    files_.writeLineEnd(kReportFile);
}

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
