/*
 * Turns solved sets into CSV rows, one per set in one table and one per variable in the other. The
 * format methods build the row tails on worker threads, where a set's place in the file is not
 * known; the write methods run in file order, so they count cases and sets and put that key in
 * front. Every item must pass through write, or the numbering slips.
 */
#include "analysis/csvoutput.h"

#include <string>

#include "analysis/csvrows.h"

namespace {

const char* const kRowEnd = "\r\n";

bool isSet(const PassItem& item) { return item.kind == PassItem::Kind::set; }

// The set's rows, each with the key in front, in one text for one write.
Text keyedRows(const Text& key, const ReportLines& lines) {
    Text rows;
    for (std::size_t k = 0; k < lines.count(); ++k) {
        rows += key;
        rows += lines[k];
        rows += kRowEnd;
    }
    return rows;
}

}  // namespace

void PassPosition::advance(const PassItem& item) {
    if (item.kind == PassItem::Kind::caseHeader) {
        ++case_;
        set_ = 0;
        // Kept for the sets that follow, whose own records carry no title.
        titleField_ = csvText(*item.record->caseTitle);
    } else if (isSet(item)) {
        ++set_;
    }
}

// The second set of the third case gives "3,2,".
Text PassPosition::setKey() const { return std::to_string(case_) + ',' + std::to_string(set_) + ','; }

void SetsCsv::writeHeader() { files_.writeText(fileNumber_, Text(kSetsHeader) + kRowEnd); }

void SetsCsv::format(const PassItem& item, ReportLines& lines) {
    if (isSet(item) && item.result) lines.line(setRowTail(*item.record, *item.result));
}

void SetsCsv::write(const PassItem& item, const ReportLines& lines) {
    position_.advance(item);
    // Tested after the advance, so a set without a result still uses up its number.
    if (!isSet(item) || !item.result) return;
    ++sets_;
    const exactform::ExactCheck& exact = item.result->exact;
    if (exact.status == exactform::Status::ok && !exact.agrees) ++differing_;
    files_.writeText(fileNumber_, keyedRows(position_.setKey() + position_.titleField() + ',', lines));
}

void VariablesCsv::writeHeader() { files_.writeText(fileNumber_, Text(kVariablesHeader) + kRowEnd); }

void VariablesCsv::format(const PassItem& item, ReportLines& lines) {
    if (!isSet(item)) return;
    for (int i = 1; i <= item.record->varCount; ++i) lines.line(variableRowTail(*item.record, i));
}

void VariablesCsv::write(const PassItem& item, const ReportLines& lines) {
    position_.advance(item);
    if (isSet(item) && lines.count() > 0) files_.writeText(fileNumber_, keyedRows(position_.setKey(), lines));
}
