#include "textlayer/filetable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "textlayer/gatheredwrite.h"
#include "textlayer/numbertext.h"

enum class FileTable::Kind { input, output, binary };

namespace {

constexpr std::size_t kFieldLimit = 255;      // bytes a number field stores
constexpr int kBlockSize = 128;               // an input file is read in blocks of this size
constexpr std::int64_t kWindowLimit = 65536;  // bytes of a binary file held at a time
constexpr std::size_t kFirstReadAhead = 256;  // bytes first read ahead for a line that runs past the block
constexpr int kEndOfData = -1;                // what peekByte gives when the data has ended
constexpr int kEndMark = 26;                  // a byte 26 counts as the end of the data
constexpr int kNoTerminator = -1;             // the field ended with the data or at a byte 26

const char kInUse[] = "file is in use by another process";

}  // namespace

struct FileTable::Entry {
    Kind kind;
    int handle;
    // Input: the read block, its fill count and the index of the next unread
    // byte. Once a read finds no more data the file is not asked again.
    unsigned char block[kBlockSize] = {};
    int fill = 0;
    int next = 0;
    bool dataEnded = false;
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

    Entry(Kind k, int h) : kind(k), handle(h) {}
};

namespace {

using Entry = FileTable::Entry;

// ---- Opening -------------------------------------------------------------

// Whether a folder or file name within the name, or the whole name, is
// longer than the system takes.
bool tooLong(const Text& name) {
    if (name.size() >= PATH_MAX) return true;
    std::size_t start = 0;
    for (std::size_t slash = name.find('/'); slash != Text::npos; slash = name.find('/', start)) {
        if (slash - start > NAME_MAX) return true;
        start = slash + 1;
    }
    return name.size() - start > NAME_MAX;
}

void closeHandle(int handle) {
    if (handle >= 0) ::close(handle);
}

// Takes both kinds of lock that other programs use: flock, and a lock on the
// open file description, which meets the record locks of fcntl and lockf. An
// output takes a write lock; an input's descriptor is read-only and takes a
// read lock, which still refuses another's write lock. False, with the
// reason in why, when either is refused.
bool holdForExclusiveUse(int handle, bool forOutput, Text& why) {
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        why = errno == EWOULDBLOCK ? kInUse : std::strerror(errno);
        return false;
    }
    struct flock whole = {};
    whole.l_type = forOutput ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;  // l_start and l_len of 0: the whole file, however long it grows
    if (::fcntl(handle, F_OFD_SETLK, &whole) != 0) {
        why = errno == EAGAIN || errno == EACCES ? kInUse : std::strerror(errno);
        return false;
    }
    return true;
}

// Opens the file with the kind's access; an output that does not exist yet
// is created, and created says so.
int openHandle(const Text& name, bool forOutput, bool& created) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    created = false;
    if (!forOutput) return ::open(name.c_str(), O_RDONLY | flags);
    int handle = ::open(name.c_str(), O_WRONLY | flags);
    if (handle >= 0 || errno != ENOENT) return handle;
    handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | flags, 0666);
    if (handle < 0 && errno == EEXIST) return ::open(name.c_str(), O_WRONLY | flags);
    created = handle >= 0;
    return handle;
}

