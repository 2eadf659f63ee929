#pragma once
// The count of the sets that differ from their exact FORM check, taken once
// in the pass whichever outputs asked for the check, and the one warning at
// the end of the run that tells it and names the files that show the check.
#include <vector>

#include "report/passitem.h"
#include "runtime/runwarnings.h"
#include "veskalor/setcount.h"

class DifferingSets : public PassOutput {
public:
    bool readsSetResults() const override { return true; }
    // Counts every checked set, and those whose check ended ok without
    // agreeing with the report's value.
    void write(const PassItem& item, const PendingLines& lines) override;

    // When some set differs: "N of M sets differ from an exact FORM solve;
    // see A", or "see A and B" for two files.
    void finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const;

private:
    SetCount count_;
};
