/*
 * Frames a report with its opening and closing lines, each gathered and then flushed in one call,
 * and formats several numbers through one mask.
 */
#include "report/reportfile.h"

void writeReportHeader(ReportFile& report, const ReportHeading& heading) {
    report.line(kReportFirstLine);
    report.line(kReportFontLine);
    report.line(heading.caseFileName + " ==> veskalor => " + heading.reportFileName + "   " +
                heading.runDate + " " + heading.runTime);
    if (!heading.valuesLine.empty()) report.line(heading.valuesLine);
    report.line(kSeparatorLine);
    report.flush();
}

void writeReportEnd(ReportFile& report) {
    report.line(kReportClosingLine);
    report.flush();
}

Text maskNumbers(const Text& mask, std::initializer_list<extended> values) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (extended value : values) formatter.maskAddNumber(value);
    return formatter.maskFinish();
}
