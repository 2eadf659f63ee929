/*
 * Counts cases and sets separately but shares one refusal, so a refused set also stops the next
 * case.
 */
#include "passgate.h"

#include "filetable.h"
#include "fosmrecord.h"

namespace fosm {

bool PassGate::mayBeginCase() { return mayBegin(casesBegun_, budget_ ? budget_->maxCases : -1); }
bool PassGate::mayBeginSet() { return mayBegin(setsBegun_, budget_ ? budget_->maxSets : -1); }

bool PassGate::mayBegin(long long& begun, long long limit) {
    if (refused_ || files_.foundNothingLeft(kCaseFile)) {
        refused_ = true;
        return false;
    }
    // A limit of -1 skips this, so budget_ is not null inside; limit 2 refuses the third
    // beginning.
    if (limit >= 0 && begun >= limit) {
        refused_ = budgetSpent_ = budget_->spent = true;
        return false;
    }
    ++begun;
    return true;
}

}  // namespace fosm
