#pragma once
#include <vector>

#include "caseinput/runbudget.h"
#include "runtime/startup.h"
#include "textlayer/textops.h"
#include "veskalor/runoptions.h"

// The solver's shortcuts: each skips work whose outcome is already known, and
// the program runs with both on. Tests run whole reports with them off to show
// that they change no byte.
struct SolverShortcuts {
    bool skipRepeatedStates = true;
    bool skipClampedTails = true;
};

// One whole run of veskalor on its command text; returns the exit status.
int runVeskalor(const Text& commandText, RunBudget* budget = nullptr, const SolverShortcuts& shortcuts = {},
                const RunOptions& options = {});

// veskalor's whole command line: options, then a run per case file (the
// calibration's refusals checked before the first); the exit status.
int runVeskalorCommandLine(int argc, char** argv);

// Every output that a run on the case file writes with the options, in the
// order the run opens them: the rows of the output table (outputtable.h)
// that the options ask for, the report first. The command line checks them against the other runs' files, so an
// output listed here is checked too.
std::vector<RunFile> runOutputs(const Text& caseFileName, const RunOptions& options);

// The names of runOutputs.
std::vector<Text> runOutputNames(const Text& caseFileName, const RunOptions& options);
