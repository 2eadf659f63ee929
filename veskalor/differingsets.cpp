#include "veskalor/differingsets.h"

#include <string>

void DifferingSets::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind != PassItem::Kind::set || !item.result) return;
    ++sets_;
    const exactform::ExactCheck& exact = item.result->exact;
    if (exact.status == exactform::Status::ok && !exact.agrees) ++differing_;
}

void DifferingSets::finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const {
    if (differing_ == 0) return;
    Text names;
    for (std::size_t k = 0; k < shownIn.size(); ++k) names += (k == 0 ? "" : " and ") + shownIn[k];
    warnings.warn("sets that differ from an exact FORM solve", std::to_string(differing_) + " of " +
                                                                   std::to_string(sets_) +
                                                                   " sets differ from an exact FORM solve; see " +
                                                                   names);
}
