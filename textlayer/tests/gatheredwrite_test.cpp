/*
 * Checks that a gathered write delivers its parts in order, whatever share of them each system
 * call accepts. The write is given a callable in place of the system call, and that callable
 * forwards to a fake which appends accepted bytes to a string. The tests then compare this string
 * with the expected text and the returned outcome with the fake's setup. One test varies how calls
 * fall short or fail, the other passes more parts than a single call may carry.
 */
#include "textlayer/gatheredwrite.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A stand-in for the system's writev: it takes at most `most` bytes a call,
// is interrupted once on its first call when asked, and refuses (with the
// error, or by taking no bytes when the error is 0) once `refuseAt` bytes
// have been taken.
struct Behaviour {
    std::size_t most = SIZE_MAX;
    bool interruptFirst = false;
    std::size_t refuseAt = SIZE_MAX;
    int error = 0;
};

struct FakeSystem {
    explicit FakeSystem(const Behaviour& b = {}) : behaviour(b) {}
    Behaviour behaviour;
    std::string taken;
    int calls = 0;
    int mostParts = 0;
    bool refused = false;
    int callsAfterRefusal = 0;

    ssize_t writev(const iovec* parts, int count) {
        ++calls;
        if (refused) ++callsAfterRefusal;
        mostParts = std::max(mostParts, count);
        const auto& [most, interruptFirst, refuseAt, error] = behaviour;
        if (interruptFirst && calls == 1) {
            errno = EINTR;
            return -1;
        }
        // Checked before any byte is taken, so the call that reaches the limit still succeeds and
        // the next one refuses. With `most` 5 and `refuseAt` 13 the calls take 5, 5 and 3 bytes,
        // and the fourth fails.
        if (taken.size() >= refuseAt) {
            refused = true;
            errno = error;
            return error == 0 ? 0 : -1;
        }
        // The subtraction can't wrap, because a total at or past `refuseAt` has already returned
        // above.
        const std::size_t room = std::min(most, refuseAt - taken.size());
        std::size_t n = 0;
        for (int k = 0; k < count && n < room; ++k) {
            const std::size_t part = std::min(parts[k].iov_len, room - n);
            taken.append(static_cast<const char*>(parts[k].iov_base), part);
            n += part;
        }
        return static_cast<ssize_t>(n);
    }
};

// The parts point into the strings' own storage, so `pieces` must outlive them and stay unchanged;
// even growing the vector could move short strings.
std::vector<iovec> partsOf(std::vector<std::string>& pieces) {
    std::vector<iovec> parts;
    for (std::string& piece : pieces) parts.push_back({piece.data(), piece.size()});
    return parts;
}

struct Case {
    const char* what;
    Behaviour behaviour;
    std::size_t expectTaken;  // of the 18 bytes below
    bool expectRefused;
    int expectError;
};

TEST(GatheredWrite, ShortCallsGoOnWithTheRestAndARefusalStopsTheWrite) {
    const std::string whole = "First line\r\n\r\nend.";
    const Case cases[] = {
        {"all at once", {}, 18, false, 0},
        {"three bytes a call", {3}, 18, false, 0},
        {"one byte a call", {1}, 18, false, 0},
        {"interrupted, then all", {SIZE_MAX, true}, 18, false, 0},
        {"refused with an error part-way", {5, false, 13, EIO}, 13, true, EIO},
        {"refused in a part's middle", {SIZE_MAX, false, 4, ENOSPC}, 4, true, ENOSPC},
        {"no bytes taken part-way", {SIZE_MAX, false, 12, 0}, 12, true, 0},
        {"refused at once", {SIZE_MAX, false, 0, EFBIG}, 0, true, EFBIG},
    };
    for (const Case& c : cases) {
        // The pieces add up to 10 + 2 + 0 + 2 + 4 = 18 bytes. The empty one checks that a part of
        // length zero neither stalls the write nor passes for a refusal.
        std::vector<std::string> pieces = {"First line", "\r\n", "", "\r\n", "end."};
        std::vector<iovec> parts = partsOf(pieces);
        FakeSystem system(c.behaviour);
        const GatheredOutcome outcome = writeGathered(
            7, parts.data(), parts.size(), [&](int handle, const iovec* p, int n) {
                EXPECT_EQ(handle, 7);
                return system.writev(p, n);
            });
        EXPECT_EQ(system.taken, whole.substr(0, c.expectTaken)) << c.what;
        EXPECT_EQ(outcome.taken, static_cast<std::int64_t>(c.expectTaken)) << c.what;
        EXPECT_EQ(outcome.refused, c.expectRefused) << c.what;
        EXPECT_EQ(outcome.error, c.expectError) << c.what;
        EXPECT_EQ(system.callsAfterRefusal, 0) << c.what << ": a call after the refusal";
    }
}

TEST(GatheredWrite, MorePartsThanOneCallTakesGoInSeveralCalls) {
    std::vector<std::string> pieces;
    std::string whole;
    // Two full calls and a remainder of 5 parts, hence the three calls expected below.
    for (int k = 0; k < 2 * IOV_MAX + 5; ++k) {
        pieces.push_back(std::to_string(k) + "\r\n");
        whole += pieces.back();
    }
    std::vector<iovec> parts = partsOf(pieces);
    FakeSystem system;
    const GatheredOutcome outcome =
        writeGathered(3, parts.data(), parts.size(), [&](int, const iovec* p, int n) { return system.writev(p, n); });
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(system.taken, whole);
    EXPECT_EQ(system.calls, 3);
    EXPECT_EQ(system.mostParts, IOV_MAX);
}

}  // namespace
