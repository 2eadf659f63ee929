/*
 * Fits the number of threads to the address space left, and holds oneTBB to a given number and
 * stack size while a PassWorkers lives.
 */
#include "analysis/passthreads.h"

#include <algorithm>
#include <new>
#include <string>

#include "textlayer/threadroom.h"

namespace {

// What a worker takes beside its stack: its share of oneTBB's own data and
// of the items in flight.
constexpr std::int64_t kWorkerExtraBytes = std::int64_t{1} << 20;

}  // namespace

int passThreads(int requested, std::int64_t reserveBytes) {
    const int threads = requested > 0 ? requested : usableCpus();
    const std::int64_t left = addressSpaceLeft();
    // A negative value means no reduction: the number stands as asked.
    if (left < 0) return threads;
    shareOneMallocArena();
    const std::int64_t perWorker = static_cast<std::int64_t>(kWorkerStackBytes) + kWorkerExtraBytes;
    const std::int64_t workers = std::max<std::int64_t>(0, (left - reserveBytes) / perWorker);
    // With room for 3.5 workers beyond the reserve, 3 workers and the calling thread make 4; with
    // less than the reserve left, the result is still 1.
    return static_cast<int>(std::min<std::int64_t>(threads, workers + 1));
}

Text threadsText(int threads) { return std::to_string(threads) + (threads == 1 ? " thread" : " threads"); }

PassWorkers::PassWorkers(int threads)
    : scheduler_(oneapi::tbb::attach{}),
      parallelism_(oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads)),
      stack_(oneapi::tbb::global_control::thread_stack_size, kWorkerStackBytes) {}

// With std::nothrow a failed finalize is returned, not thrown out of the destructor.
PassWorkers::~PassWorkers() { oneapi::tbb::finalize(scheduler_, std::nothrow); }
