#pragma once
// The summary page's view of the analysis pass: each case's header and each
// set's results as the report shows them, taken in file order from the
// pass's output stage, and the page written at the end of the run.
#include "caseinput/casedata.h"
#include "report/passitem.h"
#include "summary/summaryaccumulator.h"
#include "summary/summarypage.h"
#include "textlayer/filetable.h"

// The case as the report's header shows it; call once its variable lines are read.
SummaryCase summaryCaseOf(const CaseData& data);
// The set as its report lines show it, after they are written (in DESIGN
// mode nominal(1) is then the design value); phiC as the lines show it, NaN
// where they do not.
SummarySet summarySetOf(const CaseData& data, float phiC);
// The exact FORM check's values on the set, where the check found them.
void addExactCheck(SummarySet& set, const exactform::ExactCheck& exact);
// FORM's and the integrated index, from the set's results with --pf.
void addIndexes(SummarySet& set, const SetResult& result);

class SummaryFeed : public PassOutput {
public:
    // probabilities: the page charts the integrated index against FORM's (--pf).
    SummaryFeed(bool byRatio, bool probabilities) : run_(byRatio), probabilities_(probabilities) {}
    // The page marks the sets whose exact FORM check differs from the report.
    bool readsSetResults() const override { return true; }
    bool readsProbabilities() const override { return probabilities_; }
    // Takes each case header and each solved set; the page has no lines of
    // its own before the end.
    void write(const PassItem& item, const PendingLines& lines) override;
    // Writes the whole page to the open output in one write.
    void writePage(FileTable& files, const SummaryHeading& heading) const;

private:
    SummaryAccumulator run_;
    bool probabilities_;
    long long setNumber_ = 0;
    long long position_ = 0;
};
