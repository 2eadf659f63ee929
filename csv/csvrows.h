#pragma once
// The rows of veskalor's two CSV files. NAME.csv has one row per set:
//   case, set, title, mode, type_code, target_beta, variables, beta, pf,
//   xn1, phic, converged, message, exact_beta, exact_pf, exact_xn1,
//   exact_status, agrees
// NAME-variables.csv one row per set and variable:
//   case, set, i, name, dist, xn, mean_ratio, cov, factor, xstar, alpha,
//   cdf, mustar, sigstar, dist_word
// dist is the distribution the set was solved with, dist_word the
// distribution field as the case file holds it.
// A set's rows are formatted on the thread that solved it, from the mode
// column on (set rows) or the i column on (variable rows); the case and set
// numbers and the title are put in front as the rows are written in file
// order.
#include "beyondform/setprobabilities.h"
#include "caseinput/casedata.h"
#include "csv/csvtext.h"
#include "report/setresult.h"

extern const char* const kSetsHeader;
// The columns --pf adds to the sets' rows, each name after a comma:
//   pf_breitung, pf_tvedt, sorm_status, pf_integral, pf_integral_error,
//   beta_integral, integral_method, xn1_integral and xn1_integral_status
//   (DESIGN: how the search for it ended, in the exact check's words)
extern const char* const kProbabilitiesHeader;
extern const char* const kVariablesHeader;

// The set's row from its mode on.
Text setRowTail(const CaseData& solved, const SetResult& result);

// Those columns of the set, each field after a comma.
Text probabilityFields(const CaseData& solved, const beyondform::SetProbabilities& probabilities);

// The row of variable i (1 .. varCount) from its i on.
Text variableRowTail(const CaseData& solved, int i);
