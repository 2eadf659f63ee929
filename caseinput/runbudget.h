#pragma once
// An optional limit on the work of one run, set only by the fuzz harness.
// A run whose budget is spent begins no further case or set, exactly as when
// its input has ended, then finishes its output as usual.
//
// The iteration limit bounds the solver's work whatever the sets cost: the
// solver's iterations of the sets already solved are counted, and a set
// begins only while the count is below the limit. Sets are then solved one
// after another, each before the next is read, so a run stops at the same
// place whatever the number of threads.
struct RunBudget {
    long long maxCases = -1;       // -1: no limit
    long long maxSets = -1;        // -1: no limit (sets of all cases together)
    bool spent = false;            // set by the run when the budget stopped it
    long long maxIterations = -1;  // -1: no limit (solver iterations of the whole run)
    long long iterations = 0;      // solver iterations of the sets solved so far
};
