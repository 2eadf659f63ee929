#pragma once
// The search for the free factors that minimise the objective within their
// bounds: Boost.Math's Brent minimiser for one free factor, NLopt's BOBYQA
// (Powell's bound-constrained quadratic model search) for two or more, from
// the factors' start values.
#include <vector>

#include "calibration/factorplan.h"
#include "calibration/objective.h"
#include "textlayer/textops.h"

namespace calibration {

constexpr int kMaxEvaluations = 2000;
constexpr double kRelativeTolerance = 1e-8;  // on the factors
constexpr double kInitialStep = 0.1;         // of the start, for BOBYQA's first trust region

struct OptimiserEnd {
    std::vector<double> factors;  // the best point found
    double value = 0;             // the objective there
    Text method;                  // "Brent" or "BOBYQA"
    Text stop;                    // how the search stopped, in words
};

OptimiserEnd optimise(StudyObjective& objective, const std::vector<FreeFactor>& free);

}  // namespace calibration