// Opens the file with the kind's access, holds it for exclusive use and, for
// an output to be emptied, empties it once the lock is held. Only regular files are taken:
// a directory, a pipe or a device could not be read or written as a file (a
// pipe could even wait forever for its other end). O_NONBLOCK keeps the open of
// a pipe from waiting and has no effect on a regular file. Gives the handle, or
// -1 with the reason in why; on failure the file is left as it was, and a file
// the open created is removed again.
int openLocked(const Text& name, bool forOutput, bool empty, Text& why, bool& created) {
    const int handle = openHandle(name, forOutput, created);
    if (handle < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat status;
    if (::fstat(handle, &status) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        why = std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
    } else if (holdForExclusiveUse(handle, forOutput, why)) {
        if (!forOutput || !empty || ::ftruncate(handle, 0) == 0) return handle;
        why = std::strerror(errno);
    }
    if (created) ::unlink(name.c_str());
    closeHandle(handle);
    return -1;
}

// ---- Sequential reading of an input file -----------------------------------

// Reads the next block; false when the data has ended (or cannot be read).
bool refill(Entry& e) {
    if (e.dataEnded) return false;
    ssize_t n;
    do {
        n = ::read(e.handle, e.block, kBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        e.dataEnded = true;
        return false;
    }
    e.fill = static_cast<int>(n);
    e.next = 0;
    return true;
}

// The next unread byte without consuming it, or kEndOfData.
int peekByte(Entry& e) {
    if (e.next == e.fill && !refill(e)) return kEndOfData;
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
// long, up to kWindowLimit bytes; the buffer is not cleared first.
std::size_t bytesBeforeLineEnd(int handle) {
    const std::unique_ptr<char[]> ahead(new char[kWindowLimit]);
    std::size_t length = 0;
    for (std::size_t chunk = kFirstReadAhead;; chunk = std::min<std::size_t>(2 * chunk, kWindowLimit)) {
        const std::size_t n = readUpTo(handle, ahead.get(), chunk);
        const char* stop = std::find_if(ahead.get(), ahead.get() + n,
                                        [](char b) { return endsLine(static_cast<unsigned char>(b)); });
        length += static_cast<std::size_t>(stop - ahead.get());
        if (stop != ahead.get() + n || n < chunk) return length;
    }
}

// Takes the bytes from the present position up to (not including) the next
// 13 or 26 or the end of the data. A line that ends within the read block is
// taken from it, and one that ends within the next block from the two. A
// longer one is measured by reading ahead and then read once into a text of
// its exact size, so that even a line of hundreds of megabytes is held once.
// The block then goes on from the line's end.
Text takeLineBytes(Entry& e) {
    const unsigned char* begin = e.block + e.next;
    const unsigned char* end = e.block + e.fill;
    const unsigned char* stop = std::find_if(begin, end, endsLine);
    e.next += static_cast<int>(stop - begin);
    Text line(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(stop - begin));
    if (stop != end || !refill(e)) return line;
    const unsigned char* rest = std::find_if(e.block, e.block + e.fill, endsLine);
    if (rest != e.block + e.fill) {
        e.next = static_cast<int>(rest - e.block);
        return line.append(reinterpret_cast<const char*>(e.block), static_cast<std::size_t>(e.next));
    }
    // Only a line that runs past the next block asks the system where the
    // file stands; where it cannot say, the line is what the first block held.
    const off_t here = ::lseek(e.handle, 0, SEEK_CUR);
    if (here < 0) return line;
    const off_t start = here - e.fill - static_cast<off_t>(line.size());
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

// ---- Byte access to a binary file ------------------------------------------

// Reads the window that begins at the position: as much of the file from there
// on as exists, at most kWindowLimit bytes. Past the end the window is empty.
// A window of the same length is overwritten in place, not zeroed first.
void fillWindow(Entry& e, std::int64_t position) {
    e.windowStart = position;
    struct stat status;
    if (::fstat(e.handle, &status) != 0 || position > status.st_size) {
        e.window.clear();
        return;
    }
    const std::int64_t wanted = std::min<std::int64_t>(kWindowLimit, status.st_size - (position - 1));
    e.window.resize(static_cast<std::size_t>(wanted));
    ssize_t n;
    do {
        n = ::pread(e.handle, e.window.data(), e.window.size(), static_cast<off_t>(position - 1));
    } while (n < 0 && errno == EINTR);
    e.window.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Copies the bytes of the file from a position of at least 1 on into
// out[0 .. count - 1], a window at a time: a position the window does not hold
// is read as the start of a new window. Bytes at or beyond the end of the
// file, and at positions past the largest 64-bit one, are 0.
void copyBytes(Entry& e, std::int64_t position, char* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count && position <= std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(done)) {
        const std::int64_t at = position + static_cast<std::int64_t>(done);
        std::int64_t offset = at - e.windowStart;
        if (offset < 0 || offset >= static_cast<std::int64_t>(e.window.size())) {
            fillWindow(e, at);
            offset = 0;
        }
        const std::size_t held = e.window.size() - static_cast<std::size_t>(offset);
        if (held == 0) break;
        const std::size_t n = std::min(held, count - done);
        std::memcpy(out + done, e.window.data() + offset, n);
        done += n;
    }
    std::memset(out + done, 0, count - done);
}

}  // namespace

FileTable::FileTable() = default;

FileTable::~FileTable() {
    while (!open_.empty()) closeFile(open_.begin()->first);
}

// ---- Opening ---------------------------------------------------------------

// A byte 0 would silently cut the name short, so it is refused like a
// wildcard. A name the system would refuse as too long is refused here, so
// that it can be checked before any file of a run is opened.
Text nameRefusal(const Text& name) {
    const bool invalid = name.empty() || name.find_first_of("*?") != Text::npos || name.find('\0') != Text::npos;
    if (invalid) return "invalid file name";
    if (tooLong(name)) return std::strerror(ENAMETOOLONG);
    return Text();
}

bool FileTable::openInput(const Text& name, int fileNumber) { return openFile(name, fileNumber, Kind::input); }
bool FileTable::openOutput(const Text& name, int fileNumber) { return openFile(name, fileNumber, Kind::output); }
bool FileTable::openBinary(const Text& name, int fileNumber) { return openFile(name, fileNumber, Kind::binary); }
bool FileTable::openOutputHeld(const Text& name, int fileNumber) {
    return openFile(name, fileNumber, Kind::output, false);
}

bool FileTable::emptyOutput(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::output);
    if (e == nullptr) {
        lastOpenError_ = "file number " + std::to_string(fileNumber) + " is not open for writing";
        return false;
    }
    if (::ftruncate(e->handle, 0) != 0) {
        lastOpenError_ = std::strerror(errno);
        return false;
    }
    e->held = false;
    return true;
}
const Text& FileTable::lastOpenError() const { return lastOpenError_; }

bool FileTable::holdsFile(int fileNumber, const Text& name) const {
    const auto found = open_.find(fileNumber);
    struct stat held, named;
    return found != open_.end() && ::fstat(found->second->handle, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool FileTable::openFile(const Text& name, int fileNumber, Kind kind, bool empty) {
    Text why = nameRefusal(name);
    if (why.empty() && fileNumber < 0) why = "invalid file number";
    if (why.empty() && open_.count(fileNumber) != 0) why = "file number " + std::to_string(fileNumber) + " is already open";
    bool created = false;
    const int handle = why.empty() ? openLocked(name, kind == Kind::output, empty, why, created) : -1;
    if (handle < 0) {
        lastOpenError_ = why;
        return false;
    }
    writeRefusals_.erase(fileNumber);
    auto entry = std::make_unique<Entry>(kind, handle);
    entry->held = kind == Kind::output && !empty;
    if (entry->held && created) entry->createdName = name;
    if (kind == Kind::input) refill(*entry);
    open_[fileNumber] = std::move(entry);
    return true;
}

bool FileTable::openInputOnce(const Text& name, int fileNumber) {
    return entryOf(fileNumber, Kind::input) != nullptr ? rewindInput(fileNumber) : openInput(name, fileNumber);
}

bool FileTable::rewindInput(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) {
        lastOpenError_ = "file number " + std::to_string(fileNumber) + " holds no input";
        return false;
    }
    if (::lseek(e->handle, 0, SEEK_SET) != 0) {
        lastOpenError_ = std::strerror(errno);
        return false;
    }
    *e = Entry(Kind::input, e->handle);  // every state of the reading as at the open
    refill(*e);
    return true;
}

FileTable::Entry* FileTable::entryOf(int fileNumber, Kind kind) const {
    const auto found = open_.find(fileNumber);
    if (found == open_.end() || found->second->kind != kind) return nullptr;
    return found->second.get();
}

// ---- Reading ---------------------------------------------------------------

Text FileTable::readLine(int fileNumber) {
    Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) return Text();
    if (e->next == e->fill && !refill(*e)) {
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
    Text field;
    const int terminator = collectField(*e, field);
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
    if (e == nullptr) return -1;
    const off_t here = ::lseek(e->handle, 0, SEEK_CUR);
    return here < 0 ? -1 : static_cast<std::int64_t>(here) - (e->fill - e->next);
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

// ---- Writing ---------------------------------------------------------------

void FileTable::writeText(int fileNumber, const Text& text) {
    const std::string_view piece(text);
    if (!text.empty()) writePieces(fileNumber, &piece, 1);
}

void FileTable::writeLineEnd(int fileNumber) {
    const std::string_view piece("\r\n");
    writePieces(fileNumber, &piece, 1);
}

void FileTable::writeLine(int fileNumber, std::string_view text) {
    const std::string_view pieces[2] = {text, "\r\n"};
    writePieces(fileNumber, pieces, 2);
}

// One gathered write, so that the file is complete up to the last finished
// write. A write the system takes only in part goes on with the rest, which
// then fails with the reason (a full disk, a file-size limit). What the
// system refuses is lost, and so is every later write to the file: written
// on after a gap (a full disk that was freed), it would look whole.
void FileTable::writePieces(int fileNumber, const std::string_view* pieces, std::size_t count) {
    Entry* e = entryOf(fileNumber, Kind::output);
    if (e == nullptr || e->refused) return;
    e->parts.resize(count);
    for (std::size_t k = 0; k < count; ++k) e->parts[k] = {const_cast<char*>(pieces[k].data()), pieces[k].size()};
    const GatheredOutcome outcome = writeGathered(e->handle, e->parts.data(), count, ::writev);
    e->written += outcome.taken;
    if (outcome.refused)
        refuseWrites(fileNumber, *e, outcome.error != 0 ? Text(std::strerror(outcome.error)) : "the system took no bytes");
}

// Remembers the first refusal of an output, and stops its writes.
void FileTable::refuseWrites(int fileNumber, Entry& entry, const Text& why) {
    if (entry.refused) return;
    entry.refused = true;
    writeRefusals_[fileNumber] = why;
}

Text FileTable::writeRefusal(int fileNumber) const {
    const auto found = writeRefusals_.find(fileNumber);
    return found == writeRefusals_.end() ? Text() : found->second;
}

// ---- Byte access, length, closing ------------------------------------------

// Every call that readByteAt does not serve from the hot window: a free
// number, a file of another kind, a position below 1 or outside the window, a
// probe of another length. The window this leaves in the entry becomes hot.
void FileTable::readBytesAt(int fileNumber, std::int64_t position, Text& probe) {
    Entry* e = entryOf(fileNumber, Kind::binary);
    if (e == nullptr || position < 1) return;
    copyBytes(*e, position, probe.data(), probe.size());
    hot_ = HotWindow{fileNumber, e->windowStart, e->window.size(), e->window.data()};
}

std::int64_t FileTable::fileLength(int fileNumber) {
    const auto found = open_.find(fileNumber);
    struct stat status;
    if (found == open_.end() || ::fstat(found->second->handle, &status) != 0) return 0;
    return status.st_size;
}

std::size_t FileTable::readInputAt(int fileNumber, std::int64_t offset, unsigned char* bytes, std::size_t count) {
    const Entry* e = entryOf(fileNumber, Kind::input);
    if (e == nullptr) return 0;
    for (;;) {
        const ssize_t n = ::pread(e->handle, bytes, count, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

void FileTable::closeFile(int fileNumber) {
    const auto found = open_.find(fileNumber);
    if (found == open_.end()) return;
    Entry& e = *found->second;
    // Cutting changes nothing for a file written from an empty start. A cut
    // or a close that fails (a full disk may show only there) counts as a
    // refused write; the file is released all the same.
    const bool output = e.kind == Kind::output;
    if (output && e.held && !e.createdName.empty()) ::unlink(e.createdName.c_str());
    if (output && !e.held && ::ftruncate(e.handle, static_cast<off_t>(e.written)) != 0)
        refuseWrites(fileNumber, e, std::strerror(errno));
    if (::close(e.handle) != 0 && output) refuseWrites(fileNumber, e, std::strerror(errno));
    open_.erase(found);
    hot_ = HotWindow();  // it may point into the entry just removed
}
