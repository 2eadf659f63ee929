/*
 * Runs a calibration on one StudyObjective: measure the start, search, measure the calibrated
 * factors, round them, measure again and write the situations file. Each solve overwrites the
 * objective's outcomes, so they are copied out before the next one. The objective at the rounded
 * factors is then taken from the written sets' indexes, not from the last solve.
 */
#include "study/studycalibration.h"

namespace study {

namespace {

std::vector<calibration::FreeFactor> freeFactorsOf(const StudyFile& study, const StudyPlan& plan) {
    std::vector<calibration::FreeFactor> free;
    for (const std::size_t k : plan.free) {
        const FactorSpec& factor = study.factors[k];
        free.push_back({factor.name, factor.lower, factor.upper, factor.value});
    }
    return free;
}

}  // namespace

StudyCalibration calibrateStudy(const StudyFile& study, const StudyPlan& plan, int threads,
                                calibration::SearchMethod method) {
    StudyCalibration result;
    const std::vector<calibration::FreeFactor> free = freeFactorsOf(study, plan);
    StudyObjective objective(study, plan, study.objective, threads);
    std::vector<double> start;
    for (const calibration::FreeFactor& factor : free) start.push_back(factor.start);
    result.startFactors = factorValues(study, plan, start);
    result.objectiveStart = objective.measure(start);
    result.start = objective.outcomes();
    // The lambda holds the objective by reference, so the counters and warm starts stay in the one
    // object read below.
    result.end = calibration::searchBounded([&](const std::vector<double>& x) { return objective(x); }, free, method);
    // measure counts neither evaluations nor failures, so both totals are the search's alone.
    result.evaluations = objective.evaluations();
    result.failureCount = objective.failureCount();
    result.calibratedFactors = factorValues(study, plan, result.end.factors);
    result.objectiveCalibrated = objective.measure(result.end.factors);
    result.calibrated = objective.outcomes();
    std::vector<double> rounded;
    for (std::size_t k = 0; k < free.size(); ++k) {
        result.factors.push_back(calibration::factorResultOf(free[k], result.end.factors[k]));
        rounded.push_back(result.factors.back().rounded);
    }
    result.roundedFactors = factorValues(study, plan, rounded);
    // The value is dropped: this solve is for the outcomes, whose designs the situations file is
    // given.
    objective.measure(rounded);
    result.rounded = objective.outcomes();
    std::vector<Design> designs;
    for (const PointOutcome& outcome : result.rounded) designs.push_back(outcome.design);
    result.situations = situationsFile(study, plan, result.roundedFactors, designs, threads);
    std::vector<double> betas;
    for (const WrittenPoint& point : result.situations.points) betas.push_back(point.beta);
    result.objectiveRounded = studyValue(plan.points, betas, study.objective);
    return result;
}

}  // namespace study
