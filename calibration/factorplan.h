#pragma once
// Which partial factors a calibration frees. Variables whose name fields are
// the same bytes share one factor across the taking-part cases; a freed
// factor moves within its bounds, every other keeps the case file's value.
#include <vector>

#include "calibration/request.h"
#include "calibration/study.h"
#include "textlayer/textops.h"

namespace calibration {

// The highest target BETA: beyond it the failure probability underflows in
// double precision, and every loss would be flat there.
constexpr float kHighestTarget = 37;

struct FreeFactor {
    Text name;
    double lower = kDefaultLower;
    double upper = kDefaultUpper;
    // The mean of the name's factors in the taking-part cases, clamped into the bounds.
    double start = 1;
    // Whether it is the factor of variable 1, the resistance: a multiplier of
    // Xn(1), so that 1/factor is the resistance's partial factor gamma.
    bool resistance = false;
};

struct FactorPlan {
    std::vector<FreeFactor> free;
    // Per taking-part case, per variable: the index of its free factor, or -1.
    std::vector<std::vector<int>> freeIndex;

    // Variable i's factor (from 0) of case c at the free factors x.
    double factor(const Study& study, std::size_t c, std::size_t i, const std::vector<double>& x) const {
        const int k = freeIndex[c][i];
        return k >= 0 ? x[static_cast<std::size_t>(k)] : static_cast<double>(study.cases[c].variables[i].factor);
    }
};

// The plan for the requests, or the empty plan with why it is refused: a
// name given twice, a target BETA above 37, a name no taking-part variable
// has (with the names that can be freed, or the left-out case that has it
// and why it is left out), a name whose factor is negative in some case, a
// name that is the resistance of one case and a load of another, no set
// taking part, a case whose factors would all be free. fileName names the
// study in the messages.
Text planFactors(const Study& study, const std::vector<FactorRequest>& requests, const Text& fileName,
                 FactorPlan& plan);

}  // namespace calibration
