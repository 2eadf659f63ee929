#include "exactform/exactcheck.h"

#include <cmath>
#include <vector>

#include "caseinput/distributioncodes.h"
#include "exactform/designsolve.h"
#include "exactform/transforms.h"

namespace exactform {

namespace {

// The GUMBEL constants as the engine's fit writes them.
constexpr GumbelConstants kProgramGumbel{1.2825498, 0.57721566};

Family familyOf(std::int16_t code) {
    switch (code) {
        case kLognormal: return Family::lognormal;
        case kGamma: return Family::gamma;
        case kGumbel: return Family::gumbel;
        case kFrechet: return Family::frechet;
        case kWeibull: return Family::weibull;
        default: return Family::normal;
    }
}

std::vector<Variable> variablesOf(const CaseData& data) {
    std::vector<Variable> variables;
    for (int i = 1; i <= data.varCount; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        variables.push_back({{familyOf(data.distCode[s]), static_cast<double>(data.scaleU[s]),
                              static_cast<double>(data.shapeK[s]), static_cast<double>(data.meanValue[s])},
                             static_cast<double>(data.sign[s])});
    }
    return variables;
}

ResistanceFit resistanceFitOf(const CaseData& data) {
    ResistanceFit fit;
    fit.family = familyOf(data.distCode[1]);
    fit.meanPerNominal = std::fabs(data.modelBias[1]);
    fit.cov = data.modelCov[1];
    fit.shape = data.shapeK[1];
    fit.gumbel = kProgramGumbel;
    return fit;
}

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
