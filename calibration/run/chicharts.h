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

// chiRule: how chi was made, as the page says it (HTML).
void appendChiCharts(std::string& page, const calibration::Study& study, const calibration::Calibration& result,
                     const std::string& chiRule);

// The rule of a case file's calibration: the loads --chi named (none: the
// last variable of each case).
std::string chiRuleOf(const std::vector<Text>& chiLoads);
