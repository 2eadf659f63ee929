#pragma once
// veskalor's own options: what they ask of a run beside the report, and
// their parsing on the command line.
#include "calibration/request.h"
#include "textlayer/textops.h"

namespace CLI {
class App;
}

// What the command line's options ask of a run beside the report.
struct RunOptions {
    int threads = 0;             // worker threads; 0 means every hardware thread
    bool csv = false;            // the per-set and per-variable CSV files
    bool exact = false;          // the report with the exact FORM solve's values
    bool summary = false;        // the summary page with charts
    bool pf = false;             // SORM and the integrated failure probability in the CSV file and the summary
    bool summaryByRatio = false; // ANALYSIS charts against Xn(2)/Xn(1) instead of the set number
    // The partial-factor calibration: the factors it frees (none: no
    // calibration), its objective and the weights file.
    calibration::CalibrationRequest calibration{};
    bool objectiveGiven = false;  // --objective given: it takes the place of a study file's
    bool indexGiven = false;      // --index given (form too): it takes the place of a study file's
    // Every file argument is a study file (one ending in .toml is one anyway).
    bool study = false;
};

// Adds --threads N, --csv, --exact, --summary, --pf, --x set|ratio and the
// calibration's --calibrate NAME[=LO:HI] (repeatable), --objective sym|asym
// and --weights FILE to the parser; parsing leaves what they ask in options,
// --threads at most the CPUs the process may use (with one warning when it
// asked for more).
void addRunOptions(CLI::App& app, RunOptions& options);
