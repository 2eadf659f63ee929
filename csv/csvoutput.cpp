#include "csv/csvoutput.h"

#include <string>

#include "csv/csvrows.h"

namespace {

bool isSet(const PassItem& item) { return item.kind == PassItem::Kind::set; }

// The set's rows, each with the key in front, for one write.
void keyRows(const Text& key, const PendingLines& lines, PendingLines& rows, Text& row) {
    rows.clear();
    for (std::size_t k = 0; k < lines.count(); ++k) {
        row = key;
        row += lines[k];
        rows.line(row);
    }
}

}  // namespace

void PassPosition::advance(const PassItem& item) {
    if (item.kind == PassItem::Kind::caseHeader) {
        ++case_;
        set_ = 0;
        titleField_ = csvText(*item.record->caseTitle);
    } else if (isSet(item)) {
        ++set_;
    }
}

Text PassPosition::setKey() const { return std::to_string(case_) + ',' + std::to_string(set_) + ','; }

void SetsCsv::writeHeader() {
    files_.writeLine(fileNumber_, probabilities_ ? Text(kSetsHeader) + kProbabilitiesHeader : Text(kSetsHeader));
}

void SetsCsv::format(const PassItem& item, PendingLines& lines) {
    if (!isSet(item) || !item.result) return;
    Text row = setRowTail(*item.record, *item.result);
    if (item.result->probabilities) row += probabilityFields(*item.record, *item.result->probabilities);
    lines.line(row);
}

void SetsCsv::write(const PassItem& item, const PendingLines& lines) {
    position_.advance(item);
    if (!isSet(item) || !item.result) return;
    keyRows(position_.setKey() + position_.titleField() + ',', lines, rows_, row_);
    out_.write(rows_);
}

void VariablesCsv::writeHeader() { files_.writeLine(fileNumber_, kVariablesHeader); }

void VariablesCsv::format(const PassItem& item, PendingLines& lines) {
    if (!isSet(item)) return;
    for (int i = 1; i <= item.record->varCount; ++i) lines.line(variableRowTail(*item.record, i));
}

void VariablesCsv::write(const PassItem& item, const PendingLines& lines) {
    position_.advance(item);
    if (!isSet(item) || lines.count() == 0) return;
    keyRows(position_.setKey(), lines, rows_, row_);
    out_.write(rows_);
}
