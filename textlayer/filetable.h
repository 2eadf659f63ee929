#pragma once
// Files as the programs see them: an open-file table keyed by file number.
// Failing operations give their fallback (empty text, 0, byte unchanged) and
// never stop the program; the table remembers what a caller needs to tell the
// user (why an open failed, whether a write was refused).
//
// One thread may read an input while another writes an output, as long as no
// file is opened or closed meanwhile and only one thread writes: each file's
// state is its own, and the write bookkeeping belongs to the writing thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include "textlayer/extended.h"
#include "textlayer/textops.h"

// An input is read in blocks of this many bytes; one that a block holds
// whole is read once, however often it is rewound.
constexpr int kInputBlockBytes = 1 << 20;

// Why a name cannot be opened at all (empty, "*" or "?", a byte 0, too long
// for the system), or the empty text when it may be tried.
Text nameRefusal(const Text& name);

// What the table keeps of one open file, and its kind: defined in
// textlayer/fileentry.h, which only the table's own sources include.
struct FileEntry;
enum class FileKind;

class FileTable {
public:
    FileTable();
    ~FileTable();  // closes every file still open
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // Opens return true on success; on failure the number stays free and
    // lastOpenError() says why (for example "No such file or directory").
    bool openInput(const Text& name, int fileNumber);   // read; never creates
    bool openOutput(const Text& name, int fileNumber);  // write; created, or emptied once locked
    bool openBinary(const Text& name, int fileNumber);  // read only; never creates
    // An input the number already holds is put back at its first byte, as
    // rewindInput does, so that a run reads the very file it opened before;
    // a free number is opened as openInput opens it.
    bool openInputOnce(const Text& name, int fileNumber);
    // An output opened and held, its bytes left as they are, so that a run
    // can hold all its outputs before it empties any; emptyOutput empties it
    // (false, with lastOpenError, when the system refuses). Closed before,
    // it keeps its bytes, and one that did not exist before the open is
    // removed again.
    bool openOutputHeld(const Text& name, int fileNumber);
    bool emptyOutput(int fileNumber);
    const Text& lastOpenError() const;
    // True when the name names the very file open under the number (by the
    // same name, a symbolic link or a hard link); the name's file is not
    // created or opened.
    bool holdsFile(int fileNumber, const Text& name) const;

    // Puts an input back at its first byte, as a new open would, but on the
    // same open file and without letting go of it (and, for a file its first
    // block held whole, on the bytes that block read): a file renamed over its
    // name meanwhile, or another process waiting for it, does not come in.
    // False (with lastOpenError() saying why) when the number holds no input
    // or the system refuses.
    bool rewindInput(int fileNumber);

    Text readLine(int fileNumber);
    extended readNumberField(int fileNumber);
    // True once a read of this input found nothing left: readLine collected no
    // byte at the end of the data or at a byte 26, or readNumberField met the
    // end of the data or a byte 26 before its field. Cleared by a new open;
    // false for a number that holds no input.
    bool foundNothingLeft(int fileNumber) const;

    // Where the reading of an input stands, for messages: the number of the
    // line the next byte belongs to (lines end at 13 and count from 1), and
    // whether the last byte read ended a line (true before the first read).
    std::int64_t lineNumber(int fileNumber) const;
    bool atLineStart(int fileNumber) const;
    // The zero-based offset in the file of the next byte a read of the input
    // takes (so a line read next begins there); -1 for a number that holds no
    // input, or when the system cannot say.
    std::int64_t inputOffset(int fileNumber) const;
    // Reads the rest of an input, to the end of the data or a byte 26; the
    // number of the line of the first byte there other than a blank, tab, 13
    // or 10, or 0 when there is none.
    std::int64_t restNonBlankLine(int fileNumber);

    // Once the system has refused (part of) a write to a file, nothing more
    // is written to it, so the file stays a byte prefix of what was meant.
    void writeText(int fileNumber, const Text& text);   // one write call
    // The text and the line end 13, 10 in one write call, without joining
    // them into a copy: a long line is held once.
    void writeLine(int fileNumber, std::string_view text);
    // The pieces one after the other in one gathered write, without joining
    // them (more than one call only when the system's limits on one call
    // demand it; a call that takes part goes on with the rest).
    void writePieces(int fileNumber, const std::string_view* pieces, std::size_t count);
    // Why the system refused a write to the output under the number, or its
    // cut or close at closeFile (a full disk may show only there); the empty
    // text when it took everything. It stays after closeFile, until the
    // number is opened again.
    Text writeRefusal(int fileNumber) const;

    // Fills the probe with the bytes from the position on (one byte for a
    // one-byte probe); bytes at or beyond the end read as 0. On a file that is
    // not binary, or at a position below 1, the probe is left unchanged.
    // A binary file is held a window of at most 64 KiB at a time. A one-byte
    // probe at a position inside the window last read (boldpick reads every
    // byte of a marker and of its value so) is served here inline; every other
    // call takes readBytesAt. The offset is unsigned: a position before the
    // window, or below 1, wraps to beyond its length, since the window's end
    // is a 64-bit position itself.
    void readByteAt(int fileNumber, std::int64_t position, Text& probe) {
        const std::uint64_t offset = static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(hot_.start);
        if (offset < hot_.length && fileNumber == hot_.fileNumber && probe.size() == 1) {
            probe[0] = static_cast<char>(hot_.bytes[offset]);
            return;
        }
        readBytesAt(fileNumber, position, probe);
    }
    std::int64_t fileLength(int fileNumber);
    // Up to count bytes of the open input under the number from the
    // zero-based offset on, read without moving where its lines are read
    // from; 0 at its end, on a failed read or when no input is open there.
    std::size_t readInputAt(int fileNumber, std::int64_t offset, unsigned char* bytes, std::size_t count);
    void closeFile(int fileNumber);

    using Entry = FileEntry;

private:
    using Kind = FileKind;
    bool openFile(const Text& name, int fileNumber, Kind kind, bool empty = true);
    Entry* entryOf(int fileNumber, Kind kind) const;
    void refuseWrites(int fileNumber, Entry& entry, const Text& why);
    void readBytesAt(int fileNumber, std::int64_t position, Text& probe);

    // The window that readBytesAt last left in a binary file's entry: the
    // bytes of positions start .. start + length - 1. Only readBytesAt refills
    // a window, and it sets this anew each time; closeFile drops it, since it
    // points into the entry.
    struct HotWindow {
        int fileNumber = -1;  // no file is open under a negative number
        std::int64_t start = 0;
        std::uint64_t length = 0;
        const unsigned char* bytes = nullptr;
    };
    HotWindow hot_;

    std::map<int, std::unique_ptr<Entry>> open_;
    Text lastOpenError_;
    std::map<int, Text> writeRefusals_;  // by file number
};
