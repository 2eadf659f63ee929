#include "exactform/exactcheck.h"

#include <cmath>
#include <vector>

#include "caseinput/distributioncodes.h"
#include "exactform/designsolve.h"
#include "exactform/recordmodels.h"
#include "exactform/transforms.h"

namespace exactform {

namespace {

bool positive(double x) { return std::isfinite(x) && x > 0; }

void setIndex(ExactCheck& check, const FormResult& form) {
    if (form.status != Status::ok) return;
    check.beta = form.beta;
    check.pf = normalUpperTail(form.beta);
}

ExactCheck checkAnalysis(const CaseData& data, const std::vector<Variable>& variables) {
    ExactCheck check;
    const FormResult form = solveForm(variables);
    check.status = form.status;
    setIndex(check, form);
    check.agrees = std::fabs(data.beta - check.beta) <= 0.005 + 1e-4 * std::fabs(check.beta);
    return check;
}

ExactCheck checkDesign(const CaseData& data, const std::vector<Variable>& variables, float givenNominal) {
    ExactCheck check;
    const ResistanceFit fit = resistanceFitOf(data);
    const double reported = data.nominal[1];
    const double x0 = positive(reported) ? reported : positive(givenNominal) ? givenNominal : 1.0;
    const DesignResult design = solveDesign(variables, fit, data.targetBeta, x0);
    // The record holds variable 1's model for the design value the report shows.
    const FormResult form = solveForm(variables);
    check.status = design.status != Status::ok ? design.status : form.status;
    if (design.status == Status::ok) check.nominal = design.nominal;
    setIndex(check, form);
    check.agrees = std::fabs(reported - check.nominal) <= 1e-3 * std::fabs(check.nominal);
    return check;
}

}  // namespace

ExactCheck checkSet(const CaseData& data, float givenNominal) {
    if (data.varCount < 1) return ExactCheck{};
    const std::vector<Variable> variables = variablesOf(data);
    return data.mode == kAnalysis ? checkAnalysis(data, variables) : checkDesign(data, variables, givenNominal);
}

}  // namespace exactform
