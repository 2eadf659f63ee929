#pragma once
// What the process may use for threads: the CPUs it may run on.

// The CPUs of the process's affinity mask (taskset, a batch job's cpuset);
// at least 1.
int usableCpus();
