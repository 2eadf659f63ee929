#pragma once
// The calibration's objective: at trial factors f, every set's nominal
// resistance Xn(1) = sum over i >= 2 of f(i) Xn(i) / f(1) (in double, not
// rounded), variable 1 refitted to it as the exact DESIGN search refits it,
// and the exact FORM solve of the nearest design point, warm-started from
// the set's last one, the set's index the one asked for there (FORM's,
// SORM's or the integrated one; one that is not a number counts as a failed
// solve); then the weighted mean of the sets' losses in set order. The sets
// of an evaluation are solved on every thread of the arena,
// each into its own slot, so the value is the same bits whatever the thread
// count.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "calibration/factorplan.h"
#include "calibration/request.h"
#include "calibration/study.h"
#include "exactform/exactstatus.h"

namespace calibration {

// The loss of one set whose index misses its target by d.
double lossOf(ObjectiveKind kind, double d);

// What a trial point counts for a set whose solve fails, beside its loss at
// the last BETA it had: so the optimiser backs off from there.
constexpr double kFailurePenalty = 1.0;

// One set at one trial point.
struct SetOutcome {
    double xn1 = std::numeric_limits<double>::quiet_NaN();
    double beta = std::numeric_limits<double>::quiet_NaN();
    exactform::Status status = exactform::Status::noConvergence;
};

// A set whose solve failed at an evaluation of the optimiser.
struct FailureEvent {
    std::int64_t evaluation = 0;  // from 1
    std::size_t set = 0;          // in Study::sets
    exactform::Status status = exactform::Status::noConvergence;
};

class StudyObjective {
public:
    StudyObjective(const Study& study, const FactorPlan& plan, std::vector<double> weights, ObjectiveKind kind,
                   int threads, IndexKind index = IndexKind::form);
    ~StudyObjective();
    StudyObjective(const StudyObjective&) = delete;
    StudyObjective& operator=(const StudyObjective&) = delete;

    // One evaluation of the optimiser: every set of positive weight solved
    // at the free factors x; the objective's value.
    double operator()(const std::vector<double>& x);
    // Every set solved at x (weight 0 or not), without counting an
    // evaluation; the objective's value there.
    double measure(const std::vector<double>& x);

    const std::vector<SetOutcome>& outcomes() const { return outcomes_; }  // of the last solve
    const std::vector<double>& weights() const { return weights_; }
    double targetOf(std::size_t set) const;
    std::int64_t evaluations() const { return evaluations_; }
    const std::vector<FailureEvent>& failures() const { return failures_; }
    std::int64_t failureCount() const { return failureCount_; }
    // The best point an evaluation found, and its value.
    const std::vector<double>& bestPoint() const { return best_; }
    double bestValue() const { return bestValue_; }

private:
    // Per set: its models with variable 1 refitted at each trial, and where
    // its next solve starts.
    struct SetState {
        std::vector<exactform::Variable> variables;
        std::vector<double> lastU;
        double lastBeta = std::numeric_limits<double>::quiet_NaN();
    };

    void solveSets(const std::vector<double>& x, bool everySet);
    void solveSet(std::size_t s, const std::vector<double>& x);
    double valueOfOutcomes(bool recordFailures);

    const Study& study_;
    const FactorPlan& plan_;
    std::vector<double> weights_;
    ObjectiveKind kind_;
    IndexKind index_;
    struct Arena;                   // the threads its sets are solved on
    std::unique_ptr<Arena> arena_;
    std::vector<SetState> states_;
    std::vector<SetOutcome> outcomes_;
    std::int64_t evaluations_ = 0;
    std::vector<FailureEvent> failures_;  // the first kKeptFailures
    std::int64_t failureCount_ = 0;
    std::vector<double> best_;
    double bestValue_ = std::numeric_limits<double>::infinity();
};

// The failure events an objective keeps for the page; the rest are counted.
constexpr std::size_t kKeptFailures = 100;

}  // namespace calibration
