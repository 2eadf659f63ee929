#pragma once
// The analysis pass as a pipeline of three stages, which hand on tokens of
// several items. The input stage is the case file's only reader: it takes
// the items of the pass in file order into the case record (whose carry-over
// from case to case is the reader's business), each as a PassItem, and
// hands them on a token at a time. On the worker threads the sets of a token
// are solved one after the other and their lines are formatted, each set on
// a copy of the record of its own; every set is solved from scratch, so the
// sets of a file may be solved in any order. The one exception is a set that
// reads what the set before it left in the record (LastSolvedSet: a set of
// no variables): the workers pass it by, and the stage in file order after
// them solves it from the values the last solved set left, which that stage
// keeps. That stage is the only one that writes: it takes the tokens in file
// order, each as soon as it and every token before it are done, writes the
// report lines of all the token's items in one call, then every further
// output's lines of them. Each file on disk is so at every moment a byte
// prefix of its whole form, and each is the same bytes whatever the number
// of threads.
//
// A token holds the sets read one after the other up to a number fixed for
// the pass, with the titles, headers and case ends around them, so that the
// serial stages and the handover between threads are paid once per token,
// while no finished line waits in a token behind a set not yet solved. At
// most kSetsPerThread sets per thread are in flight, in tokens, so memory
// does not grow with the file, and one slow set (a DESIGN search that runs
// every trial) does not leave the other threads idle. A DESIGN set takes a
// thousand times as long as an ANALYSIS set, and a slow one a hundred times
// as long again: a pass over a file that holds any DESIGN set hands each set
// on in a token of its own, so that many tokens are in flight; a pass over
// ANALYSIS sets alone takes kBatchSets in each. The items and tokens, with
// their records and line buffers, are made by the input stage and given back
// to it once written, so that a long pass neither allocates nor frees memory
// per set. A run whose budget limits the solver's iterations has one token
// of one set in flight: each set is solved and counted before the gate is
// asked for the next.
#include <vector>

#include "caseinput/casepass.h"
#include "report/passitem.h"
#include "report/reportfile.h"

// Sets in flight per thread; enough that one slow DESIGN set leaves the
// other threads work for a while.
constexpr int kSetsPerThread = 32;
// The sets a token holds in a pass over ANALYSIS sets alone.
constexpr int kBatchSets = 10;
// The items a token holds at most, sets, titles, headers and case ends.
constexpr std::size_t kBatchItems = 32;

// A token of the pass: items in file order, handed from stage to stage
// together.
struct PassBatch {
    std::vector<PassItem*> items;
};

// Runs the analysis pass from the reader's present position on the given
// number of threads (at least 1); designSets says whether the file holds any
// DESIGN set (as the echo pass found). Only the in-order stage writes through
// the report and the outputs; the file table's bookkeeping of the report (bytes
// written, refused writes) is read once the pass has returned.
PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads, bool designSets);
