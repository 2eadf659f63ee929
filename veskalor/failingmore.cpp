/*
 * Compares each set's index from the integrated failure probability with FORM's and words the
 * closing warning.
 */
#include "veskalor/failingmore.h"

#include <cmath>

#include "summary/summaryaccumulator.h"

void FailingMore::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind != PassItem::Kind::set || !item.result || !item.result->probabilities) return;
    const exactform::ExactSolve& solve = item.result->exact.solve;
    const double integral = item.result->probabilities->betaIntegral;
    // A failed solve, or an integrated index that is infinite or not-a-number, leaves the set out
    // of both counts.
    if (solve.status != exactform::Status::ok || !std::isfinite(integral)) return;
    count_.add(integral < solve.beta - kIndexGap);
}

void FailingMore::finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const {
    count_.warn(warnings, "fail more often than FORM says", shownIn);
}
