#pragma once
// One gathered write of several parts to a file handle: as few writev calls
// as the system allows (more than one only when the parts outnumber IOV_MAX
// or their bytes exceed what one call may take), and a call the system takes
// only in part goes on with the rest. An error other than an interruption,
// or a call that takes no bytes, is a refusal: the write stops there.
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <functional>

struct GatheredOutcome {
    std::int64_t taken = 0;  // the bytes the system took
    bool refused = false;
    int error = 0;  // the errno of a refusal; 0 when a call took no bytes
};

// The system's writev, or a stand-in of the same shape.
using WritevCall = std::function<ssize_t(int handle, const iovec* parts, int count)>;

// Writes the count parts in order. The parts are used up as they are
// taken: their starts and lengths are changed.
GatheredOutcome writeGathered(int handle, iovec* parts, std::size_t count, const WritevCall& call);
