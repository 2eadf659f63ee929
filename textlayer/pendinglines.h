#pragma once
// Lines formatted on one thread to be written later, maybe on another, in
// the order they were added. Each line is held with its line end 13, 10 in
// one byte buffer, so that the lines of an item lie one after the other and
// go out in one gathered write; a line held elsewhere (a case title, which
// may be very long) is kept by reference and becomes a part of that write of
// its own, never copied into the buffer.
#include <cstddef>
#include <string_view>
#include <vector>
#include "textlayer/textops.h"

constexpr std::string_view kLineEnd = "\r\n";

class PendingLines {
public:
    void line(std::string_view pieces) {
        bytes_ += pieces;
        bytes_ += kLineEnd;
        ends_.push_back(bytes_.size());
    }
    // A line held elsewhere, kept by reference rather than copied; it takes
    // no bytes of the buffer.
    void sharedLine(const SharedText& text) {
        ends_.push_back(bytes_.size());
        shared_.resize(ends_.size());
        shared_.back() = text;
        sharedBytes_ += text->size() + kLineEnd.size();
    }
    void clear() {  // keeps the storage for the next lines, lets go of the shared ones
        bytes_.clear();
        ends_.clear();
        shared_.clear();
        sharedBytes_ = 0;
    }
    std::size_t count() const { return ends_.size(); }
    // The bytes of all the lines with their line ends.
    std::size_t size() const { return bytes_.size() + sharedBytes_; }
    // Line k without its line end.
    std::string_view operator[](std::size_t k) const {
        if (k < shared_.size() && shared_[k]) return *shared_[k];
        const std::size_t start = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(bytes_).substr(start, ends_[k] - start - kLineEnd.size());
    }
    // Adds the lines, with their line ends, to the pieces of a gathered
    // write: the runs of the buffer between shared lines, and each shared
    // line with a line end of its own. No piece is empty.
    void appendPieces(std::vector<std::string_view>& pieces) const;

private:
    Text bytes_;                       // the lines one after the other, each with its line end
    std::vector<std::size_t> ends_;    // where each line ends in bytes_ (a shared line where it would begin)
    std::vector<SharedText> shared_;   // the lines held elsewhere, by their index; null for the others
    std::size_t sharedBytes_ = 0;      // the bytes of the shared lines with their line ends
};
