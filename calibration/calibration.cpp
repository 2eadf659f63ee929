/*
 * Runs a calibration from start to result: every set is solved at the start factors, the optimiser
 * moves the free factors, every set is solved again where it ended, and each is then recomputed
 * from a copied case record with the rounded factors. One StudyObjective serves both measurements
 * and the search, and its outcomes are overwritten each time, so the rows must copy them before
 * the next solve. The recomputation runs in parallel, each step filling its own row. The
 * statistics come last, from the finished rows and the same relative weights as the objective.
 */
#include "calibration/calibration.h"

#include <algorithm>
#include <cmath>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "caseinput/factoredsum.h"
#include "caseinput/round3.h"
#include "engine/engine.h"
#include "exactform/exactcheck.h"
#include "exactform/designpoints.h"
#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

namespace calibration {

namespace {

constexpr double kAtBound = 1e-6;  // relative distance from a bound that counts as at it

// The margin is a fraction of the bound itself: a lower bound of 0.5 counts as reached up to
// 0.5000005.
bool atLower(double x, const FreeFactor& factor) { return x <= factor.lower * (1 + kAtBound); }
bool atUpper(double x, const FreeFactor& factor) { return x >= factor.upper * (1 - kAtBound); }

// The order is that of plan.free, because FactorPlan::factor looks a value up by its position in
// this vector.
std::vector<double> startOf(const FactorPlan& plan) {
    std::vector<double> start;
    for (const FreeFactor& factor : plan.free) start.push_back(factor.start);
    return start;
}

// Each weight divided by the largest.
std::vector<double> relativeWeights(const std::vector<double>& weights) {
    // Weights 2, 4 and 1 become 0.5, 1 and 0.25. When no weight is positive, largest stays 0 and
    // the weights pass through unchanged, which avoids a division by zero.
    double largest = 0;
    for (const double w : weights) largest = std::max(largest, w);
    std::vector<double> relative;
    for (const double w : weights) relative.push_back(largest > 0 ? w / largest : w);
    return relative;
}

// The factor's three decimals, one thousandth toward the inside where the
// nearest lie beyond a bound (the bounds always hold a value of three
// decimals between them).
Text roundedWithin(double x, const FreeFactor& factor) {
    const Text nearest = roundedFactorText(x);
    // The bounds are tested against the value read back from the text, since the rounding itself
    // can cross a bound: with an upper bound of 1.2346, x = 1.2346 rounds to 1.235, which lies
    // above it, and 1.234 is returned.
    const double value = static_cast<double>(textToNumber(nearest));
    if (value > factor.upper) return roundedFactorText(value - 0.001);
    if (value < factor.lower) return roundedFactorText(value + 0.001);
    return nearest;
}

// The set as veskalor's analysis pass computes it from the case file with the
// rounded factors: the case's record with the set's values, the factors read
// back from their text, Xn(1) derived, every model fitted by the engine and
// the exact check's index.
void coldRow(const Study& study, const FactorPlan& plan, const std::vector<float>& rounded, IndexKind index,
             SetRow& row) {
    const StudySet& set = study.sets[row.set];
    // A copy, because sets of the same case are computed at the same time and each puts its own
    // values into the record.
    CaseData record = *study.cases[set.caseIndex].record;
    for (std::size_t i = 0; i < set.nominal.size(); ++i) {
        // The record counts variables from 1 and the set from 0, hence i + 1. An index of -1 in
        // the plan leaves the case's own factor in place.
        record.nominal[i + 1] = set.nominal[i];
        const int k = plan.freeIndex[set.caseIndex][i];
        if (k >= 0) record.partialFactor[i + 1] = rounded[static_cast<std::size_t>(k)];
    }
    // This must follow the loop, as the resistance is derived from the loads and factors just
    // written, and come before the fit, which needs the new Xn(1).
    record.nominal[1] = derivedResistance(record);
    fitAllDistributions(record);
    row.xn1Rounded = record.nominal[1];
    const exactform::ExactCheck check = exactform::checkSet(record, record.nominal[1]);
    row.betaRounded = check.beta;
    // For FORM's index the check's BETA is already the answer, and roundedIndexes keeps its
    // default. For another index the BETA set above is replaced below.
    if (index == IndexKind::form) return;
    row.roundedIndexes = checkedIndexes(record, check);
    row.betaRounded = indexAmong(index, row.roundedIndexes);
}

// The three indexes of the set at the start, at its nearest design point.
SetIndexes startIndexes(const StudySet& set, double xn1) {
    // Copied because the resistance model is replaced by the one fitted at xn1, while the study's
    // set has to stay as it is for other readers.
    std::vector<exactform::Variable> variables = set.variables;
    variables[0].model = exactform::fitResistance(set.resistance, xn1);
    return indexesOf(variables, exactform::nearestDesignPoint(variables));
}

}  // namespace

BetaStatistics statisticsOf(const std::vector<SetRow>& rows, const std::vector<double>& weights, ObjectiveKind kind,
                            double (*betaOf)(const SetRow&)) {
    BetaStatistics stats;
    double weightSum = 0, sum = 0, lossSum = 0;
    // NaN stands for no BETA seen yet. If no row counts, both keep it, and the mean, deviation and
    // objective become NaN too through 0 / 0.
    stats.minimum = stats.maximum = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t s = 0; s < rows.size(); ++s) {
        const SetRow& row = rows[s];
        const double w = weights[s];
        // Skips sets left out with weight 0 before their BETA is looked at, so they do not count
        // as failed. A NaN weight is skipped as well.
        if (!(w > 0)) continue;
        const double beta = betaOf(row);
        if (!std::isfinite(beta)) {
            ++stats.failed;
            continue;
        }
        weightSum += w;
        sum += w * beta;
        // Failed sets add nothing here, whereas StudyObjective::valueOfOutcomes charges them a
        // penalty, so the two objectives can differ when a set fails.
        lossSum += w * lossOf(kind, beta - row.target);
        stats.minimum = std::isnan(stats.minimum) ? beta : std::min(stats.minimum, beta);
        stats.maximum = std::isnan(stats.maximum) ? beta : std::max(stats.maximum, beta);
        if (beta < row.target) ++stats.below;
    }
    stats.mean = sum / weightSum;
    stats.objective = lossSum / weightSum;
    // A second pass, as the deviation needs the finished mean. Its filter must match the first
    // pass, whose weightSum it divides by: BETAs 3 and 4 of weight 1 give mean 3.5, squares 0.5
    // and deviation sqrt(0.5 / 2) = 0.5.
    double squares = 0;
    for (std::size_t s = 0; s < rows.size(); ++s) {
        const double beta = betaOf(rows[s]);
        if (weights[s] > 0 && std::isfinite(beta)) squares += weights[s] * (beta - stats.mean) * (beta - stats.mean);
    }
    stats.deviation = std::sqrt(squares / weightSum);
    return stats;
}

