#pragma once
#include "caseinput/casedata.h"

// The w = 1/k at which the FRECHE (sign -1) or WEIBUL (sign +1) model has
// the C.O.V. V, searched from the start value given.
Single solveShape(const CaseData& data, int sign, Single start, Single V);
