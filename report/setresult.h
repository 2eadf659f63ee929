#pragma once
// What a solved set gives beside its report lines: the values the report
// shows (BETA, Xn(1), PHIc, the message) and the exact FORM check of the same
// set. The CSV files read a set so, and so may any other consumer of a run's
// per-set results.
#include <cmath>

#include "caseinput/casedata.h"
#include <optional>

#include "beyondform/setprobabilities.h"
#include "exactform/exactcheck.h"

struct SetResult {
    float beta = NAN;
    // DESIGN: the design value the report shows in bold; ANALYSIS: Xn(1) of
    // the Nominal values row (given, or derived by type code 7).
    float xn1 = NAN;
    float phic = NAN;       // the PHIc line's value; not-a-number where the report writes none
    bool converged = true;  // the set's block has no message line
    Text message;           // the message line as the report writes it, empty when none
    exactform::ExactCheck exact;
    // SORM and the integrated failure probability at the exact check's
    // design point, where an output asks for them (--pf).
    std::optional<beyondform::SetProbabilities> probabilities;
};

// From the set's record after its report lines (in DESIGN mode nominal(1) is
// then the design value), the phiC those lines showed (not-a-number for
// none) and Xn(1) as the set gave it, before any DESIGN search;
// withProbabilities: the probabilities beyond FORM too.
SetResult setResultOf(const CaseData& solved, float phiC, float givenNominal, bool withProbabilities);