Text roundedFactorText(double factor) { return trimBlanks(maskNumber("_ ##.###", factor)); }

FactorResult factorResultOf(const FreeFactor& free, double calibrated) {
    FactorResult factor;
    factor.factor = free;
    factor.calibrated = calibrated;
    factor.roundedText = roundedWithin(calibrated, free);
    factor.rounded = static_cast<double>(textToNumber(factor.roundedText));
    // Tested on the calibrated value, not the rounded one: rounding can move a factor by far more
    // than the margin of 1e-6.
    factor.atUpper = atUpper(calibrated, free);
    factor.atBound = factor.atUpper || atLower(calibrated, free);
    return factor;
}

std::vector<FailingSet> setsFailingAtTheStart(const Study& study, const FactorPlan& plan, int threads) {
    StudyObjective objective(study, plan, std::vector<double>(study.sets.size(), 1.0), ObjectiveKind::symmetric,
                             threads);
    // Only the statuses are used afterwards, so the returned value is dropped and neither the loss
    // kind nor the equal weights affect the result.
    objective.measure(startOf(plan));
    std::vector<FailingSet> failing;
    for (std::size_t s = 0; s < study.sets.size(); ++s) {
        const exactform::Status status = objective.outcomes()[s].status;
        if (status != exactform::Status::ok) failing.push_back({s, status});
    }
    return failing;
}

Calibration calibrate(const Study& study, const FactorPlan& plan, const std::vector<double>& weights,
                      const std::vector<FailingSet>& leftOutSets, ObjectiveKind kind, int threads, IndexKind index) {
    const std::vector<double> relative = relativeWeights(weights);
    StudyObjective objective(study, plan, relative, kind, threads, index);
    Calibration result;
    result.index = index;
    const bool allIndexes = index != IndexKind::form;
    result.leftOutSets = leftOutSets;
    // measure solves sets of weight 0 too, which the search skips, so left-out sets also get a
    // start outcome. It also leaves each solved set's design point as the warm start for the
    // search.
    objective.measure(startOf(plan));
    result.rows.resize(study.sets.size());
    for (std::size_t s = 0; s < study.sets.size(); ++s) {
        SetRow& row = result.rows[s];
        row.set = s;
        row.weight = weights[s];
        row.target = objective.targetOf(s);
        row.start = objective.outcomes()[s];
    }
    result.end = optimise(objective, plan.free);
    result.evaluations = objective.evaluations();
    result.failures = objective.failures();
    result.failureCount = objective.failureCount();
    // The outcomes still belong to the last point the search tried, which need not be the one it
    // returned, and sets of weight 0 were last solved at the start. Solving all again makes
    // row.calibrated match end.factors.
    objective.measure(result.end.factors);
    std::vector<float> rounded;
    for (std::size_t k = 0; k < plan.free.size(); ++k) {
        const FactorResult factor = factorResultOf(plan.free[k], result.end.factors[k]);
        // Taken from the text rather than from the calibrated value, so that coldRow works with
        // exactly the factor that is shown.
        rounded.push_back(round3(toSingle(textToNumber(factor.roundedText))));
        result.factors.push_back(factor);
    }
    for (std::size_t s = 0; s < study.sets.size(); ++s) result.rows[s].calibrated = objective.outcomes()[s];
    oneapi::tbb::task_arena arena(threads > 0 ? threads : 1);
    arena.execute([&] {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, result.rows.size()),
                                  [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
                                      for (std::size_t s = range.begin(); s != range.end(); ++s) {
                                          // Rows were sized before the loop and each index is
                                          // visited once, so the tasks need no lock; the study,
                                          // the plan and the rounded factors are only read.
                                          SetRow& row = result.rows[s];
                                          coldRow(study, plan, rounded, index, row);
                                          if (allIndexes) row.startIndexes = startIndexes(study.sets[s], row.start.xn1);
                                      }
                                  });
    });
    result.atStart = statisticsOf(result.rows, relative, kind, [](const SetRow& row) { return row.start.beta; });
    result.atCalibrated = statisticsOf(result.rows, relative, kind, [](const SetRow& row) { return row.calibrated.beta; });
    result.atRounded = statisticsOf(result.rows, relative, kind, [](const SetRow& row) { return row.betaRounded; });
    return result;
}

}  // namespace calibration
