#pragma once
// A whole calibration of one study: the optimiser's search, then every set
// at the start, at the calibrated factors and, computed cold as the analysis
// pass's exact check computes it, at the factors rounded to three decimals.
#include <array>
#include <limits>
#include <vector>

#include "calibration/factorplan.h"
#include "calibration/objective.h"
#include "calibration/optimiser.h"
#include "calibration/setindexes.h"
#include "calibration/study.h"

namespace calibration {

struct FactorResult {
    FreeFactor factor;
    double calibrated = 0;
    Text roundedText;  // three decimals, as the calibrated case file writes it
    double rounded = 0;
    bool atBound = false;
    bool atUpper = false;  // at the upper bound; else at the lower one, when at a bound
};

// One set at the start, calibrated and rounded factors.
struct SetRow {
    std::size_t set = 0;  // in Study::sets
    double weight = 1;
    double target = 3;
    SetOutcome start, calibrated;
    // As veskalor computes them for the calibrated case file: Xn(1) by the
    // type code 7 derivation, BETA by the exact check on the program's fit
    // (on another index than FORM's, that index at the check's design point).
    float xn1Rounded = 0;
    double betaRounded = 0;
    double chi = std::numeric_limits<double>::quiet_NaN();  // the set's load ratio
    // On an index other than FORM's: the three indexes at the start and at
    // the rounded factors (there as the analysis pass's --pf computes them).
    SetIndexes startIndexes, roundedIndexes;
};

// Statistics over the sets of positive weight whose BETA is a number.
struct BetaStatistics {
    double objective = 0;
    double mean = 0;
    double deviation = 0;  // the weighted standard deviation
    double minimum = 0;
    double maximum = 0;
    std::int64_t below = 0;  // sets below their target
    std::int64_t failed = 0; // sets without a BETA
};

// A set left out of the calibration because its solve fails at the start
// factors: the whole set, as one of its loads cannot be left out of it.
struct FailingSet {
    std::size_t set = 0;  // in Study::sets
    exactform::Status status = exactform::Status::noConvergence;
};

// The sets whose solve fails at the factors' start values.
std::vector<FailingSet> setsFailingAtTheStart(const Study& study, const FactorPlan& plan, int threads);

// How a study's design point is designed at one set of factors, as the
// calibration page marks it: its design combination ("6.10a with Imposed
// leading") and the Turkstra mode whose BETA is the point's ("Snow leading").
struct PointDesign {
    Text combination, governing;
};

struct Calibration {
    IndexKind index = IndexKind::form;  // the index the objective took
    std::vector<FactorResult> factors;
    std::vector<FailingSet> leftOutSets;  // with the weight 0 in rows
    std::vector<SetRow> rows;
    // Of a study file's calibration, per row: its design at the start,
    // calibrated and rounded factors; empty for a case file's.
    std::vector<std::array<PointDesign, 3>> designs;
    BetaStatistics atStart, atCalibrated, atRounded;
    OptimiserEnd end;
    std::int64_t evaluations = 0;
    std::vector<FailureEvent> failures;
    std::int64_t failureCount = 0;
};

// The statistics of the rows' BETA as betaOf takes it from each row, each
// row weighed by its weight.
BetaStatistics statisticsOf(const std::vector<SetRow>& rows, const std::vector<double>& weights, ObjectiveKind kind,
                            double (*betaOf)(const SetRow&));

// The calibration at the given weights (the weights as given, 0 for the
// sets left out); the objective and the statistics weigh each set by its
// weight divided by the largest, so that no size of equal weights changes
// a value.
Calibration calibrate(const Study& study, const FactorPlan& plan, const std::vector<double>& weights,
                      const std::vector<FailingSet>& leftOutSets, ObjectiveKind kind, int threads,
                      IndexKind index = IndexKind::form);

// The rounded value of a factor as three decimals, the way every value of a
// case file is rounded ("1.146").
Text roundedFactorText(double factor);

// A free factor's result at its calibrated value: the text rounded within
// its bounds and its value, and whether it lies at a bound.
FactorResult factorResultOf(const FreeFactor& free, double calibrated);

}  // namespace calibration
