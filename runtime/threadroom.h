#pragma once
// What the process may use for threads: the CPUs it may run on and the
// address space it may still map. Under an address-space limit (ulimit -v,
// a batch system's memory limit) every thread's stack counts against it,
// and so does every malloc arena (64 MB of reserved address space each,
// one per thread by default).
#include <cstdint>

// The CPUs of the process's affinity mask (taskset, a batch job's cpuset);
// at least 1.
int usableCpus();

// The bytes of address space the process may still map under its soft
// RLIMIT_AS, the space already mapped taken off; -1 when it has no limit.
std::int64_t addressSpaceLeft();

// From here on malloc makes at most that many arenas, the process's first
// included; threads beyond them share the arenas there are, so that their
// first allocations reserve no address space of their own.
void keepMallocArenas(int arenas);
