#pragma once
// An optional limit on the work of one run, set only by the fuzz harness.
// A run whose budget is spent begins no further case or set, exactly as when
// its input has ended, then finishes its output as usual.
struct RunBudget {
    long long maxCases = -1;  // -1: no limit
    long long maxSets = -1;   // -1: no limit (sets of all cases together)
    bool spent = false;       // set by the run when the budget stopped it
};
