/*
 * Checks that a buffer of pending lines hands out its bytes as pieces that join to the exact text,
 * each line ended by CR LF. Every case fills the buffer from a list of lines, then compares the
 * pieces, the total size and each line read back by index with a string built alongside.
 */
#include "textlayer/pendinglines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string joined(const std::vector<std::string_view>& pieces) {
    std::string bytes;
    for (std::string_view piece : pieces) bytes += piece;
    return bytes;
}

TEST(PendingLines, LinesLieInOneBufferAndASharedLineIsAPieceOfItsOwn) {
    const SharedText title = std::make_shared<const Text>("A title held once");
    struct Case {
        const char* what;
        std::vector<const char*> lines;  // null: the shared title
        std::size_t expectPieces;
    };
    // A shared line counts for two pieces, its text and its line end, and a run of other lines for
    // one: "a", title, "b" gives "a\r\n", the title, "\r\n" and "b\r\n", so 4.
    const Case cases[] = {
        {"no lines", {}, 0},
        {"lines only", {"one", "", "three"}, 1},
        {"the title alone", {nullptr}, 2},
        {"title first", {nullptr, "a", "b"}, 3},
        {"title between lines", {"a", nullptr, "b"}, 4},
        {"two titles running on", {nullptr, nullptr, "z"}, 5},
    };
    for (const Case& c : cases) {
        PendingLines lines;
        // Both kinds of line go in before the clear, so anything it left behind would show in the
        // counts and bytes below.
        lines.line("left over");
        lines.sharedLine(title);
        lines.clear();
        std::string whole;
        for (const char* line : c.lines) {
            if (line == nullptr) {
                lines.sharedLine(title);
            } else {
                lines.line(line);
            }
            whole += (line == nullptr ? *title : std::string(line)) + "\r\n";
        }
        std::vector<std::string_view> pieces;
        lines.appendPieces(pieces);
        EXPECT_EQ(joined(pieces), whole) << c.what;
        EXPECT_EQ(pieces.size(), c.expectPieces) << c.what;
        EXPECT_EQ(lines.size(), whole.size()) << c.what;
        ASSERT_EQ(lines.count(), c.lines.size()) << c.what;
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(lines[k], c.lines[k] == nullptr ? *title : std::string(c.lines[k])) << c.what << " line " << k;
            if (c.lines[k] == nullptr) {
                // Equal text is not enough here: the same address proves that the line still
                // points into the shared title.
                EXPECT_EQ(lines[k].data(), title->data()) << c.what << ": the title was copied";
            }
        }
        for (std::string_view piece : pieces) EXPECT_FALSE(piece.empty()) << c.what;
    }
}

}  // namespace
