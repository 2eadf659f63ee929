#include "beyondform/setprobabilities.h"

#include <vector>

#include "beyondform/designpointset.h"
#include "beyondform/integraldesign.h"
#include "exactform/recordmodels.h"

namespace beyondform {

namespace {

using exactform::Variable;

// The design point of the exact solve over the terms of G (the left-out
// loads dropped), with the models it was solved with.
struct DesignPoint {
    std::vector<Variable> variables;
    std::vector<double> u;
};

DesignPoint designPointOf(const CaseData& solved, const exactform::ExactSolve& solve) {
    const exactform::LimitState state = exactform::limitStateOf(solved);
    DesignPoint point;
    for (std::size_t i = 0; i < state.all.size(); ++i) {
        if (state.leftOut[i]) continue;
        Variable v = state.all[i];
        if (i < solve.models.size()) v.model = solve.models[i];
        point.variables.push_back(v);
        point.u.push_back(solve.u[i]);
    }
    return point;
}

}  // namespace

SetProbabilities probabilitiesOf(const CaseData& solved, const exactform::ExactCheck& check) {
    SetProbabilities result;
    result.sorm.pfBreitung = result.sorm.pfTvedt = result.sorm.complementBreitung = result.sorm.complementTvedt =
        std::numeric_limits<double>::quiet_NaN();
    const exactform::ExactSolve& solve = check.solve;
    if (solve.status != exactform::Status::ok) {
        // No exact root to start the search from: it fails as the exact one did.
        result.designStatus = solve.status;
        return result;
    }
    const DesignPoint point = designPointOf(solved, solve);
    result.sorm = sormAt(point.variables, point.u, solve.beta);
    result.integral =
        integrateFailure(point.variables, designPointSet(point.variables, point.u), seedOf(point.variables));
    result.betaIntegral = integralIndex(result.integral);
    if (solved.mode == kAnalysis) return result;
    const IntegralDesign design = designOnIntegral(point.variables, exactform::resistanceFitOf(solved),
                                                   solved.targetBeta, solve.nominal, point.u);
    result.designStatus = design.status;
    result.xn1Integral = design.nominal;
    return result;
}

}  // namespace beyondform
