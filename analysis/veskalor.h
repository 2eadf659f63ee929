#pragma once
#include "runbudget.h"
#include "textops.h"

// The solver's shortcuts: each skips work whose outcome is already known, and
// the program runs with both on. Tests run whole reports with them off to show
// that they change no byte.
struct SolverShortcuts {
    bool skipRepeatedStates = true;
    bool skipClampedTails = true;
};

// One whole run of veskalor on its command text; returns the exit status.
int runVeskalor(const Text& commandText, RunBudget* budget = nullptr, const SolverShortcuts& shortcuts = {});
