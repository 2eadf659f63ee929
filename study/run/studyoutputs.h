#pragma once
// The study run's CSV file NAME-calibration.csv, one row per situation, chi
// and Turkstra mode:
//   situation, chi, mode, weight, target_beta, then for the start, the
//   calibrated and the rounded factors each design_equation,
//   design_leading, z, beta, governs
// (mode and design_leading the leading action's name, "none" at chi 0; z
// per unit of the total characteristic load; governs whether the mode gave
// the point's BETA; the rounded factors' beta and z as the written
// situations file holds them), and the calibration page's view of a study:
// a situation as a case, a chi as a set.
#include "calibration/calibration.h"
#include "calibration/study.h"
#include "study/studycalibration.h"
#include "textlayer/filetable.h"

extern const char* const kStudyCalibrationHeader;

// A Turkstra mode or design combination's leading action as the outputs
// name it ("Imposed leading"; "permanent actions only" for kNoLeading).
Text leadingText(const study::StudyFile& file, const study::DesignPoint& point, int slot);

void writeStudyCalibrationCsv(FileTable& files, int fileNumber, const study::StudyFile& file,
                              const study::StudyPlan& plan, const study::StudyCalibration& result);

// The situations as the page's cases (numbered from 1), the points as their sets.
calibration::Study pageStudy(const study::StudyFile& file, const study::StudyPlan& plan);
// The points' rows at the start, calibrated and rounded factors, with their
// statistics and their designs.
calibration::Calibration pageCalibration(const study::StudyFile& file, const study::StudyPlan& plan,
                                         const study::StudyCalibration& result);
