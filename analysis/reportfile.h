#pragma once
// The report as its writers see it: whole lines, each written at once with
// its line end 13, 10, lines formatted ahead of their writing, and the
// helpers that build the per-variable pieces of a row.
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>
#include "textlayer/extended.h"
#include "textlayer/maskformatter.h"
#include "textlayer/textops.h"

class FileTable;

constexpr int kCaseFile = 3;
constexpr int kReportFile = 4;

// The line of 58 equals signs under the report header and after every case.
constexpr const char* kSeparatorLine = "==========================================================";

// Lines formatted on one thread to be written later on another, in the
// order they were added; each line is held without its line end.
class ReportLines {
public:
    void line(const Text& pieces) {
        bytes_ += pieces;
        ends_.push_back(bytes_.size());
    }
    // A line held elsewhere, kept by reference rather than copied.
    void sharedLine(const SharedText& text) {
        ends_.push_back(bytes_.size());
        shared_.resize(ends_.size());
        shared_.back() = text;
    }
    void clear() {  // keeps the storage for the next lines, lets go of the shared ones
        bytes_.clear();
        ends_.clear();
        shared_.clear();
    }
    std::size_t count() const { return ends_.size(); }
    std::string_view operator[](std::size_t k) const {
        if (k < shared_.size() && shared_[k]) return *shared_[k];
        const std::size_t start = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(bytes_).substr(start, ends_[k] - start);
    }

private:
    Text bytes_;                       // the lines one after the other
    std::vector<std::size_t> ends_;    // where each line ends in bytes_
    std::vector<SharedText> shared_;   // the lines held elsewhere, by their index; null for the others
};

// The one place where the report's lines are written. While the analysis
// pass runs, only its output stage writes, one item after the other.
class ReportFile {
public:
    explicit ReportFile(FileTable& files) : files_(files) {}
    void line(std::string_view pieces);  // the pieces, then CR LF, in one write
    void lines(const ReportLines& lines);  // each line so, in order

private:
    FileTable& files_;
};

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
