/*
 * Words the counts as one closing warning, or gives none when no set was marked.
 */
#include "veskalor/setcount.h"

#include <string>

void SetCount::warn(RunWarnings& warnings, const char* phrase, const std::vector<Text>& shownIn) const {
    if (marked_ == 0) return;
    Text names;
    // Three names would read "A and B and C".
    for (std::size_t k = 0; k < shownIn.size(); ++k) names += (k == 0 ? "" : " and ") + shownIn[k];
    warnings.warn(Text("sets that ") + phrase,
                  std::to_string(marked_) + " of " + std::to_string(sets_) + " sets " + phrase + "; see " + names);
}
