#include "veskalor/failingmore.h"

#include <cmath>
#include <string>

#include "summary/summaryaccumulator.h"
#include "veskalor/differingsets.h"

void FailingMore::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind != PassItem::Kind::set || !item.result || !item.result->probabilities) return;
    const exactform::ExactSolve& solve = item.result->exact.solve;
    const double integral = item.result->probabilities->betaIntegral;
    if (solve.status != exactform::Status::ok || !std::isfinite(integral)) return;
    ++sets_;
    if (integral < solve.beta - kIndexGap) ++failingMore_;
}

void FailingMore::finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const {
    if (failingMore_ == 0) return;
    const Text names = joinedNames(shownIn);
    warnings.warn("sets that fail more often than FORM says",
                  std::to_string(failingMore_) + " of " + std::to_string(sets_) +
                      " sets fail more often than FORM says; see " + names);
}
