#pragma once
// A plain model of an input file as readLine and readNumberField consume it,
// written straight from their byte rules over the whole file held in memory
// (no blocks), so the fuzz targets can compare the real reads with it. A
// field is given as its stored bytes, before parseNumber.
#include <cstddef>
#include <string>

namespace fuzzsupport {

class ReferenceInput {
public:
    explicit ReferenceInput(std::string bytes) : bytes_(std::move(bytes)) {}

    // The next line without its line end: it ends at 13 (a 10 right after it
    // is consumed too), at a byte 26 (not consumed) or at the end of the data.
    std::string readLine() {
        std::string line;
        if (atDataEnd()) {
            nothingLeft_ = true;
            return line;
        }
        while (!atDataEnd()) {
            const char c = bytes_[at_++];
            if (c == '\r') {
                consumeIf('\n');
                break;
            }
            line += c;
        }
        return line;
    }

    // The stored bytes of the next number field.
    std::string readFieldBytes() {
        while (at_ < bytes_.size() && bytes_[at_] == ' ') ++at_;
        if (atDataEnd()) {
            nothingLeft_ = true;
            return std::string();
        }
        std::string stored;
        for (;;) {
            if (atDataEnd()) return stored;  // the field ends with the data: no terminator step
            const char t = bytes_[at_];
            if (stored.size() == kFieldLimit || t == ',' || t == ' ' || t == '\r') {
                finishField(t);
                return stored;
            }
            ++at_;
            if (t != '\t' && t != '\n') stored += t;
        }
    }

    bool nothingLeft() const { return nothingLeft_; }
    // Whether the next read begins at the end of the data or at a byte 26.
    bool atDataEnd() const { return at_ >= bytes_.size() || bytes_[at_] == kEndOfData; }
    std::size_t position() const { return at_; }

private:
    static constexpr char kEndOfData = 26;
    static constexpr std::size_t kFieldLimit = 255;

    bool consumeIf(char c) {
        if (at_ < bytes_.size() && bytes_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // The terminator step, t being the byte that ended the field.
    void finishField(char t) {
        if (t == ',') {
            ++at_;
            return;
        }
        if (t == '\r') {
            ++at_;
            consumeIf('\n');
            return;
        }
        if (t != ' ' && t != '\t' && t != '\n' && t != '"') return;
        ++at_;
        while (consumeIf(' ') || consumeIf('\t') || consumeIf('\n')) {
        }
        if (consumeIf(',')) return;
        if (consumeIf('\r')) consumeIf('\n');
    }

    std::string bytes_;
    std::size_t at_ = 0;
    bool nothingLeft_ = false;
};

}  // namespace fuzzsupport
