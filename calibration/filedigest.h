#pragma once
// What a file held when it was read: its size and a 64-bit FNV-1a digest of
// its bytes, so that a later pass can tell that the file changed meanwhile.
#include <cstdint>

#include "calibration/linereader.h"

namespace calibration {

struct FileDigest {
    std::int64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const FileDigest& other) const { return size == other.size && digest == other.digest; }
    bool operator!=(const FileDigest& other) const { return !(*this == other); }
};

// Reads the whole source from its first byte.
FileDigest digestOf(const ReadBytes& read);

}  // namespace calibration
