#include "boldscan.h"

#include "filetable.h"
#include "textops.h"

namespace {

const Text kMarkerBytes[3] = {"<", "b", ">"};
constexpr int kValueLength = 5;

// Whether the marker starts at position i; each byte is read through the
// one-byte probe and compared byte-exactly, so "<B>" or "< b>" is no marker.
bool markerAt(FileTable& files, std::int64_t i, Text& probe) {
    for (int m = 0; m < 3; ++m) {
        files.readByteAt(kSourceFile, i + m, probe);
        if (!textEquals(probe, kMarkerBytes[m])) return false;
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
        for (int k = 3; k < 3 + kValueLength; ++k) {
            files.readByteAt(kSourceFile, i + k, probe);
            valueText += probe;
        }
        files.writeText(kValuesFile, valueText);
        files.writeLineEnd(kValuesFile);
    }
}
