#pragma once
#include "caseinput/casedata.h"

// The factored loads of the design equation: nominal(i) * partialFactor(i)
// summed over the variables 2 .. varCount, one term at a time into a single.
// 0 with fewer than two variables.
Single factoredSum(const CaseData& data);
