/*
 * Counts sets as they pass and turns those with a solver message into one closing warning.
 */
#include "veskalor/setwatch.h"

#include <string>

#include "runtime/startup.h"

void SetWatch::write(const PassItem& item, const PendingLines& /*lines*/) {
    // Counted at the title, so the sets after it show their own case's number.
    if (item.kind == PassItem::Kind::title) ++caseNumber_;
    if (item.kind != PassItem::Kind::set) return;
    ++sets_;
    if (!item.record->solverMessage.empty()) ++nonConverged_;
    progress_.update(caseNumber_, caseCount_, sets_);
}

bool SetWatch::finish(RunWarnings& warnings, const Text& reportFileName) {
    // Comes before the early return, so the line goes even when every set converged.
    progress_.clear();
    if (nonConverged_ == 0) return false;
    warnings.warn("non-converged sets", std::to_string(nonConverged_) + " of " + std::to_string(sets_) +
                                            " sets did not converge; their blocks in " + reportFileName +
                                            " begin with the message");
    return true;
}
