// fitAllDistributions, fitDistribution: the distribution model (mean, scale
// u, shape k) of each variable from its MEAN/NOMINAL ratio, C.O.V. and
// nominal value, and its starting equivalent normal (mean, standard
// deviation). GUMBEL and FRECHE variables whose C.O.V. field exceeds 1 carry
// their parameters instead; their mean and C.O.V. are derived and written
// back for the report. Codes outside 2 to 6 are treated as NORMAL.
#include <cmath>

#include "distributioncodes.h"
#include "elementary.h"
#include "engine.h"
#include "shapesolver.h"
#include "specialfunctions.h"

namespace {

// Gamma(a) as the models use it: the complete form, selected by gammaZero.
float completeGamma(const CaseData& data, float a) { return gammaFunction(data.gammaZero, a); }

void fitLognormal(CaseData& data, int i, float V, float m) {
    const extended spread = static_cast<extended>(V) * V + 1;
    data.scaleU[i] = toSingle(naturalLog(m / squareRoot(spread)));
    data.shapeK[i] = toSingle(squareRoot(naturalLog(spread)));
}

void fitGamma(CaseData& data, int i, float V, float m) {
    data.shapeK[i] = toSingle(1 / (static_cast<extended>(V) * V));
    data.scaleU[i] = toSingle(static_cast<extended>(data.shapeK[i]) / m);
}

void fitGumbel(CaseData& data, int i, float V, float m) {
    const float s = static_cast<extended>(V) * m;
    data.shapeK[i] = toSingle(1.2825498 / static_cast<extended>(s));
    data.scaleU[i] = toSingle(m - 0.57721566 / static_cast<extended>(data.shapeK[i]));
}

// Location u = nominal * bias and inverse scale k = |cov / nominal| given.
void fitGumbelFromParameters(CaseData& data, int i) {
    const float u = static_cast<extended>(data.nominal[i]) * data.bias[i];
    const float k = fabsl(static_cast<extended>(data.cov[i]) / data.nominal[i]);
    data.scaleU[i] = u;
    data.shapeK[i] = k;
    data.meanValue[i] = toSingle(0.57721566 / static_cast<extended>(k) + u);
    data.modelCov[i] = toSingle(1.2825498 / (static_cast<extended>(data.meanValue[i]) * k));
    data.modelBias[i] = toSingle(fabsl(static_cast<extended>(data.meanValue[i]) / data.nominal[i]));
}

void fitFrechet(CaseData& data, int i, float V, float m) {
    const float start = power(V, 0.667f) / 2.33f;
    const float w = solveShape(data, -1, start, V);
    data.shapeK[i] = toSingle(1 / static_cast<extended>(w));
    data.scaleU[i] = toSingle(m / static_cast<extended>(completeGamma(data, toSingle(1 - static_cast<extended>(w)))));
}

// Scale u = nominal * bias and shape k = cov given.
void fitFrechetFromParameters(CaseData& data, int i) {
    const float u = static_cast<extended>(data.nominal[i]) * data.bias[i];
    const float k = data.cov[i];
    data.scaleU[i] = u;
    data.shapeK[i] = k;
    const float G1 = completeGamma(data, toSingle(1 - 1 / static_cast<extended>(k)));
    const float G2 = completeGamma(data, toSingle(1 - 2 / static_cast<extended>(k)));
    data.meanValue[i] = toSingle(static_cast<extended>(G1) * u);
    data.modelCov[i] = toSingle(squareRoot(G2 / (static_cast<extended>(G1) * G1) - 1));
    data.modelBias[i] = toSingle(fabsl(static_cast<extended>(data.meanValue[i]) / data.nominal[i]));
}

void fitWeibull(CaseData& data, int i, float V, float m) {
    const float start = power(V, 1.08f);
    const float w = solveShape(data, +1, start, V);
    data.shapeK[i] = toSingle(1 / static_cast<extended>(w));
    const float argument = 1 / static_cast<extended>(data.shapeK[i]) + 1;
    data.scaleU[i] = toSingle(m / static_cast<extended>(completeGamma(data, argument)));
}

void fitNormal(CaseData& data, int i, float V, float m) {
    data.scaleU[i] = m;
    data.shapeK[i] = toSingle(static_cast<extended>(m) * V);
}

}  // namespace

void fitAllDistributions(CaseData& data) {
    data.ensureSlots(data.varCount);
    for (data.varIndex = 1; data.varIndex <= data.varCount; data.varIndex = data.varIndex + 1.0L)
        fitDistribution(data);
}

void fitDistribution(CaseData& data) {
    const int i = static_cast<int>(data.varIndex);
    data.modelBias[i] = data.bias[i];
    data.modelCov[i] = data.cov[i];
    data.meanValue[i] = toSingle(fabsl(static_cast<extended>(data.modelBias[i]) * data.nominal[i]));
    const float V = data.modelCov[i];
    const float m = data.meanValue[i];
    const bool parameterGiven = data.cov[i] > 1;
    switch (data.distCode[i]) {
        case kLognormal: fitLognormal(data, i, V, m); break;
        case kGamma: fitGamma(data, i, V, m); break;
        case kGumbel: parameterGiven ? fitGumbelFromParameters(data, i) : fitGumbel(data, i, V, m); break;
        case kFrechet: parameterGiven ? fitFrechetFromParameters(data, i) : fitFrechet(data, i, V, m); break;
        case kWeibull: fitWeibull(data, i, V, m); break;
        default: fitNormal(data, i, V, m); break;
    }
    data.muStar[i] = data.meanValue[i];
    data.sigStar[i] = toSingle(static_cast<extended>(data.modelCov[i]) * data.meanValue[i]);
}
