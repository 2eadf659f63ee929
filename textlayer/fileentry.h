#pragma once
// What the file table keeps of one open file, shared by the sources of the
// table: the table itself (opening, closing), input files, output files and
// positioned reads. Nothing outside them includes this header.
#include <sys/uio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "textlayer/textops.h"

enum class FileKind { input, output, binary };

constexpr int kBlockSize = kInputBlockBytes;

struct FileEntry {
    FileKind kind;
    int handle;
    // Input: the read block (made at the first read), its fill count and
    // the index of the next unread byte, and the blocks read since the open
    // or rewind. Once a read finds no more data the file is not asked again;
    // when that happens while the block is still the file's first one, the
    // block holds the whole file.
    std::unique_ptr<unsigned char[]> block;
    int fill = 0;
    int next = 0;
    bool dataEnded = false;
    std::int64_t blocksRead = 0;
    bool nothingLeft = false;
    // The line ends read so far, and whether the last byte read ended a line.
    std::int64_t lineEnds = 0;
    bool atLineStart = true;
    // Output: the bytes written so far, which is where the file is cut at
    // close, and whether the system has refused a write (then nothing more is
    // written).
    std::int64_t written = 0;
    bool refused = false;
    std::vector<iovec> parts;  // the parts of the write under way, kept for the next
    // An output opened held keeps its bytes until emptyOutput, and is not
    // cut at close before that.
    bool held = false;
    // The name of a held output that its open created, which a close before
    // emptyOutput removes again.
    Text createdName;
    // Binary: the bytes of the file from position windowStart on, as last read.
    std::vector<unsigned char> window;
    std::int64_t windowStart = 0;

    FileEntry(FileKind k, int h) : kind(k), handle(h) {}
};

// Reads the next block of an input; false when the data has ended (or cannot
// be read). An open and a rewind read the first block.
bool readNextBlock(FileEntry& e);
