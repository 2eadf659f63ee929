#pragma once
// The test before each case and each set of fosmcalc's pass. A beginning is
// refused once a read of the case file has found nothing left, or when the
// run's optional work budget does not allow it (the budget is then marked
// spent). Once the gate has refused, it refuses everything after.
#include "runbudget.h"

class FileTable;

namespace fosm {

class PassGate {
public:
    PassGate(const FileTable& files, RunBudget* budget) : files_(files), budget_(budget) {}

    bool mayBeginCase();
    bool mayBeginSet();
    bool budgetSpent() const { return budgetSpent_; }

private:
    bool mayBegin(long long& begun, long long limit);

    const FileTable& files_;
    RunBudget* budget_;
    bool refused_ = false;
    bool budgetSpent_ = false;
    long long casesBegun_ = 0;
    long long setsBegun_ = 0;
};

}  // namespace fosm
