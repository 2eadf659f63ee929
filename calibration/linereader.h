#pragma once
// The lines of a small text file read as a stream, block by block, so that
// what is held follows the longest line allowed, not the file: a line ends
// at CR LF, LF or a lone CR; a UTF-8 byte order mark before the first line
// is skipped.
#include <cstdint>
#include <functional>
#include <vector>

#include "textlayer/textops.h"

namespace calibration {

// Reads up to count bytes from the offset on; how many it read, 0 at the end.
using ReadBytes = std::function<std::size_t(std::int64_t offset, unsigned char* bytes, std::size_t count)>;

class LineReader {
public:
    LineReader(ReadBytes read, std::size_t longest);

    // The next line without its line end; false at the end of the file, or
    // at a line longer than the longest allowed (tooLong() then).
    bool next(Text& line);
    bool tooLong() const { return tooLong_; }

private:
    bool fill();  // the next block; false at the end

    ReadBytes read_;
    std::size_t longest_;
    std::vector<unsigned char> block_;
    std::size_t at_ = 0, size_ = 0;
    std::int64_t offset_ = 0;
    bool started_ = false;
    bool afterCr_ = false;  // the last line ended at a CR, so an LF next is its end too
    bool tooLong_ = false;
};

}  // namespace calibration
