#pragma once
// The exact FORM check of one set as the report shows it: the set's limit
// state solved again from the models the case record holds (mean, u and k,
// read as doubles), and whether the report's own value agrees with it.
#include <limits>
#include <vector>

#include "caseinput/casedata.h"
#include "exactform/exactmodel.h"
#include "exactform/exactstatus.h"

namespace exactform {

// The exact solve of a set whose values an exact report shows: ANALYSIS the
// set's limit state as given; DESIGN the limit state at the exact design
// value (the root), solved once more there.
//
// Per-variable vectors have one entry per variable of the set, variable 1
// first (entry i - 1 for variable i). `models` is filled for every set with
// variables; u, x, slope and alpha only where status is ok (empty
// otherwise).
//
// A load whose nominal value is 0 is a variable that is always 0: it is left
// out of the limit state (leftOut true), with x 0, u 0, slope 0 and alpha 0;
// its model is the record's, which may not be usable (isUsable false), so an
// exact report takes none of its values from equivalentNormalAt.
struct ExactSolve {
    // ok; DESIGN: no-root where no Xn(1) reaches the target, or the solve at
    // the root misses it; no-convergence, bad-input, no-variables; no-failure
    // where the limit state left cannot be reached (no load left and a
    // resistance that is never negative).
    Status status = Status::noVariables;
    // The index of the solve: ANALYSIS the set's; DESIGN the index at the
    // root, within a small tolerance of the target. Not-a-number where status
    // is not ok.
    double beta = std::numeric_limits<double>::quiet_NaN();
    double pf = std::numeric_limits<double>::quiet_NaN();  // Phi(-beta)
    // Xn(1) of the solve: DESIGN the root (not-a-number where there is
    // none); ANALYSIS nominal(1) as the record holds it.
    double nominal = std::numeric_limits<double>::quiet_NaN();
    // The models solved with (family, u, k, mean as in exactmodel.h): the
    // record's, read as doubles; in DESIGN mode, where status is ok, variable
    // 1 refitted at the root as the engine's fit would refit it.
    std::vector<Model> models;
    std::vector<bool> leftOut;  // a zero load, not part of the limit state
    std::vector<double> u;      // u*, the design point in standard normal space
    std::vector<double> x;      // x*, the design point in the variables' own space (X*(i))
    // dx(i)/du(i) at u*: the diagonal of the transform's Jacobian; it is also
    // sig*(i), the standard deviation of the equivalent normal at x*.
    std::vector<double> slope;
    // ALPHA(i) = -dG/du(i) / |grad G| at u*, in the report's sign
    // convention: negative for the resistance, positive for a load.
    std::vector<double> alpha;
};

// The check of a set against the report's own value (the CSV files read it),
// with the exact solve an exact report shows.
struct ExactCheck {
    // The status of what `agrees` judges the report by: ANALYSIS the solve;
    // DESIGN the root search (with its solve at the root).
    Status status = Status::noVariables;
    // ANALYSIS: the index of the set; DESIGN: the index the reported design
    // value achieves. Both of the nearest design point (nearestDesignPoint).
    // Not-a-number where it could not be found, such as a
    // design value of the iteration that ran away so far that the index is
    // below what a double's normal cdf can tell from 0.
    double beta = std::numeric_limits<double>::quiet_NaN();
    double pf = std::numeric_limits<double>::quiet_NaN();  // Phi(-beta)
    // DESIGN: the Xn(1) whose exact index is the target; otherwise not-a-number.
    double nominal = std::numeric_limits<double>::quiet_NaN();
    // ANALYSIS: |BETA - beta| <= 0.005 + 1e-4 |beta|; DESIGN: |Xn(1) -
    // nominal| <= 1e-3 |nominal|. Meaningful only where status is ok.
    bool agrees = false;
    // The solve an exact report shows. ANALYSIS: the same solve as status,
    // beta and pf; DESIGN: the solve at the root, with a status of its own
    // (the same as status), apart from the solve at the reported design
    // value, whose index beta and pf hold.
    ExactSolve solve;
};

// `data` holds the set after the solve and the report's lines of the set, so
// that in DESIGN mode nominal(1) is the design value the report shows and
// variable 1's model is the one for that value; givenNominal is Xn(1) as the
// set gave it, where the root search starts when the design value is not a
// positive number.
ExactCheck checkSet(const CaseData& data, float givenNominal);

}  // namespace exactform
