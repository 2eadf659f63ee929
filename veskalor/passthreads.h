#pragma once
// The threads of the analysis pass. oneTBB cannot report a thread it failed
// to start (it ends the program instead), so the pass asks only for threads
// that fit: each worker's stack is reserved whole in the address space, and
// under the process's address-space limit only as many workers start as the
// space left holds once the pass's own data has room.
#include <oneapi/tbb/global_control.h>

#include <cstddef>
#include <cstdint>

#include "textlayer/textops.h"

// The stack of each worker: reserved whole, so a small one leaves room for
// more workers under a limit; a set's solve needs a small part of it.
constexpr std::size_t kWorkerStackBytes = std::size_t{2} << 20;

// The threads a run asks for (0: every CPU the process may use), reduced to
// those that fit in the address space left under the process's limit once
// reserveBytes are kept for the pass's data; at least 1, the calling thread,
// which starts no worker. Under a limit the threads make only the malloc
// arenas that fit in the space the workers leave, and share them.
int passThreads(int requested, std::int64_t reserveBytes);

// "1 thread", "2 threads", as the messages count them.
Text threadsText(int threads);

// While it lives, oneTBB starts at most threads - 1 workers, each on a stack
// of kWorkerStackBytes; once it is gone, every worker has ended, so that none
// is left running while the program is taken down after its last run.
class PassWorkers {
public:
    explicit PassWorkers(int threads);
    ~PassWorkers();
    PassWorkers(const PassWorkers&) = delete;
    PassWorkers& operator=(const PassWorkers&) = delete;

private:
    oneapi::tbb::task_scheduler_handle scheduler_;
    oneapi::tbb::global_control parallelism_;
    oneapi::tbb::global_control stack_;
};
