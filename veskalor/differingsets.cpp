/*
 * Tallies the sets that an exact FORM solve contradicts and words the closing warning.
 */
#include "veskalor/differingsets.h"

void DifferingSets::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind != PassItem::Kind::set || !item.result) return;
    const exactform::ExactCheck& exact = item.result->exact;
    // A check whose status is not ok is added as not differing.
    count_.add(exact.status == exactform::Status::ok && !exact.agrees);
}

void DifferingSets::finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const {
    count_.warn(warnings, "differ from an exact FORM solve", shownIn);
}
