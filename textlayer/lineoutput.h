#pragma once
// An output file written a buffer of lines at a time: each buffer in one
// gathered write, its lines contiguous and a shared line a part of its own.
// Lines may also be gathered here, to go out in calls of about
// kGatherBytes: the output then holds them until the gathering is full or
// flush is called, and the file on disk stays a byte prefix of its whole
// form all along.
#include <cstddef>
#include <string_view>
#include <vector>
#include "textlayer/pendinglines.h"

class FileTable;

constexpr std::size_t kGatherBytes = 65536;

class LineOutput {
public:
    LineOutput(FileTable& files, int fileNumber) : files_(files), fileNumber_(fileNumber) {}

    // The lines gathered so far, then these, in one gathered write now.
    void write(const PendingLines& lines);
    // The same for several buffers, one after the other.
    void write(const std::vector<const PendingLines*>& lines);

    // A line gathered; the gathering is written once it holds kGatherBytes.
    void line(std::string_view text);
    void sharedLine(const SharedText& text);
    // Writes what is gathered, if anything.
    void flush();

private:
    void writeBuffers(const PendingLines* const* lines, std::size_t count);
    void writePieces();

    FileTable& files_;
    int fileNumber_;
    PendingLines gathered_;
    std::vector<std::string_view> pieces_;  // of the write under way, kept for the next
};
