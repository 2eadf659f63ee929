#pragma once
// What the outputs of veskalor's analysis pass see of it: the items it hands
// them in file order, and the interface of an output beside the report.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "caseinput/casedata.h"
#include "report/setresult.h"
#include "textlayer/pendinglines.h"

// One item of the analysis pass. Items are used again once written: what an
// item holds is read by its kind.
struct PassItem {
    enum class Kind { title, caseHeader, set, caseEnd };
    Kind kind = Kind::set;
    // set: solved after the workers, in file order, from what the last
    // solved set left (leansOnLastSet).
    bool leansOnLastSet = false;
    // caseHeader: the worker's copy of the case record once the case's
    // variable lines are read, without the fields of the last split line.
    // set: the worker's copy of the record, without the title and the fields
    // of the last split line; once the item has left the worker,
    // solved and as the report shows it (in DESIGN mode nominal(1) is the
    // design value; the cdf, pdf and model rows are those of the final
    // checking point). Never null; of no meaning for titles and case ends.
    std::unique_ptr<CaseData> record;
    // caseHeader and set, from the reader to the worker, which makes the
    // record from them: the case's record once its variable lines were read,
    // and a set's nominal values.
    std::shared_ptr<const CaseData> caseRecord;
    std::vector<Single> setNominal;
    // set: phiC as the set's lines show it, NaN where they show none.
    float phiC = NAN;
    // set, once the item has left the worker, when some output reads it: the
    // set's results with the exact FORM check, found on the worker.
    std::optional<SetResult> result;
    // The item's lines for each output: [0] the report's, then one buffer for
    // each further output, in the order the outputs were given.
    std::vector<PendingLines> lines;
};

// A further output of the analysis pass beside the report: a file of values,
// a page that gathers the sets' results.
class PassOutput {
public:
    virtual ~PassOutput() = default;
    // Whether this output reads the sets' results (PassItem::result).
    virtual bool readsSetResults() const { return false; }
    // Whether it reads the probabilities beyond FORM of the sets' results.
    virtual bool readsProbabilities() const { return false; }
    // On a worker thread, after the item's report lines: this output's lines
    // of the item. Items are formatted at the same time on several threads,
    // so this may read only the item and what stays unchanged during the pass.
    virtual void format(const PassItem& /*item*/, PendingLines& /*lines*/) {}
    // On the outputs' stage, in file order and one item at a time, once the
    // report's lines of the item are written.
    virtual void write(const PassItem& item, const PendingLines& lines) = 0;
};
