/*
 * Cuts a byte source into lines while holding one block and the line being built. next() takes
 * single bytes and calls fill() when the block is used up, so a line may span blocks.
 */
#include "calibration/linereader.h"

#include <utility>

namespace calibration {

namespace {

constexpr std::size_t kBlock = 1 << 16;
const Text kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(ReadBytes read, std::size_t longest)
    : read_(std::move(read)), longest_(longest), block_(kBlock) {}

bool LineReader::fill() {
    size_ = read_(offset_, block_.data(), block_.size());
    offset_ += static_cast<std::int64_t>(size_);
    at_ = 0;
    return size_ > 0;
}

bool LineReader::next(Text& line) {
    line.clear();
    bool any = false;  // a byte of this line (or its end) was read
    for (;;) {
        if (at_ == size_ && !fill()) return any && !tooLong_;
        const unsigned char c = block_[at_++];
        // An LF completing a CR LF is dropped here, before any is set, so a file ending in CR LF
        // yields no extra empty line, even when the pair is split between blocks.
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n') continue;
        }
        any = true;
        if (c == '\n') break;
        if (c == '\r') {
            afterCr_ = true;
            break;
        }
        if (line.size() == longest_) {
            tooLong_ = true;
            return false;
        }
        line += static_cast<char>(c);
    }
    if (!started_ && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) line.erase(0, kByteOrderMark.size());
    started_ = true;
    return true;
}

}  // namespace calibration
