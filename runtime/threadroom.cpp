#include "runtime/threadroom.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

// The address space the process has mapped, from the first field of
// /proc/self/statm (in pages); -1 when it cannot be read.
std::int64_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = -1;
    if (!(statm >> pages)) return -1;
    return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

int usableCpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) > 0) return CPU_COUNT(&mask);
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

std::int64_t addressSpaceLeft() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    const std::int64_t mapped = mappedBytes();
    const auto allowed = static_cast<std::int64_t>(limit.rlim_cur);
    // Space that cannot be measured counts as taken: no room for threads.
    if (mapped < 0 || mapped >= allowed) return 0;
    return allowed - mapped;
}

void keepMallocArenas(int arenas) { ::mallopt(M_ARENA_MAX, arenas); }
