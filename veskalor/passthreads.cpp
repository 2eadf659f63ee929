#include "veskalor/passthreads.h"

#include <algorithm>
#include <new>
#include <string>

#include "runtime/threadroom.h"

namespace {

// What a worker takes beside its stack: its share of oneTBB's own data and
// of the items in flight.
constexpr std::int64_t kWorkerExtraBytes = std::int64_t{1} << 20;
constexpr std::int64_t kWorkerBytes = static_cast<std::int64_t>(kWorkerStackBytes) + kWorkerExtraBytes;

// What a malloc arena made for a thread maps while it is made: 128 MB, of
// which it keeps the 64 MB that are aligned to their size.
constexpr std::int64_t kArenaBytes = std::int64_t{128} << 20;

}  // namespace

int passThreads(int requested, std::int64_t reserveBytes) {
    const int asked = requested > 0 ? requested : usableCpus();
    const std::int64_t left = addressSpaceLeft();
    if (left < 0) return asked;
    // The workers' stacks first; what they leave makes arenas for threads
    // beside the one the process has, and the threads beyond share them.
    const std::int64_t room = std::max<std::int64_t>(0, left - reserveBytes);
    const int threads = static_cast<int>(std::min<std::int64_t>(asked, room / kWorkerBytes + 1));
    const std::int64_t arenas = (room - (threads - 1) * kWorkerBytes) / kArenaBytes + 1;
    keepMallocArenas(static_cast<int>(std::min<std::int64_t>(threads, arenas)));
    return threads;
}

Text threadsText(int threads) { return std::to_string(threads) + (threads == 1 ? " thread" : " threads"); }

PassWorkers::PassWorkers(int threads)
    : scheduler_(oneapi::tbb::attach{}),
      parallelism_(oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads)),
      stack_(oneapi::tbb::global_control::thread_stack_size, kWorkerStackBytes) {}

PassWorkers::~PassWorkers() { oneapi::tbb::finalize(scheduler_, std::nothrow); }
