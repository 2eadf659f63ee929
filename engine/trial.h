#pragma once
#include "caseinput/casedata.h"
#include "engine/repeatwatch.h"

// One trial of the FORM solution for the current nominal values: the
// direction and checking point from the current equivalent normals, then
// iterations in cycles until the checking points and BETA settle or the
// limits are reached; leaves solverMessage and adds the iterations it
// computed to solveIterations. With skipRepeatedStates the
// watch notices repeated states (it is restarted for the trial).
void runTrial(CaseData& data, RepeatWatch& watch);
