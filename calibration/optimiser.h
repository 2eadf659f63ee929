#pragma once
// The search for the free factors that minimise the objective within their
// bounds: Boost.Math's Brent minimiser for one free factor, NLopt's BOBYQA
// (Powell's bound-constrained quadratic model search) for two or more, from
// the factors' start values.
#include <functional>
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

// A bounded search of NLopt's from the factors' start values: BOBYQA, or
// Powell's COBYLA (linear models on a simplex), which copes with an
// objective whose slope jumps (a kink where two design equations balance).
enum class SearchMethod { bobyqa, cobyla };
using BoundedObjective = std::function<double(const std::vector<double>&)>;
// The best point the search evaluated and its value, with the method and
// how the search stopped.
OptimiserEnd searchBounded(const BoundedObjective& objective, const std::vector<FreeFactor>& free,
                           SearchMethod method);

}  // namespace calibration
