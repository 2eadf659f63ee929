#pragma once
// SORM and the integrated failure probability of one set of a case file, at
// the design point of the set's exact FORM check (ANALYSIS: the set's limit
// state; DESIGN: the limit state at the exact root Xn(1)), and in DESIGN
// mode the Xn(1) whose integrated index is the target.
#include <cstdint>
#include <limits>

#include "beyondform/integral.h"
#include "beyondform/sorm.h"
#include "caseinput/casedata.h"
#include "exactform/exactcheck.h"

namespace beyondform {

struct SetProbabilities {
    SormResult sorm;          // no-design-point where the exact solve failed
    IntegralResult integral;  // no-design-point likewise
    double betaIntegral = std::numeric_limits<double>::quiet_NaN();
    // DESIGN: the Xn(1) whose integrated index is the target, and how its
    // search ended (where the exact check finds no design point, as that
    // ended); not-a-number otherwise.
    exactform::Status designStatus = exactform::Status::noRoot;
    double xn1Integral = std::numeric_limits<double>::quiet_NaN();
};

// `solved` and `check` as the CSV rows take them: the set's record after its
// report lines and the set's exact check.
SetProbabilities probabilitiesOf(const CaseData& solved, const exactform::ExactCheck& check);

}  // namespace beyondform
