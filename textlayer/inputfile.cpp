#include "textlayer/filetable.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "textlayer/fileentry.h"
#include "textlayer/numbertext.h"

// Reading an input file in order: its lines and number fields, block by
// block, and where the reading stands.

namespace {

constexpr std::size_t kFieldLimit = 255;        // bytes a number field stores
constexpr std::size_t kFirstReadAhead = 256;    // bytes first read ahead for a line that runs past the block
constexpr std::size_t kReadAheadLimit = 65536;  // bytes read ahead at most at a time
constexpr int kEndOfData = -1;                  // what peekByte gives when the data has ended
constexpr int kEndMark = 26;                    // a byte 26 counts as the end of the data
constexpr int kNoTerminator = -1;               // the field ended with the data or at a byte 26

using Entry = FileTable::Entry;

// The next unread byte without consuming it, or kEndOfData.
int peekByte(Entry& e) {
    if (e.next == e.fill && !readNextBlock(e)) return kEndOfData;
    return e.block[e.next];
}

// Consumes the byte that peekByte has just given.
void takeByte(Entry& e) {
    ++e.next;
    e.atLineStart = false;
}

// Consumes the 13 that peekByte has just given, and a 10 right after it.
void takeLineEnd(Entry& e) {
    takeByte(e);
    if (peekByte(e) == '\n') takeByte(e);
    ++e.lineEnds;
    e.atLineStart = true;
}

bool endsLine(unsigned char b) { return b == '\r' || b == kEndMark; }

// Reads as many of the count bytes as the file gives; how many it gave.
std::size_t readUpTo(int handle, char* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(handle, into + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The number of bytes from the file's own position on before its next 13, 26
// or the end of the data, found by reading ahead. Most lines end soon after
// the block, so the first read ahead is short and each further one twice as
// long, up to kReadAheadLimit bytes; the buffer is not cleared first.
std::size_t bytesBeforeLineEnd(int handle) {
    const std::unique_ptr<char[]> ahead(new char[kReadAheadLimit]);
    std::size_t length = 0;
    for (std::size_t chunk = kFirstReadAhead;; chunk = std::min<std::size_t>(2 * chunk, kReadAheadLimit)) {
        const std::size_t n = readUpTo(handle, ahead.get(), chunk);
        const char* stop = std::find_if(ahead.get(), ahead.get() + n,
                                        [](char b) { return endsLine(static_cast<unsigned char>(b)); });
        length += static_cast<std::size_t>(stop - ahead.get());
        if (stop != ahead.get() + n || n < chunk) return length;
    }
}

// The offset in the file of the next byte a read of the input takes: where
// the system stands, less the bytes of the block not yet taken; -1 when the
// system cannot say.
std::int64_t logicalOffset(const Entry& e) {
    const off_t here = ::lseek(e.handle, 0, SEEK_CUR);
    return here < 0 ? -1 : static_cast<std::int64_t>(here) - (e.fill - e.next);
}

// Takes the bytes from the present position up to (not including) the next
// 13 or 26 or the end of the data. A line that ends within the read block is
// taken from it, and one that ends within the next block from the two. A
// longer one is measured by reading ahead and then read once into a text of
// its exact size, so that even a line of hundreds of megabytes is held once.
// The block then goes on from the line's end.
Text takeLineBytes(Entry& e) {
    const unsigned char* begin = e.block.get() + e.next;
    const unsigned char* end = e.block.get() + e.fill;
    const unsigned char* stop = std::find_if(begin, end, endsLine);
    e.next += static_cast<int>(stop - begin);
    Text line(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(stop - begin));
    if (stop != end || !readNextBlock(e)) return line;
    const unsigned char* block = e.block.get();
    const unsigned char* rest = std::find_if(block, block + e.fill, endsLine);
    if (rest != block + e.fill) {
        e.next = static_cast<int>(rest - block);
        return line.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(e.next));
    }
    // Only a line that runs past the next block asks the system where the
    // file stands; where it cannot say, the line is what the first block held.
    const std::int64_t next = logicalOffset(e);
    if (next < 0) return line;
    const off_t start = static_cast<off_t>(next) - static_cast<off_t>(line.size());
    const std::size_t length = line.size() + static_cast<std::size_t>(e.fill) + bytesBeforeLineEnd(e.handle);
    line.assign(length, '\0');
    if (::lseek(e.handle, start, SEEK_SET) != start) line.clear();
    line.resize(readUpTo(e.handle, line.data(), line.size()));
    e.fill = e.next = 0;
    e.dataEnded = false;
    return line;
}

bool isPassedOver(int b) { return b == ' ' || b == '\t' || b == '\n'; }

// Consumes a comma, or a 13 with a 10 right after it; false for any other byte.
bool takeFieldEnd(Entry& e, int b) {
    if (b == ',') {
        takeByte(e);
        return true;
    }
    if (b == '\r') {
        takeLineEnd(e);
        return true;
    }
    return false;
}

// Collects the bytes of one number field into field. Gives the byte that ended
// it, still unconsumed, or kNoTerminator when the data ended or a byte 26 came.
int collectField(Entry& e, Text& field) {
    for (;;) {
        const int b = peekByte(e);
        if (b == kEndOfData || b == kEndMark) return kNoTerminator;
        if (field.size() == kFieldLimit || b == ',' || b == ' ' || b == '\r') return b;
        takeByte(e);
        if (b != '\t' && b != '\n') field.push_back(static_cast<char>(b));
    }
}

// The quick way to a number field that lies within the block: its bytes
// up to a comma, blank, 13 or 26 in the block, with no tab or 10 among them
// (which the field would leave out) and fewer than kFieldLimit of them, are
// read where they stand, consumed as collectField would, and the byte that
// ended them is given, still unconsumed (kNoTerminator for a 26). False,
// with nothing consumed, for every other field.
bool takeFieldInBlock(Entry& e, const char*& begin, const char*& end, int& terminator) {
    const char* p = reinterpret_cast<const char*>(e.block.get()) + e.next;
    const char* stop = reinterpret_cast<const char*>(e.block.get()) + e.fill;
    if (static_cast<std::size_t>(stop - p) > kFieldLimit - 1) stop = p + (kFieldLimit - 1);
    const char* at = p;
    for (; at < stop; ++at) {
        const char c = *at;
        if (c == ',' || c == ' ' || c == '\r' || c == kEndMark) break;
        if (c == '\t' || c == '\n') return false;
    }
    if (at == stop) return false;
    begin = p;
    end = at;
    if (at != p) {
        e.next += static_cast<int>(at - p);
        e.atLineStart = false;
    }
    terminator = *at == kEndMark ? kNoTerminator : static_cast<unsigned char>(*at);
    return true;
}

// Passes the terminator t of a number field and what belongs to it, so that a
// comma, blanks, a comma with blanks around it and a line end all separate two
// numbers alike.
void passTerminator(Entry& e, int t) {
    if (takeFieldEnd(e, t)) return;
    if (!isPassedOver(t) && t != '"') return;
    takeByte(e);
    int b = peekByte(e);
    while (isPassedOver(b)) {
        takeByte(e);
        b = peekByte(e);
    }
    takeFieldEnd(e, b);
}

}  // namespace

bool readNextBlock(FileTable::Entry& e) {
    if (e.dataEnded) return false;
    if (!e.block) e.block.reset(new unsigned char[kBlockSize]);  // its pages are taken as the reads fill them
    ssize_t n;
    do {
        n = ::read(e.handle, e.block.get(), kBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        e.dataEnded = true;
        return false;
    }
    e.fill = static_cast<int>(n);
    e.next = 0;
    ++e.blocksRead;
    return true;
}

// A file that the first block held whole is read again from that block, so
// that both passes of a run read it once; any other file is read again from
// its first byte, into the same block.
bool FileTable::rewindInput(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) {
        lastOpenError_ = "file number " + std::to_string(fileNumber) + " holds no input";
        return false;
    }
    std::unique_ptr<unsigned char[]> block = std::move(e->block);
    if (e->dataEnded && e->blocksRead <= 1) {
        const int fill = e->fill;
        *e = Entry(Kind::input, e->handle);  // every state of the reading as at the open ...
        e->block = std::move(block);
        e->fill = fill;  // ... with the file's bytes read
        e->dataEnded = true;
        e->blocksRead = 1;
        return true;
    }
    if (::lseek(e->handle, 0, SEEK_SET) != 0) {
        e->block = std::move(block);
        lastOpenError_ = std::strerror(errno);
        return false;
    }
    *e = Entry(Kind::input, e->handle);  // every state of the reading as at the open
    e->block = std::move(block);
    readNextBlock(*e);
    return true;
}

Text FileTable::readLine(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) return Text();
    if (e->next == e->fill && !readNextBlock(*e)) {
        e->nothingLeft = true;
        return Text();
    }
    Text line = takeLineBytes(*e);
    if (!line.empty()) e->atLineStart = false;
    if (peekByte(*e) == '\r') {
        takeLineEnd(*e);
    } else if (line.empty()) {
        e->nothingLeft = true;  // a byte 26 or the end of the data, and nothing before it
    }
    return line;
}

