/*
 * Values trial factors by solving the design points in parallel, then summing their weighted
 * losses on the calling thread. solvePoint writes only the slots of its own point, so the tasks
 * need no locks. Warm starts and last good BETAs carry over from one solve to the next, through
 * measure as well as through the search's calls. The study and the plan are held by reference:
 * they must outlive the object, and the plan's points must not change, since the slots are sized
 * once.
 */
#include "study/studyobjective.h"

#include <cmath>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "calibration/setindexes.h"
#include "exactform/designpoints.h"
#include "exactform/resistancefit.h"

namespace study {

// Defined here so that the header needs no oneTBB include.
struct StudyObjective::Arena {
    oneapi::tbb::task_arena arena;
};

StudyObjective::StudyObjective(const StudyFile& study, const StudyPlan& plan, calibration::ObjectiveKind kind,
                               int threads)
    : study_(study),
      plan_(plan),
      kind_(kind),
      arena_(new Arena{oneapi::tbb::task_arena(threads > 0 ? threads : 1)}),
      lastU_(plan.points.size()),
      lastBeta_(plan.points.size(), std::numeric_limits<double>::quiet_NaN()),
      outcomes_(plan.points.size()) {
    for (std::size_t p = 0; p < plan.points.size(); ++p) {
        lastU_[p].resize(plan.points[p].modes.size());
        weightSum_ += plan.points[p].weight;
    }
}

// Defaulted here, where Arena is complete, because unique_ptr cannot delete an incomplete type.
StudyObjective::~StudyObjective() = default;

void StudyObjective::solvePoint(std::size_t p, const std::vector<double>& factors) {
    const DesignPoint& point = plan_.points[p];
    PointOutcome& outcome = outcomes_[p];
    outcome.design = designOf(plan_, point, factors);
    const exactform::Model resistance =
        exactform::fitResistance(plan_.situations[point.situation].resistance, outcome.design.z);
    outcome.modeBeta.assign(point.modes.size(), std::numeric_limits<double>::quiet_NaN());
    outcome.status = exactform::Status::ok;
    outcome.beta = std::numeric_limits<double>::quiet_NaN();
    std::vector<exactform::Variable> variables;
    for (std::size_t m = 0; m < point.modes.size(); ++m) {
        // The resistance enters at +1 against the loads' -1 set by the planner, so the margin is R
        // minus the loads.
        variables.assign(1, {resistance, 1.0});
        variables.insert(variables.end(), point.modes[m].loads.begin(), point.modes[m].loads.end());
        std::vector<double>& lastU = lastU_[p][m];
        // The mode's last design point is a warm start; the nearest design
        // point does not depend on it.
        const exactform::FormResult form = exactform::nearestDesignPoint(variables, lastU);
        if (form.status != exactform::Status::ok) {
            outcome.status = form.status;
            continue;
        }
        // Stored only after a success, so a failed solve leaves the earlier start in place.
        lastU = form.u;
        const double index = calibration::indexOf(study_.index, variables, form);
        if (!std::isfinite(index)) {
            outcome.status = exactform::Status::noConvergence;
            continue;
        }
        outcome.modeBeta[m] = index;
        // The negated test lets the first finite index replace the not-a-number; after that only a
        // smaller one does. Indexes 4.1, 3.7, 3.7 give beta 3.7 with mode 1 governing.
        if (!(index >= outcome.beta)) {
            outcome.beta = index;
            outcome.governing = m;
        }
    }
    // One failed mode voids the point's BETA, since the missing index might have been the
    // smallest.
    if (outcome.status != exactform::Status::ok) outcome.beta = std::numeric_limits<double>::quiet_NaN();
    else lastBeta_[p] = outcome.beta;
}

void StudyObjective::solvePoints(const std::vector<double>& x) {
    const std::vector<double> factors = factorValues(study_, plan_, x);
    arena_->arena.execute([&] {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, plan_.points.size()),
                                  [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
                                      for (std::size_t p = range.begin(); p != range.end(); ++p)
                                          solvePoint(p, factors);
                                  });
    });
}

// A failed point counts with its loss at its last BETA (none before its
// first success) and the penalty, so that the search backs off from there.
double StudyObjective::valueOfOutcomes(bool countFailures) {
    double sum = 0;
    for (std::size_t p = 0; p < outcomes_.size(); ++p) {
        const DesignPoint& point = plan_.points[p];
        if (!(point.weight > 0)) continue;
        const double w = point.weight / weightSum_;
        const PointOutcome& outcome = outcomes_[p];
        if (outcome.status == exactform::Status::ok) {
            sum += w * calibration::lossOf(kind_, outcome.beta - point.target);
            continue;
        }
        const double last = lastBeta_[p];
        // With weight 1 of a total of 4, last BETA 3.5 and target 3.8, the point adds 0.25 * (loss
        // at -0.3 + penalty).
        sum += w * ((std::isfinite(last) ? calibration::lossOf(kind_, last - point.target) : 0) +
                    calibration::kFailurePenalty);
        // Counts failed points of positive weight, not evaluations: two in one evaluation add 2.
        if (countFailures) ++failureCount_;
    }
    return sum;
}

double StudyObjective::operator()(const std::vector<double>& x) {
    ++evaluations_;
    solvePoints(x);
    return valueOfOutcomes(true);
}

double StudyObjective::measure(const std::vector<double>& x) {
    solvePoints(x);
    return valueOfOutcomes(false);
}

// betas needs an entry for each point, in the plan's order; one of weight 0 adds nothing whatever
// its BETA.
double studyValue(const std::vector<DesignPoint>& points, const std::vector<double>& betas,
                  calibration::ObjectiveKind kind) {
    double weightSum = 0;
    for (const DesignPoint& point : points) weightSum += point.weight;
    double sum = 0;
    for (std::size_t p = 0; p < points.size(); ++p)
        if (points[p].weight > 0) sum += points[p].weight / weightSum * calibration::lossOf(kind, betas[p] - points[p].target);
    return sum;
}

}  // namespace study
