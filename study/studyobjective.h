#pragma once
// A study's objective at trial factors: per design point the design z (the
// largest combination times the divisor), then each Turkstra mode's exact
// FORM index at that z (or the study's other index at its design point) (the resistance refitted to R_k = z, the mode's
// nearest design point, warm-started from its last one); the point's BETA
// the smallest over its modes; the weighted mean of
// the points' losses (weights normalised), summed in point order. The points
// of an evaluation are solved on every thread of the arena, each into its
// own slot, so the value is the same bits whatever the thread count.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "calibration/objective.h"
#include "exactform/exactstatus.h"
#include "study/studyplan.h"

namespace study {

// One design point at one trial point.
struct PointOutcome {
    Design design;
    std::vector<double> modeBeta;  // per mode; not-a-number where its solve failed
    double beta = std::numeric_limits<double>::quiet_NaN();  // the smallest over the modes
    std::size_t governing = 0;     // the mode that gave it
    exactform::Status status = exactform::Status::noConvergence;  // ok where every mode's solve is
};

class StudyObjective {
public:
    StudyObjective(const StudyFile& study, const StudyPlan& plan, calibration::ObjectiveKind kind, int threads);
    ~StudyObjective();

    // One evaluation of the search at the free factors x; its value.
    double operator()(const std::vector<double>& x);
    // Every point solved at x without counting an evaluation; the value there.
    double measure(const std::vector<double>& x);

    const std::vector<PointOutcome>& outcomes() const { return outcomes_; }  // of the last solve
    std::int64_t evaluations() const { return evaluations_; }
    std::int64_t failureCount() const { return failureCount_; }

private:
    void solvePoints(const std::vector<double>& x);
    void solvePoint(std::size_t p, const std::vector<double>& factors);
    double valueOfOutcomes(bool countFailures);

    const StudyFile& study_;
    const StudyPlan& plan_;
    calibration::ObjectiveKind kind_;
    struct Arena;
    std::unique_ptr<Arena> arena_;
    double weightSum_ = 0;
    // Per point and mode: where its next solve starts.
    std::vector<std::vector<std::vector<double>>> lastU_;
    std::vector<double> lastBeta_;  // per point: its last BETA
    std::vector<PointOutcome> outcomes_;
    std::int64_t evaluations_ = 0;
    std::int64_t failureCount_ = 0;
};

// The loss of a point's BETA, normalised weight and target as the objective
// sums it; the mean over the points of positive weight.
double studyValue(const std::vector<DesignPoint>& points, const std::vector<double>& betas,
                  calibration::ObjectiveKind kind);

}  // namespace study
