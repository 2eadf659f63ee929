#include "textlayer/gatheredwrite.h"

#include <cerrno>
#include <climits>
#include <limits>

namespace {

// How many of the parts, from the first on, one call may take: at most
// IOV_MAX of them, and no more bytes than a call's count can tell (at least
// one part all the same, which the system then refuses on its own).
std::size_t callLength(const iovec* parts, std::size_t count) {
    constexpr std::size_t kMostBytes = static_cast<std::size_t>(std::numeric_limits<ssize_t>::max());
    std::size_t bytes = parts[0].iov_len;
    std::size_t n = 1;
    while (n < count && n < static_cast<std::size_t>(IOV_MAX) && parts[n].iov_len <= kMostBytes - bytes)
        bytes += parts[n++].iov_len;
    return n;
}

}  // namespace

GatheredOutcome writeGathered(int handle, iovec* parts, std::size_t count, const WritevCall& call) {
    GatheredOutcome outcome;
    std::size_t first = 0;
    while (first < count && parts[first].iov_len == 0) ++first;
    while (first < count) {
        const ssize_t n = call(handle, parts + first, static_cast<int>(callLength(parts + first, count - first)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            outcome.refused = true;
            outcome.error = n < 0 ? errno : 0;
            return outcome;
        }
        outcome.taken += n;
        // Passes over what was taken: whole parts (and empty ones after
        // them), then the taken start of the next.
        std::size_t left = static_cast<std::size_t>(n);
        while (first < count && left >= parts[first].iov_len) left -= parts[first++].iov_len;
        if (left > 0) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    return outcome;
}
