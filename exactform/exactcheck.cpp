#include "exactform/exactcheck.h"

#include <cmath>
#include <vector>

#include "exactform/designpoints.h"
#include "exactform/designsolve.h"
#include "exactform/formsolve.h"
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

// The solve's values laid out per variable of the record: the left-out loads
// at 0.
ExactSolve solveOf(const LimitState& state, const FormResult& form, double nominal) {
    ExactSolve solve;
    solve.status = form.status;
    solve.nominal = nominal;
    for (const Variable& v : state.all) solve.models.push_back(v.model);
    solve.leftOut = state.leftOut;
    if (form.status != Status::ok) return solve;
    solve.beta = form.beta;
    solve.pf = normalUpperTail(form.beta);
    const std::vector<double> alpha = directionCosines(form);
    const std::size_t n = state.all.size();
    solve.u.assign(n, 0);
    solve.x.assign(n, 0);
    solve.slope.assign(n, 0);
    solve.alpha.assign(n, 0);
    std::size_t term = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (state.leftOut[i]) continue;
        solve.u[i] = form.u[term];
        solve.x[i] = form.x[term];
        solve.slope[i] = form.slope[term];
        solve.alpha[i] = alpha.empty() ? 0 : alpha[term];
        ++term;
    }
    return solve;
}

ExactCheck checkAnalysis(const CaseData& data, const LimitState& state) {
    ExactCheck check;
    const FormResult form = nearestDesignPoint(state.variables);
    check.status = form.status;
    setIndex(check, form);
    check.agrees = std::fabs(data.beta - check.beta) <= 0.005 + 1e-4 * std::fabs(check.beta);
    check.solve = solveOf(state, form, data.nominal[1]);
    return check;
}

// Where the root search starts: the mean-value FOSM design value from the
// means and C.O.V.s of the record, else Xn(1) as the set gave it. Not the
// design value of the iteration, which can have run away.
double searchStart(const CaseData& data, const LimitState& state, const ResistanceFit& fit, float givenNominal) {
    double loadMean = 0;
    double loadVariance = 0;
    for (std::size_t i = 1; i < state.all.size(); ++i) {
        if (state.leftOut[i]) continue;
        const double mean = data.meanValue[i + 1];
        const double sd = data.modelCov[i + 1] * mean;
        loadMean -= state.all[i].sign * mean;
        loadVariance += sd * sd;
    }
    const double fosm = fosmDesignValue(fit, loadMean, std::sqrt(loadVariance), data.targetBeta);
    return positive(fosm) ? fosm : positive(givenNominal) ? givenNominal : 1.0;
}

ExactCheck checkDesign(const CaseData& data, const LimitState& state, float givenNominal) {
    ExactCheck check;
    const ResistanceFit fit = resistanceFitOf(data);
    const double reported = data.nominal[1];
    const DesignResult design =
        solveDesign(state.variables, fit, data.targetBeta, searchStart(data, state, fit, givenNominal));
    // The record holds variable 1's model for the design value the report
    // shows; the root's design point is a warm start near its design point.
    const FormResult form =
        nearestDesignPoint(state.variables, design.status == Status::ok ? design.form.u : std::vector<double>());
    check.status = design.status;
    if (design.status == Status::ok) check.nominal = design.nominal;
    setIndex(check, form);
    check.agrees = std::fabs(reported - check.nominal) <= 1e-3 * std::fabs(check.nominal);
    if (design.status == Status::ok) {
        LimitState atRoot = state;
        atRoot.all[0].model = design.resistance;
        check.solve = solveOf(atRoot, design.form, design.nominal);
    } else {
        FormResult failed;
        failed.status = design.status;
        check.solve = solveOf(state, failed, check.nominal);
    }
    return check;
}

}  // namespace

ExactCheck checkSet(const CaseData& data, float givenNominal) {
    if (data.varCount < 1) return ExactCheck{};
    const LimitState state = limitStateOf(data);
    return data.mode == kAnalysis ? checkAnalysis(data, state) : checkDesign(data, state, givenNominal);
}

}  // namespace exactform
