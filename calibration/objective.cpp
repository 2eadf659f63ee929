#include "calibration/objective.h"

#include <cmath>
#include <utility>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "calibration/setindexes.h"
#include "exactform/designpoints.h"

namespace calibration {

struct StudyObjective::Arena {
    explicit Arena(int threads) : arena(threads) {}
    oneapi::tbb::task_arena arena;
};

namespace {

// Beyond this exponent exp(t) goes on as its second-order Taylor polynomial
// at it: finite for any BETA, still convex and growing, so that a set far
// below its target neither overflows the objective nor flattens it.
constexpr double kLargestExponent = 300;

double growingExp(double t) {
    if (t <= kLargestExponent) return std::exp(t);
    const double beyond = t - kLargestExponent;
    return std::exp(kLargestExponent) * (1 + beyond + beyond * beyond / 2);
}

}  // namespace

double lossOf(ObjectiveKind kind, double d) {
    if (kind == ObjectiveKind::symmetric) return d * d;
    const double cd = kAsymmetry * d;
    return cd + growingExp(-cd) - 1;
}

StudyObjective::StudyObjective(const Study& study, const FactorPlan& plan, std::vector<double> weights,
                               ObjectiveKind kind, int threads, IndexKind index)
    : study_(study),
      plan_(plan),
      weights_(std::move(weights)),
      kind_(kind),
      index_(index),
      arena_(std::make_unique<Arena>(threads > 0 ? threads : 1)),
      states_(study.sets.size()),
      outcomes_(study.sets.size()) {
    for (std::size_t s = 0; s < study.sets.size(); ++s) states_[s].variables = study.sets[s].variables;
}

StudyObjective::~StudyObjective() = default;

double StudyObjective::targetOf(std::size_t set) const {
    return study_.cases[study_.sets[set].caseIndex].targetBeta;
}

void StudyObjective::solveSet(std::size_t s, const std::vector<double>& x) {
    const StudySet& set = study_.sets[s];
    SetState& state = states_[s];
    double loads = 0;
    for (std::size_t i = 1; i < set.nominal.size(); ++i)
        loads += plan_.factor(study_, set.caseIndex, i, x) * static_cast<double>(set.nominal[i]);
    SetOutcome& outcome = outcomes_[s];
    outcome.xn1 = loads / plan_.factor(study_, set.caseIndex, 0, x);
    state.variables[0].model = exactform::fitResistance(set.resistance, outcome.xn1);
    // The set's last design point is a warm start; the nearest design point
    // does not depend on it.
    const exactform::FormResult form = exactform::nearestDesignPoint(state.variables, state.lastU);
    outcome.status = form.status;
    if (form.status != exactform::Status::ok) {
        outcome.beta = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    state.lastU = form.u;
    outcome.beta = indexOf(index_, state.variables, form);
    if (!std::isfinite(outcome.beta)) {
        outcome.status = exactform::Status::noConvergence;
        return;
    }
    state.lastBeta = outcome.beta;
}

void StudyObjective::solveSets(const std::vector<double>& x, bool everySet) {
    arena_->arena.execute([&] {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, states_.size()),
                                  [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
                                      for (std::size_t s = range.begin(); s != range.end(); ++s)
                                          if (everySet || weights_[s] > 0) solveSet(s, x);
                                  });
    });
}

// The weighted mean of the losses, summed in set order. A failed set counts
// with its loss at its last BETA (none before its first success) and the
// penalty.
double StudyObjective::valueOfOutcomes(bool recordFailures) {
    double sum = 0;
    double weightSum = 0;
    for (std::size_t s = 0; s < outcomes_.size(); ++s) {
        const double w = weights_[s];
        if (!(w > 0)) continue;
        weightSum += w;
        const SetOutcome& outcome = outcomes_[s];
        if (outcome.status == exactform::Status::ok) {
            sum += w * lossOf(kind_, outcome.beta - targetOf(s));
            continue;
        }
        const double last = states_[s].lastBeta;
        // Under the symmetric loss, two sets of weight 1, one missing by 0.2 and one failed after
        // a last miss of 0.2, give (0.04 + 1.04) / 2 = 0.54.
        sum += w * ((std::isfinite(last) ? lossOf(kind_, last - targetOf(s)) : 0) + kFailurePenalty);
        if (!recordFailures) continue;
        if (failures_.size() < kKeptFailures) failures_.push_back({evaluations_, s, outcome.status});
        ++failureCount_;
    }
    return sum / weightSum;
}

double StudyObjective::operator()(const std::vector<double>& x) {
    ++evaluations_;
    solveSets(x, false);
    const double value = valueOfOutcomes(true);
    // The first point is taken whatever its value, so optimise() can read an empty best_ as no
    // evaluation made.
    if (value < bestValue_ || best_.empty()) {
        bestValue_ = value;
        best_ = x;
    }
    return value;
}

double StudyObjective::measure(const std::vector<double>& x) {
    // Sets of weight 0 get fresh outcomes only here; evaluations leave theirs as they were.
    solveSets(x, true);
    return valueOfOutcomes(false);
}

}  // namespace calibration
