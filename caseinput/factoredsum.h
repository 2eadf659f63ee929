#pragma once
#include "caseinput/casedata.h"

// The factored loads of the design equation: nominal(i) * partialFactor(i)
// summed over the variables 2 .. varCount, one term at a time into a single.
// 0 with fewer than two variables.
Single factoredSum(const CaseData& data);

// The nominal resistance of type code 7: the factored loads over variable
// 1's partial factor, rounded as an input value is (round3).
Single derivedResistance(const CaseData& data);
