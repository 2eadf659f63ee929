#pragma once
// The scan of boldpick: every bold marker "<b>" of the scanned file gives one
// output line of the five bytes that follow it.
#include <cstdint>

class FileTable;

namespace extract {

// The file numbers of a run.
constexpr int kSourceFile = 1;
constexpr int kValuesFile = 2;

// Tests every position 1 .. fileSize on its own, so markers that overlap the
// value bytes of an earlier marker are found too. A marker counts only when
// its three bytes lie within the file; value bytes beyond the end are bytes 0
// and are written as they are.
void scanBoldMarkers(FileTable& files, std::int32_t fileSize);

}  // namespace extract
