#pragma once
// The report as its writers see it: whole lines with their line end 13, 10,
// gathered or formatted ahead of their writing, and the helpers that build
// the per-variable pieces of a row.
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>
#include "report/reportframe.h"
#include "textlayer/extended.h"
#include "textlayer/lineoutput.h"
#include "textlayer/maskformatter.h"
#include "textlayer/pendinglines.h"
#include "textlayer/textops.h"

// The line of 58 equals signs under the report header and after every case.
constexpr const char* kSeparatorLine = "==========================================================";

// The one place where a report's lines are written, to the open file of the
// given number. The opening and the echo gather their lines into calls of
// about 64 KB (at most one case's), and say where a gathering ends; while the
// analysis pass runs, only its in-order stage writes, one token of items
// after the other, each token in one call.
class ReportFile {
public:
    ReportFile(FileTable& files, int fileNumber) : out_(files, fileNumber) {}
    void line(std::string_view pieces) { out_.line(pieces); }  // the pieces, then CR LF, gathered
    void sharedLine(const SharedText& text) { out_.sharedLine(text); }
    void flush() { out_.flush(); }                              // what is gathered, in one call
    void lines(const PendingLines& lines) { out_.write(lines); } // what is gathered, then the lines, in one call
    void lines(const std::vector<const PendingLines*>& lines) { out_.write(lines); }  // the same for several buffers

private:
    LineOutput out_;
};

// What the header lines of a report say.
struct ReportHeading {
    Text caseFileName;
    Text reportFileName;
    Text runDate;
    Text runTime;
    // A line right after header line 3 that says where the report's values
    // come from; none when empty.
    Text valuesLine;
};

// The report's opening: its frame's first lines, then the header lines,
// written in one call right after the report is opened.
void writeReportHeader(ReportFile& report, const ReportHeading& heading);

// The frame's closing line, after the last case.
void writeReportEnd(ReportFile& report);

// One mask operation given several values: the mask is used again from its
// start for each further value.
Text maskNumbers(const Text& mask, std::initializer_list<extended> values);

inline Text maskPiece(const Text& mask, extended value) { return maskNumber(mask, value); }
inline Text maskPiece(const Text& mask, const Text& value) { return maskText(mask, value); }

// The pieces of a per-variable row: the mask applied to valueOf(i) for
// i = first .. last, one mask operation per value (so a row of many
// variables is never cut at the formatter's output limit).
template <class ValueOf>
Text perVariable(const Text& mask, int first, int last, ValueOf valueOf) {
    Text pieces;
    for (int i = first; i <= last; ++i) pieces += maskPiece(mask, valueOf(static_cast<std::size_t>(i)));
    return pieces;
}
