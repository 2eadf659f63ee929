/*
 * Keeps one count per kind, which warn raises and finish reads and clears.
 */
#include "runtime/runwarnings.h"

#include <string>

#include "runtime/startup.h"

namespace {

const long long kToldPerKind = 10;

}  // namespace

void RunWarnings::warn(const Text& kind, const Text& message) {
    if (++count_[kind] <= kToldPerKind) diagnose(program_, "warning: " + message);
}

void RunWarnings::finish() {
    // A kind counted 13 times is told as 3 more; kinds come in sorted order.
    for (const auto& [kind, count] : count_)
        if (count > kToldPerKind)
            diagnose(program_, "warning: " + std::to_string(count - kToldPerKind) + " more warnings of " + kind +
                                   " not shown");
    count_.clear();
}
