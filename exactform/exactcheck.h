#pragma once
// The exact FORM check of one set as the report shows it: the set's limit
// state solved again from the models the case record holds (mean, u and k,
// read as doubles), and whether the report's own value agrees with it.
#include <limits>

#include "caseinput/casedata.h"
#include "exactform/exactstatus.h"

namespace exactform {

struct ExactCheck {
    Status status = Status::noVariables;
    // ANALYSIS: the index of the set; DESIGN: the index the reported design
    // value achieves. Not-a-number where it could not be found.
    double beta = std::numeric_limits<double>::quiet_NaN();
    double pf = std::numeric_limits<double>::quiet_NaN();  // Phi(-beta)
    // DESIGN: the Xn(1) whose exact index is the target; otherwise not-a-number.
    double nominal = std::numeric_limits<double>::quiet_NaN();
    // ANALYSIS: |BETA - beta| <= 0.005 + 1e-4 |beta|; DESIGN: |Xn(1) -
    // nominal| <= 1e-3 |nominal|. Meaningful only where status is ok.
    bool agrees = false;
};

// `data` holds the set after the solve and the report's lines of the set, so
// that in DESIGN mode nominal(1) is the design value the report shows and
// variable 1's model is the one for that value; givenNominal is Xn(1) as the
// set gave it, where the root search starts when the design value is not a
// positive number.
ExactCheck checkSet(const CaseData& data, float givenNominal);

}  // namespace exactform
