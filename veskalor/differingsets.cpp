#include "veskalor/differingsets.h"

#include <string>

void DifferingSets::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind != PassItem::Kind::set || !item.result) return;
    ++sets_;
    const exactform::ExactCheck& exact = item.result->exact;
    if (exact.status == exactform::Status::ok && !exact.agrees) ++differing_;
}

Text joinedNames(const std::vector<Text>& names) {
    Text joined;
    for (std::size_t k = 0; k < names.size(); ++k) joined += (k == 0 ? "" : " and ") + names[k];
    return joined;
}

void DifferingSets::finish(RunWarnings& warnings, const std::vector<Text>& shownIn) const {
    if (differing_ == 0) return;
    const Text names = joinedNames(shownIn);
    warnings.warn("sets that differ from an exact FORM solve", std::to_string(differing_) + " of " +
                                                                   std::to_string(sets_) +
                                                                   " sets differ from an exact FORM solve; see " +
                                                                   names);
}
