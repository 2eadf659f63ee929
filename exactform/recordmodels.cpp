/*
 * Copies the fitted singles of the case record into double-precision models without fitting
 * anything again. Record rows count from 1 and the vectors built here from 0, so their indexes
 * differ by one. limitStateOf filters what variablesOf returns, while resistanceFitOf reads row 1
 * alone.
 */
#include "exactform/recordmodels.h"

#include <cmath>

#include "caseinput/distributioncodes.h"

namespace exactform {

namespace {

// The GUMBEL constants as the engine's fit writes them.
constexpr GumbelConstants kProgramGumbel{1.2825498, 0.57721566};

// A code outside the five listed becomes normal, and no error is raised.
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

}  // namespace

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

LimitState limitStateOf(const CaseData& data) {
    LimitState state;
    state.all = variablesOf(data);
    for (std::size_t i = 0; i < state.all.size(); ++i) {
        // Entry i is record variable i + 1, so i = 2 tests nominal[3]. Variable 1 stays in even at
        // a nominal value of 0.
        const bool zeroLoad = i > 0 && data.nominal[i + 1] == 0;
        state.leftOut.push_back(zeroLoad);
        if (!zeroLoad) state.variables.push_back(state.all[i]);
    }
    return state;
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

}  // namespace exactform
