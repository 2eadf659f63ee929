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
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "caseinput/casepass.h"
#include "analysis/reportfile.h"
#include "analysis/setresult.h"
#include "caseinput/casedata.h"

// One item of the analysis pass. Items are used again once written: what an
// item holds is read by its kind.
struct PassItem {
    enum class Kind { title, caseHeader, set, caseEnd };
    Kind kind = Kind::set;
    // set: solved after the workers, in file order, from what the last
    // solved set left (leansOnLastSet).
    bool leansOnLastSet = false;
    // caseHeader: a copy of the case record once the case's variable lines
    // are read. set: the worker's copy of the record, without the title and
    // the fields of the last split line; once the item has left the worker,
    // solved and as the report shows it (in DESIGN mode nominal(1) is the
    // design value; the cdf, pdf and model rows are those of the final
    // checking point). Never null; of no meaning for titles and case ends.
    std::unique_ptr<CaseData> record;
    // set, from the reader to the worker, which makes the record from them:
    // the case's record once its variable lines were read, and the set's
    // nominal values.
    std::shared_ptr<const CaseData> caseRecord;
    std::vector<Single> setNominal;
    // set: phiC as the set's lines show it, NaN where they show none.
    float phiC = NAN;
    // set, once the item has left the worker, when some output reads it: the
    // set's results with the exact FORM check, found on the worker.
    std::optional<SetResult> result;
    // The item's lines for each output: [0] the report's, then one buffer for
    // each further output, in the order the outputs were given.
    std::vector<ReportLines> lines;
};

// A further output of the analysis pass beside the report: a file of values,
// a page that gathers the sets' results.
class PassOutput {
public:
    virtual ~PassOutput() = default;
    // Whether this output reads the sets' results (PassItem::result).
    virtual bool readsSetResults() const { return false; }
    // On a worker thread, after the item's report lines: this output's lines
    // of the item. Items are formatted at the same time on several threads,
    // so this may read only the item and what stays unchanged during the pass.
    virtual void format(const PassItem& /*item*/, ReportLines& /*lines*/) {}
    // On the outputs' stage, in file order and one item at a time, once the
    // report's lines of the item are written.
    virtual void write(const PassItem& item, const ReportLines& lines) = 0;
};

// Items in flight per thread; enough that at least 8 of them are sets even
// in a file of cases with a single set each.
constexpr int kItemsPerThread = 32;

// Runs the analysis pass from the reader's present position on the given
// number of threads (at least 1). Only the output stages write through the
// report and the outputs; the file table's bookkeeping of the report (bytes
// written, refused writes) is read once the pass has returned.
PassEnd runAnalysisPass(CaseReader& reader, PassGate& gate, ReportFile& report,
                        const std::vector<PassOutput*>& outputs, int threads);
