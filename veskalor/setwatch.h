#pragma once
// What the user sees of the analysis pass while it runs and once it is over:
// the progress line on the terminal, and the count of the sets whose solution
// did not converge. It follows the pass's output stage, item by item in file
// order.
#include <cstdint>

#include "report/passitem.h"
#include "runtime/progressline.h"
#include "runtime/runwarnings.h"

class SetWatch : public PassOutput {
public:
    // caseCount as the progress line shows it.
    SetWatch(const Text& caseFileName, const Text& caseCount) : progress_(caseFileName), caseCount_(caseCount) {}

    void write(const PassItem& item, const PendingLines& lines) override;

    // Clears the progress line; then, when some sets did not converge, one
    // warning that counts them (and true).
    bool finish(RunWarnings& warnings, const Text& reportFileName);

private:
    ProgressLine progress_;
    Text caseCount_;
    std::int64_t caseNumber_ = 0;
    std::int64_t sets_ = 0;
    std::int64_t nonConverged_ = 0;
};
