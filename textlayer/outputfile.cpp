#include "textlayer/filetable.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "textlayer/fileentry.h"
#include "textlayer/gatheredwrite.h"

// Writing an output file: emptying one opened held, each write in one call,
// and nothing more once the system has refused one.

using Entry = FileTable::Entry;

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

void FileTable::writeText(int fileNumber, const Text& text) {
    const std::string_view piece(text);
    if (!text.empty()) writePieces(fileNumber, &piece, 1);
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
