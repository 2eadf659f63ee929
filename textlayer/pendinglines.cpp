/*
 * Lays the pending lines out as views into the buffer and the shared texts, so the pieces hold
 * only until lines are added or cleared.
 */
#include "textlayer/pendinglines.h"

namespace {

void appendPiece(std::vector<std::string_view>& pieces, std::string_view piece) {
    if (!piece.empty()) pieces.push_back(piece);
}

}  // namespace

void PendingLines::appendPieces(std::vector<std::string_view>& pieces) const {
    const std::string_view bytes(bytes_);
    std::size_t runStart = 0;
    // Plain lines after the last shared one have no slot in shared_; the final run takes them.
    for (std::size_t k = 0; k < shared_.size(); ++k) {
        if (!shared_[k]) continue;
        const std::size_t at = ends_[k];  // a shared line takes no bytes: it stands where it ends
        // Lines "a", shared "T", "b" have ends_ 3, 3, 6: run 0 to 3, then T, then the rest from 3.
        appendPiece(pieces, bytes.substr(runStart, at - runStart));
        appendPiece(pieces, *shared_[k]);
        pieces.push_back(kLineEnd);
        runStart = at;
    }
    appendPiece(pieces, bytes.substr(runStart));
}
