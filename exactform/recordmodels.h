#pragma once
// The models of the exact solves from the case record: the models the
// engine's fit left there (mean, u and k, read as doubles) with the record's
// signs, and variable 1's fit for refitting it to another nominal value.
#include <vector>

#include "caseinput/casedata.h"
#include "exactform/exactmodel.h"
#include "exactform/resistancefit.h"

namespace exactform {

// Variables 1 .. varCount of the record.
std::vector<Variable> variablesOf(const CaseData& data);

// The limit state of the record's set: every variable but the loads whose
// nominal value is 0, which are always 0 and so no term of G.
struct LimitState {
    std::vector<Variable> all;        // variables 1 .. varCount, as variablesOf gives them
    std::vector<bool> leftOut;        // per variable of `all`: a load of nominal value 0
    std::vector<Variable> variables;  // the terms of G, those not left out, in the record's order
};

LimitState limitStateOf(const CaseData& data);

// Variable 1's MEAN/NOMINAL, C.O.V. and kept shape as the engine's fit left
// them, with the GUMBEL constants the engine uses.
ResistanceFit resistanceFitOf(const CaseData& data);

}  // namespace exactform
