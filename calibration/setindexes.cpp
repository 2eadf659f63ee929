/*
 * Computes the reliability indexes of a set in three ways, from FORM, from SORM and from an
 * integrated failure probability, and gives each kind its wording for the outputs. indexOf
 * computes a single kind from a solve and indexesOf collects all three through it, while
 * checkedIndexes takes them from an exact check of a record. A set without a solution keeps the
 * not-a-number defaults of SetIndexes. In every switch the default branch stands for the integral,
 * so a new kind needs a case of its own in each.
 */
#include "calibration/setindexes.h"

#include "beyondform/designpointset.h"
#include "beyondform/integral.h"
#include "beyondform/setprobabilities.h"
#include "beyondform/sorm.h"

namespace calibration {

double indexOf(IndexKind kind, const std::vector<exactform::Variable>& variables, const exactform::FormResult& form) {
    switch (kind) {
        case IndexKind::form: return form.beta;
        case IndexKind::sorm: {
            // SORM works at the design point FORM found, so it needs form.u as well as BETA. The
            // probability and its complement are passed together because neither can always be
            // recovered from the other: in a double, 1 - 1e-17 is exactly 1.
            const beyondform::SormResult sorm = beyondform::sormAt(variables, form.u, form.beta);
            return beyondform::indexOfProbability(sorm.pfTvedt, sorm.complementTvedt);
        }
        default:
            // The integration is built around the same design point, with a seed computed from the
            // set's variables.
            return beyondform::integralIndex(beyondform::integrateFailure(
                variables, beyondform::designPointSet(variables, form.u), beyondform::seedOf(variables)));
    }
}

SetIndexes indexesOf(const std::vector<exactform::Variable>& variables, const exactform::FormResult& form) {
    SetIndexes indexes;
    // indexOf requires a solve with status ok, so a failed one returns before any index is
    // computed.
    if (form.status != exactform::Status::ok) return indexes;
    indexes.form = form.beta;
    indexes.sorm = indexOf(IndexKind::sorm, variables, form);
    indexes.integral = indexOf(IndexKind::integral, variables, form);
    return indexes;
}

SetIndexes checkedIndexes(const CaseData& record, const exactform::ExactCheck& check) {
    SetIndexes indexes;
    if (check.status != exactform::Status::ok) return indexes;
    // One call supplies both the SORM probabilities and the integrated index; BETA comes straight
    // from the check.
    const beyondform::SetProbabilities probabilities = beyondform::probabilitiesOf(record, check);
    indexes.form = check.beta;
    indexes.sorm = beyondform::indexOfProbability(probabilities.sorm.pfTvedt, probabilities.sorm.complementTvedt);
    indexes.integral = probabilities.betaIntegral;
    return indexes;
}

double indexAmong(IndexKind kind, const SetIndexes& indexes) {
    switch (kind) {
        case IndexKind::form: return indexes.form;
        case IndexKind::sorm: return indexes.sorm;
        default: return indexes.integral;
    }
}

const char* indexKindText(IndexKind kind) {
    switch (kind) {
        case IndexKind::form: return "form";
        case IndexKind::sorm: return "sorm";
        default: return "integral";
    }
}

const char* indexKindMeaning(IndexKind kind) {
    switch (kind) {
        case IndexKind::form: return "FORM's BETA at the nearest design point";
        case IndexKind::sorm: return "-Phi^-1 of Tvedt's SORM failure probability at the nearest design point";
        default: return "-Phi^-1 of the integrated failure probability";
    }
}

}  // namespace calibration
