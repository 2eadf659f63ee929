#pragma once
// The echo pass on the run's threads. The reading stays in file order on
// one thread, as fast as the reader goes; the formatting of the echo lines,
// most of the pass's work, is spread over the threads: the reader hands on
// what each item showed, some hundred lines' worth at a time, the workers
// format them, and one stage in file order writes each token's lines to
// every report in one call. The reports so get the bytes of the sequential
// echo, in calls of another size, and the case record ends as the reading
// left it, the state the analysis pass starts from.
#include <vector>

#include "caseinput/casepass.h"
#include "report/reportfile.h"

// Echo lines a token holds at most; its sets' lines are a few dozen bytes.
constexpr int kEchoBatchLines = 256;
// Tokens in flight per thread.
constexpr int kEchoBatchesPerThread = 2;

// Runs the echo pass from the reader's present position (the start of the
// file) on the given number of threads (at least 1); as readCases with an
// EchoWriter, less the gathering into calls, and without the end-of-input
// lines.
PassEnd runEchoPass(CaseReader& reader, PassGate& gate, const std::vector<ReportFile*>& reports, int threads);
