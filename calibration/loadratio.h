#pragma once
// The load ratio chi of each set, against which a code's BETA is judged:
// the share of the variable loads' nominal values in the sum of every
// load's nominal value (Xn(i) for i >= 2, without factors), so that
// chi = Qk / (Gk + Qk) for one permanent and one variable load. A
// favourable load (a negative factor) counts in neither sum; a total of 0
// gives NaN. The variable loads are the variables whose name fields are
// one of the names given; with none given, the last variable of each case
// (a case file's usual order: resistance, permanent load, variable load).
#include <vector>

#include "calibration/study.h"
#include "textlayer/textops.h"

namespace calibration {

// Why the names of the variable loads are refused, or the empty text: a
// name that is the resistance (variable 1) of a taking-part case, or that
// no load of a taking-part case has. fileName names the study.
Text checkVariableLoads(const Study& study, const std::vector<Text>& names, const Text& fileName);

// chi of every set of study.sets.
std::vector<double> loadRatios(const Study& study, const std::vector<Text>& names);

}  // namespace calibration
