#include "boldpick/boldscan.h"

#include <algorithm>

#include "textlayer/filetable.h"
#include "textlayer/lineoutput.h"
#include "textlayer/textops.h"

namespace extract {

namespace {

constexpr char kMarker[] = "<b>";
constexpr int kMarkerLength = 3;
constexpr int kValueLength = 5;
// How many positions have their first byte read at once. Most bytes of a
// report are no "<", so the scan looks for one in a block of the file and
// reads the other bytes of a marker, and its value, one by one where it
// finds one.
constexpr std::int64_t kBlockLength = 65536;

// Whether the "<" at position i is followed by the rest of the marker. Each
// byte is read through the one-byte probe and compared byte-exactly, so "<B>"
// or "< b>" is no marker; the probe always holds exactly one byte, so
// comparing that byte is the comparison of the two one-byte texts.
bool markerFollows(FileTable& files, std::int64_t i, Text& probe) {
    for (int m = 1; m < kMarkerLength; ++m) {
        files.readByteAt(kSourceFile, i + m, probe);
        if (probe[0] != kMarker[m]) return false;
    }
    return true;
}

// The five bytes after the marker at position i as a line of the values,
// which go out in calls of about 64 KB of whole lines.
void writeValue(FileTable& files, std::int64_t i, Text& probe, Text& line, LineOutput& values) {
    line.clear();
    for (int k = kMarkerLength; k < kMarkerLength + kValueLength; ++k) {
        files.readByteAt(kSourceFile, i + k, probe);
        line += probe;
    }
    values.line(line);
}

}  // namespace

void scanBoldMarkers(FileTable& files, std::int32_t fileSize) {
    Text block;
    Text probe = " ";  // one byte: each readByteAt reads one byte
    Text line;
    LineOutput values(files, kValuesFile);
    // Positions are 64-bit so that i + 7 cannot overflow when fileSize is the
    // largest 32-bit value.
    for (std::int64_t start = 1; start <= fileSize; start += kBlockLength) {
        block.resize(static_cast<std::size_t>(std::min<std::int64_t>(kBlockLength, fileSize - start + 1)));
        files.readByteAt(kSourceFile, start, block);
        for (std::size_t at = block.find(kMarker[0]); at != Text::npos; at = block.find(kMarker[0], at + 1)) {
            const std::int64_t i = start + static_cast<std::int64_t>(at);
            if (markerFollows(files, i, probe)) writeValue(files, i, probe, line, values);
        }
    }
    values.flush();
}

}  // namespace extract
