#pragma once
#include "caseinput/casedata.h"

// equivalentNormal, with the choice to skip the cdfValue and pdfValue of a
// NORMAL or LOGNOR variable, whose equivalent normal does not need them
// (the solver's iterations overwrite them with the next variable's). Codes
// 3 to 6 always set both, as their equivalent normal is formed from them.
void updateEquivalentNormal(CaseData& data, bool withCdfAndPdf);
