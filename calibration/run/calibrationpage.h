#pragma once
// The calibration page NAME-calibration.html, self-contained like the
// summary page (inline SVG and CSS, no script): the free factors, the
// statistics of BETA at the start, calibrated and rounded factors, the
// charts against the load ratio chi (the reliability diagram of every case,
// a chart per case, a table of BETA by case and chi), the cases and sets
// left out and why, and the optimiser's evaluations and how it stopped.
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/study.h"
#include "textlayer/filetable.h"

struct CalibrationHeading {
    Text caseFileName;  // bytes as given
    Text runDate, runTime;
    calibration::ObjectiveKind objective = calibration::ObjectiveKind::symmetric;
    std::string chiRule;  // how chi was made, as the page says it (HTML)
};

std::string calibrationPage(const CalibrationHeading& heading, const calibration::Study& study,
                            const calibration::Calibration& result);

// The page in one write.
void writeCalibrationPage(FileTable& files, int fileNumber, const CalibrationHeading& heading,
                          const calibration::Study& study, const calibration::Calibration& result);
