#pragma once
#include <vector>

#include "calibration/request.h"
#include "caseinput/runbudget.h"
#include "runtime/startup.h"
#include "textlayer/textops.h"

// The solver's shortcuts: each skips work whose outcome is already known, and
// the program runs with both on. Tests run whole reports with them off to show
// that they change no byte.
struct SolverShortcuts {
    bool skipRepeatedStates = true;
    bool skipClampedTails = true;
};

// What the command line's options ask of a run beside the report.
struct RunOptions {
    int threads = 0;             // worker threads; 0 means every hardware thread
    bool csv = false;            // the per-set and per-variable CSV files
    bool exact = false;          // the report with the exact FORM solve's values
    bool summary = false;        // the summary page with charts
    bool summaryByRatio = false; // ANALYSIS charts against Xn(2)/Xn(1) instead of the set number
    // The partial-factor calibration: the factors it frees (none: no
    // calibration), its objective and the weights file.
    calibration::CalibrationRequest calibration{};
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
