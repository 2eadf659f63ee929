#pragma once
// The indexes of a set at its design point that a calibration can aim at:
// FORM's BETA, -Phi^-1 of Tvedt's SORM probability, and -Phi^-1 of the
// integrated failure probability (not-a-number where one has no value).
#include <limits>
#include <vector>

#include "calibration/request.h"
#include "caseinput/casedata.h"
#include "exactform/exactcheck.h"
#include "exactform/exactmodel.h"
#include "exactform/formsolve.h"

namespace calibration {

struct SetIndexes {
    double form = std::numeric_limits<double>::quiet_NaN();
    double sorm = std::numeric_limits<double>::quiet_NaN();
    double integral = std::numeric_limits<double>::quiet_NaN();
};

// The index of the kind at the solve's design point; form must have status ok.
double indexOf(IndexKind kind, const std::vector<exactform::Variable>& variables, const exactform::FormResult& form);

SetIndexes indexesOf(const std::vector<exactform::Variable>& variables, const exactform::FormResult& form);

// The indexes of a record's set as veskalor --csv --pf computes them: the
// exact check's BETA, and -Phi^-1 of Tvedt's probability and the integrated
// index at the check's design point (every one not-a-number where the check
// found none). `record` with its models fitted, as the check took it.
SetIndexes checkedIndexes(const CaseData& record, const exactform::ExactCheck& check);

// The index of the kind among the three.
double indexAmong(IndexKind kind, const SetIndexes& indexes);

// "form", "sorm", "integral".
const char* indexKindText(IndexKind kind);

// What the index of the kind is, as the calibration's outputs say it:
// "FORM's BETA at the nearest design point" and the like.
const char* indexKindMeaning(IndexKind kind);

}  // namespace calibration
