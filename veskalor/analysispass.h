#pragma once
// The analysis pass as a pipeline of five stages. The input stage is the
// case file's only reader: it takes the items of the pass in file order into
// the case record (whose carry-over from case to case is the reader's
// business) and hands each on as a PassItem. On the worker threads each set
// is solved and its lines are formatted on a copy of the record of its own;
// every set is solved from scratch, so the sets of a file may be solved in
// any order. The one exception is a set that reads what the set before it
// left in the record (LastSolvedSet: a set of no variables): the workers
// pass it by, and a stage in file order after them solves it from the
// values the last solved set left, which that stage keeps. The two output
// stages are the only ones that write: the report's takes the items in file
// order, each as soon as it and every item before it are done, and writes
// their report lines; the outputs' stage after it does the same for every
// further output, so that the report and the other outputs are written at
// the same time, one item apart at most. Each file on disk is so at every
// moment a byte prefix of its whole form, and each is the same bytes
// whatever the number of threads.
//
// At most a bounded number of items are in flight (kItemsPerThread per
// thread), so memory does not grow with the file, and one slow set (a DESIGN
// search that runs every trial) does not leave the other threads idle. The
// items, with their records and line buffers, are made by the input stage
// and given back to it once written, so that a long pass neither allocates
// nor frees memory per set. A run whose budget limits the solver's
// iterations has one item in flight: each set is solved and counted before
// the gate is asked for the next.
#include <vector>

#include "caseinput/casepass.h"
#include "report/passitem.h"
#include "report/reportfile.h"

// Items in flight per thread; enough that at least 8 of them are sets even
// in a file of cases with a single set each.
constexpr int kItemsPerThread = 32;

// Runs the analysis pass from the reader's present position on the given
// number of threads (at least 1). Only the output stages write through the
// report and the outputs; the file table's bookkeeping of the report (bytes
// written, refused writes) is read once the pass has returned.
PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads);
