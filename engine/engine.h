#pragma once
// The reliability engine. Its operations act on the case record and on the
// variable selected by varIndex; they keep no data of their own.
#include "caseinput/casedata.h"

void fitAllDistributions(CaseData& data);  // fitDistribution for varIndex = 1 .. varCount
void fitDistribution(CaseData& data);      // model and start equivalent normal of varIndex
void equivalentNormal(CaseData& data);     // cdf, pdf and equivalent normal at xStar(varIndex)
void solveReliability(CaseData& data);     // FORM iteration and, in DESIGN mode, the search
