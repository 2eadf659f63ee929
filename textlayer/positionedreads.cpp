#include "textlayer/filetable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "textlayer/fileentry.h"

// Reads at positions of their own: the bytes of a binary file through a
// window, and bytes of an input without moving where its lines are read from.

namespace {

constexpr std::int64_t kWindowLimit = 65536;  // bytes of a binary file held at a time

using Entry = FileTable::Entry;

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

// Every call that readByteAt does not serve from the hot window: a free
// number, a file of another kind, a position below 1 or outside the window, a
// probe of another length. The window this leaves in the entry becomes hot.
void FileTable::readBytesAt(int fileNumber, std::int64_t position, Text& probe) {
    Entry* e = entryOf(fileNumber, Kind::binary);
    if (e == nullptr || position < 1) return;
    copyBytes(*e, position, probe.data(), probe.size());
    hot_ = HotWindow{fileNumber, e->windowStart, e->window.size(), e->window.data()};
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
