/*
 * Turns pass items into the rows of two CSV files in two steps. format builds each row's tail from
 * the item alone, without case or set numbers; write then advances the position and puts the key
 * in front. The numbering rests on write meeting each case header and set in file order, including
 * those that yield no row.
 */
#include "csv/csvoutput.h"

#include <string>

#include "csv/csvrows.h"

namespace {

bool isSet(const PassItem& item) { return item.kind == PassItem::Kind::set; }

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

// The second set of the first case gives "1,2,"; the trailing comma lets a row tail follow
// directly.
Text PassPosition::setKey() const { return std::to_string(case_) + ',' + std::to_string(set_) + ','; }

const PassPosition& CsvFile::advance(const PassItem& item) {
    position_.advance(item);
    return position_;
}

void CsvFile::writeKeyed(const Text& key, const PendingLines& lines) {
    rows_.clear();
    for (std::size_t k = 0; k < lines.count(); ++k) {
        row_ = key;
        row_ += lines[k];
        rows_.line(row_);
    }
    out_.write(rows_);
}

void SetsCsv::writeHeader() {
    // The header follows the flag, while format adds the extra fields when the result holds
    // probabilities; the columns line up only while the two agree.
    writeHeaderLine(probabilities_ ? Text(kSetsHeader) + kProbabilitiesHeader : Text(kSetsHeader));
}

void SetsCsv::format(const PassItem& item, PendingLines& lines) {
    if (!isSet(item) || !item.result) return;
    Text row = setRowTail(*item.record, *item.result);
    if (item.result->probabilities) row += probabilityFields(*item.record, *item.result->probabilities);
    lines.line(row);
}

void SetsCsv::write(const PassItem& item, const PendingLines& lines) {
    // Advancing comes before the early return, so a set without a result gets no row but still
    // uses up its number.
    const PassPosition& at = advance(item);
    if (!isSet(item) || !item.result) return;
    writeKeyed(at.setKey() + at.titleField() + ',', lines);
}

void VariablesCsv::writeHeader() { writeHeaderLine(kVariablesHeader); }

void VariablesCsv::format(const PassItem& item, PendingLines& lines) {
    if (!isSet(item)) return;
    for (int i = 1; i <= item.record->varCount; ++i) lines.line(variableRowTail(*item.record, i));
}

void VariablesCsv::write(const PassItem& item, const PendingLines& lines) {
    const PassPosition& at = advance(item);
    // A set whose variable count is 0 has no lines and writes nothing, though it has been counted.
    if (!isSet(item) || lines.count() == 0) return;
    writeKeyed(at.setKey(), lines);
}
