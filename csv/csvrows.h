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
#include "caseinput/casedata.h"
#include "csv/csvtext.h"
#include "report/setresult.h"

extern const char* const kSetsHeader;
extern const char* const kVariablesHeader;

// The set's row from its mode on.
Text setRowTail(const CaseData& solved, const SetResult& result);

// The row of variable i (1 .. varCount) from its i on.
Text variableRowTail(const CaseData& solved, int i);
