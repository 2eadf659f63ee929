#pragma once
// veskalor's own options on the command line.
#include <CLI/CLI.hpp>

#include "veskalor/veskalor.h"

// Adds --threads N, --csv, --exact, --summary, --x set|ratio and the
// calibration's --calibrate NAME[=LO:HI] (repeatable), --objective sym|asym
// and --weights FILE to the parser; parsing leaves what they ask in options,
// --threads at most the CPUs the process may use (with one warning when it
// asked for more).
void addRunOptions(CLI::App& app, RunOptions& options);