extended FileTable::readNumberField(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) return 0;
    int b = peekByte(*e);
    while (b == ' ') {
        takeByte(*e);
        b = peekByte(*e);
    }
    if (b == kEndOfData || b == kEndMark) {
        e->nothingLeft = true;
        return 0;
    }
    const char* begin;
    const char* end;
    int terminator;
    if (takeFieldInBlock(*e, begin, end, terminator)) {
        const extended value = parseNumber(begin, end);
        if (terminator != kNoTerminator) passTerminator(*e, terminator);
        return value;
    }
    Text field;
    terminator = collectField(*e, field);
    if (terminator != kNoTerminator) passTerminator(*e, terminator);
    return parseNumber(field);
}

std::int64_t FileTable::lineNumber(int fileNumber) const {
    const Entry* e = entryOf(fileNumber, Kind::input);
    return e == nullptr ? 0 : e->lineEnds + 1;
}

bool FileTable::atLineStart(int fileNumber) const {
    const Entry* e = entryOf(fileNumber, Kind::input);
    return e == nullptr || e->atLineStart;
}

std::int64_t FileTable::inputOffset(int fileNumber) const {
    const Entry* e = entryOf(fileNumber, Kind::input);
    return e == nullptr ? -1 : logicalOffset(*e);
}

std::int64_t FileTable::restNonBlankLine(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) return 0;
    for (int b = peekByte(*e); b != kEndOfData && b != kEndMark; b = peekByte(*e)) {
        if (b == '\r') {
            takeLineEnd(*e);
        } else if (isPassedOver(b)) {
            takeByte(*e);
        } else {
            return e->lineEnds + 1;
        }
    }
    return 0;
}

bool FileTable::foundNothingLeft(int fileNumber) const {
    const Entry* e = entryOf(fileNumber, Kind::input);
    return e != nullptr && e->nothingLeft;
}
