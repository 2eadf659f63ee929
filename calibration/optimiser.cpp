/*
 * Minimises the calibration objective over the free factors within their bounds and reports the
 * best point, its value and how the search stopped. optimise() sends a single factor to Boost's
 * Brent search and two or more to NLopt through searchBounded(), which can also be called directly
 * with a plain function. Neither path trusts the optimiser's last iterate: optimise() reads the
 * best point back from the StudyObjective, and searchBounded() records the best one it sees
 * itself.
 */
#include "calibration/optimiser.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include <boost/math/tools/minima.hpp>
#include <nlopt.hpp>

namespace calibration {

namespace {

// Brent's tolerance: half the digits of a double (Boost takes no more), a
// factor to about 3e-8 of itself.
constexpr int kBrentBits = std::numeric_limits<double>::digits / 2;

// Fills only method and stop; optimise() adds the factors and the value afterwards. The search
// works from the two bounds alone, so factor.start plays no part in it.
OptimiserEnd brent(StudyObjective& objective, const FreeFactor& factor) {
    std::uintmax_t iterations = kMaxEvaluations;
    const auto value = [&](double x) { return objective(std::vector<double>{x}); };
    boost::math::tools::brent_find_minima(value, factor.lower, factor.upper, kBrentBits, iterations);
    OptimiserEnd end;
    end.method = "Brent";
    // Boost overwrites iterations with the number it used, so a count below the limit means the
    // bracket converged. With 26 bits its tolerance is 2^(1-26), about 3e-8; the text repeats that
    // figure by hand and must follow kBrentBits.
    end.stop = iterations < static_cast<std::uintmax_t>(kMaxEvaluations)
                   ? "the bracket of the factor narrowed to 3e-8 of it"
                   : "it reached the limit of " + std::to_string(kMaxEvaluations) + " evaluations";
    return end;
}

// The 1e-8 in the XTOL text is typed out, so it has to change together with kRelativeTolerance.
Text resultText(nlopt::result result) {
    switch (result) {
        case nlopt::SUCCESS: return "NLopt found the optimum without naming a tolerance";
        case nlopt::STOPVAL_REACHED: return "the objective reached its stop value";
        case nlopt::FTOL_REACHED: return "the objective changed by less than its tolerance";
        case nlopt::XTOL_REACHED: return "the factors changed by less than 1e-8 of themselves";
        case nlopt::MAXEVAL_REACHED: return "it reached the limit of " + std::to_string(kMaxEvaluations) + " evaluations";
        case nlopt::MAXTIME_REACHED: return "it reached its time limit";
        default: return "NLopt ended with code " + std::to_string(static_cast<int>(result));
    }
}

nlopt::algorithm algorithmOf(SearchMethod method) {
    switch (method) {
        case SearchMethod::cobyla: return nlopt::LN_COBYLA;
        default: return nlopt::LN_BOBYQA;
    }
}

const char* nameOf(SearchMethod method) { return method == SearchMethod::cobyla ? "COBYLA" : "BOBYQA"; }

// The objective as NLopt calls it, keeping the best point it is shown.
struct Tracked {
    const BoundedObjective& objective;
    std::vector<double> best;
    double bestValue = std::numeric_limits<double>::infinity();
};

}  // namespace

OptimiserEnd searchBounded(const BoundedObjective& objective, const std::vector<FreeFactor>& free,
                           SearchMethod method) {
    const unsigned n = static_cast<unsigned>(free.size());
    nlopt::opt opt(algorithmOf(method), n);
    std::vector<double> lower, upper, start, step;
    // For a start of 1 with bounds 0.95 and 1.05 the step is 0.49 * 0.1 = 0.049 instead of 0.1.
    for (const FreeFactor& factor : free) {
        lower.push_back(factor.lower);
        upper.push_back(factor.upper);
        start.push_back(factor.start);
        // The first trust region (or simplex) must fit within the bounds.
        step.push_back(std::min(kInitialStep * factor.start, 0.49 * (factor.upper - factor.lower)));
    }
    opt.set_lower_bounds(lower);
    opt.set_upper_bounds(upper);
    opt.set_initial_step(step);
    opt.set_xtol_rel(kRelativeTolerance);
    opt.set_maxeval(kMaxEvaluations);
    Tracked tracked{objective, {}, std::numeric_limits<double>::infinity()};
    // NLopt takes a plain function pointer here, so the lambda captures nothing and reaches
    // tracked through the data pointer. The gradient is ignored because both algorithms are
    // derivative-free.
    opt.set_min_objective(
        [](const std::vector<double>& x, std::vector<double>& /*gradient*/, void* data) {
            Tracked& t = *static_cast<Tracked*>(data);
            const double value = t.objective(x);
            // The first point is kept whatever its value, so best is empty only when nothing was
            // evaluated.
            if (value < t.bestValue || t.best.empty()) {
                t.bestValue = value;
                t.best = x;
            }
            return value;
        },
        &tracked);
    OptimiserEnd end;
    end.method = nameOf(method);
    double value = 0;
    // The specific NLopt exceptions must be caught before std::exception, their base. Every
    // handler only sets the stop text, so the points tracked so far survive a failed search.
    try {
        end.stop = resultText(opt.optimize(start, value));
    } catch (const nlopt::roundoff_limited&) {
        end.stop = "round-off limited the progress; the best point found is kept";
    } catch (const nlopt::forced_stop&) {
        end.stop = "the search was stopped; the best point found is kept";
    } catch (const std::exception& failure) {
        end.stop = Text("NLopt failed (") + failure.what() + "); the best point found is kept";
    }
    end.factors = tracked.best;
    end.value = tracked.bestValue;
    return end;
}

OptimiserEnd optimise(StudyObjective& objective, const std::vector<FreeFactor>& free) {
    OptimiserEnd end = free.size() == 1 ? brent(objective, free[0])
                                        : searchBounded([&](const std::vector<double>& x) { return objective(x); },
                                                        free, SearchMethod::bobyqa);
    // Calling objective() rather than measure() makes the start a counted evaluation.
    if (objective.bestPoint().empty()) {  // no evaluation ran: the start stands
        for (const FreeFactor& factor : free) end.factors.push_back(factor.start);
        end.value = objective(end.factors);
        return end;
    }
    end.factors = objective.bestPoint();
    end.value = objective.bestValue();
    return end;
}

}  // namespace calibration
