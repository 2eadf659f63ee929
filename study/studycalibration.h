#pragma once
// A study's whole calibration: the search for the free factors (COBYLA, a
// derivative-free search that copes with the kinks where two design
// combinations balance), then every design point at the start, at the
// calibrated factors and at the factors rounded to three decimals, the last
// checked on the written situations file as veskalor's exact check computes it.
#include <cstdint>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/optimiser.h"
#include "study/situationsfile.h"
#include "study/studyobjective.h"
#include "study/studyplan.h"

namespace study {

struct StudyCalibration {
    std::vector<calibration::FactorResult> factors;  // the free factors, in the file's order
    std::vector<double> startFactors, calibratedFactors, roundedFactors;  // every factor's value
    std::vector<PointOutcome> start, calibrated, rounded;  // per design point
    SituationsFile situations;                              // at the rounded factors
    double objectiveStart = 0, objectiveCalibrated = 0, objectiveRounded = 0;  // the last of the written file
    calibration::OptimiserEnd end;
    std::int64_t evaluations = 0;
    std::int64_t failureCount = 0;
};

StudyCalibration calibrateStudy(const StudyFile& study, const StudyPlan& plan, int threads,
                                calibration::SearchMethod method = calibration::SearchMethod::cobyla);

}  // namespace study
