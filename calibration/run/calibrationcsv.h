#pragma once
// The calibration's CSV files: NAME-factors.csv, one row per free factor
//   name, lower, upper, start, calibrated, rounded, at_bound
// and NAME-calibration.csv, one row per taking-part set
//   case, set, title, weight, target_beta, xn1_start, beta_start,
//   xn1_calibrated, beta_calibrated, xn1_rounded, beta_rounded, chi, index
// where beta_start, beta_calibrated and beta_rounded are of the index the
// objective took, which `index` names (form, sorm or integral); on SORM's or the integrated index also the three indexes
// at the start and at the rounded factors:
//   beta_start_form, beta_start_sorm, beta_start_integral,
//   beta_rounded_form, beta_rounded_sorm, beta_rounded_integral
// with numbers as veskalor's other CSV files write them: 10 significant
// digits for doubles, the shortest form of a single, "nan" and "inf".
#include "calibration/calibration.h"
#include "calibration/study.h"
#include "textlayer/filetable.h"

extern const char* const kFactorsHeader;
extern const char* const kCalibrationHeader;
extern const char* const kIndexesHeader;

void writeFactorsCsv(FileTable& files, int fileNumber, const calibration::Calibration& result);
void writeCalibrationCsv(FileTable& files, int fileNumber, const calibration::Study& study,
                         const calibration::Calibration& result);
