#pragma once
// The calibration page's charts against the load ratio chi: the reliability
// diagram (every case's BETA less its target at the rounded factors, one
// series per case labelled with its title), per case a chart of BETA at the
// start, calibrated and rounded factors with the target, and a table of
// BETA per case and chi.
#include <string>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/study.h"

// chiLoads: the names --chi gave (none: the last variable of each case),
// for the page to say how chi was made.
void appendChiCharts(std::string& page, const calibration::Study& study, const calibration::Calibration& result,
                     const std::vector<Text>& chiLoads);
