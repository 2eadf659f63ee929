#include "boldscan.h"

#include "filetable.h"
#include "textops.h"

namespace extract {

namespace {

constexpr char kMarker[] = "<b>";
constexpr int kMarkerLength = 3;
constexpr int kValueLength = 5;

// Whether the marker starts at position i; each byte is read through the
// one-byte probe and compared byte-exactly, so "<B>" or "< b>" is no marker.
// The probe always holds exactly one byte, so comparing that byte is the
// comparison of the two one-byte texts.
bool markerAt(FileTable& files, std::int64_t i, Text& probe) {
    for (int m = 0; m < kMarkerLength; ++m) {
        files.readByteAt(kSourceFile, i + m, probe);
        if (probe[0] != kMarker[m]) return false;
    }
    return true;
}

}  // namespace

void scanBoldMarkers(FileTable& files, std::int32_t fileSize) {
    Text probe = " ";  // one byte: each readByteAt reads one byte
    Text valueText;
    // Positions are 64-bit so that i + 7 cannot overflow when fileSize is the
    // largest 32-bit value.
    for (std::int64_t i = 1; i <= fileSize; ++i) {
        if (!markerAt(files, i, probe)) continue;
        valueText.clear();
        for (int k = kMarkerLength; k < kMarkerLength + kValueLength; ++k) {
            files.readByteAt(kSourceFile, i + k, probe);
            valueText += probe;
        }
        files.writeText(kValuesFile, valueText);
        files.writeLineEnd(kValuesFile);
    }
}

}  // namespace extract
