#include "textlayer/filetable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <climits>
#include <memory>
#include <string>

#include "textlayer/fileentry.h"

// The table itself: opening a file of any kind for exclusive use, finding the
// entry of a number, and closing. Reading an input, writing an output and
// reading at positions each have a source of their own.

namespace {

const char kInUse[] = "file is in use by another process";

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

}  // namespace

FileTable::FileTable() = default;

FileTable::~FileTable() {
    while (!open_.empty()) closeFile(open_.begin()->first);
}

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
    if (kind == Kind::input) readNextBlock(*entry);
    open_[fileNumber] = std::move(entry);
    return true;
}

bool FileTable::openInputOnce(const Text& name, int fileNumber) {
    return entryOf(fileNumber, Kind::input) != nullptr ? rewindInput(fileNumber) : openInput(name, fileNumber);
}

FileTable::Entry* FileTable::entryOf(int fileNumber, Kind kind) const {
    const auto found = open_.find(fileNumber);
    if (found == open_.end() || found->second->kind != kind) return nullptr;
    return found->second.get();
}

std::int64_t FileTable::fileLength(int fileNumber) {
    const auto found = open_.find(fileNumber);
    struct stat status;
    if (found == open_.end() || ::fstat(found->second->handle, &status) != 0) return 0;
    return status.st_size;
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

