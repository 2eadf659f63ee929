/*
 * Turns the gathered lines and any buffers passed in into views of their bytes, and hands these to
 * the FileTable in one call.
 */
#include "textlayer/lineoutput.h"

#include "textlayer/filetable.h"

void LineOutput::write(const PendingLines& lines) {
    const PendingLines* one = &lines;
    writeBuffers(&one, 1);
}

void LineOutput::write(const std::vector<const PendingLines*>& lines) { writeBuffers(lines.data(), lines.size()); }

void LineOutput::writeBuffers(const PendingLines* const* lines, std::size_t count) {
    pieces_.clear();
    // Lines gathered earlier go first, or the file would lose their order.
    gathered_.appendPieces(pieces_);
    for (std::size_t k = 0; k < count; ++k) lines[k]->appendPieces(pieces_);
    writePieces();
}

void LineOutput::line(std::string_view text) {
    gathered_.line(text);
    // Checked after adding, so no line is split: 65000 bytes held and 1000 more go out together as
    // 66000.
    if (gathered_.size() >= kGatherBytes) flush();
}

void LineOutput::sharedLine(const SharedText& text) {
    gathered_.sharedLine(text);
    if (gathered_.size() >= kGatherBytes) flush();
}

void LineOutput::flush() {
    pieces_.clear();
    gathered_.appendPieces(pieces_);
    writePieces();
}

// The gathering is let go of only once written: the pieces point into it.
void LineOutput::writePieces() {
    if (!pieces_.empty()) files_.writePieces(fileNumber_, pieces_.data(), pieces_.size());
    // Emptied even after a refused write, whose reason FileTable::writeRefusal keeps.
    gathered_.clear();
}
