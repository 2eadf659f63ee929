#pragma once
// Lets cases and sets begin while the run's optional work budget allows; the
// first beginning it refuses marks the budget spent. Without a budget every
// beginning is allowed.
#include "runbudget.h"

class WorkGate {
public:
    explicit WorkGate(RunBudget* budget) : budget_(budget) {}
    bool beginCase() { return allow(budget_ ? budget_->maxCases : -1, casesBegun_); }
    bool beginSet() { return allow(budget_ ? budget_->maxSets : -1, setsBegun_); }

private:
    bool allow(long long limit, long long& begun) {
        if (limit >= 0 && begun >= limit) {
            budget_->spent = true;
            return false;
        }
        ++begun;
        return true;
    }

    RunBudget* budget_;
    long long casesBegun_ = 0;
    long long setsBegun_ = 0;
};
