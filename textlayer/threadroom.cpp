/*
 * Counts the CPUs in the affinity mask, or else those the hardware reports.
 */
#include "textlayer/threadroom.h"

#include <sched.h>

#include <thread>

int usableCpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0 && CPU_COUNT(&mask) > 0) return CPU_COUNT(&mask);
    const unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count is unknown.
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}
