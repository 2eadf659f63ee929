#pragma once
// The count of the sets whose integrated failure probability gives an index
// more than 0.05 below FORM's (--pf): sets that fail more often than FORM
// says. One warning at the end of the run tells it and names the files that
// show both indexes.
#include <vector>

#include "report/passitem.h"
#include "runtime/runwarnings.h"
#include "veskalor/setcount.h"

class FailingMore : public PassOutput {
public:
    bool readsSetResults() const override { return true; }
    bool readsProbabilities() const override { return true; }
    // Counts every set with both indexes, and those whose integrated index
    // lies more than 0.05 below FORM's.
    void write(const PassItem& item, const PendingLines& lines) override;

    // When some set does: "N of M sets fail more often than FORM says; see
    // A", or "see A and B" for two files.
    void finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const;

private:
    SetCount count_;
};
