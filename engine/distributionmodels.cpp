// fitAllDistributions, fitDistribution: the distribution model (mean, scale
// u, shape k) of each variable from its MEAN/NOMINAL ratio, C.O.V. and
// nominal value, and its starting equivalent normal (mean, standard
// deviation). GUMBEL and FRECHE variables whose C.O.V. field exceeds 1 carry
// their parameters instead; their mean and C.O.V. are derived and written
// back for the report. Codes outside 2 to 6 are treated as NORMAL.
#include <cmath>

#include "caseinput/distributioncodes.h"
#include "engine/elementary.h"
#include "engine/engine.h"
#include "engine/shapesolver.h"
#include "engine/specialfunctions.h"

namespace {

// Gamma(a) as the models use it: the complete form, selected by gammaZero.
Single completeGamma(const CaseData& data, Single a) { return gammaFunction(data.gammaZero, a); }

void fitLognormal(CaseData& data, int i, Single V, Single m) {
    const extended spread = V * V + 1;
    data.scaleU[i] = toSingle(naturalLog(m / squareRoot(spread)));
    data.shapeK[i] = toSingle(squareRoot(naturalLog(spread)));
}

void fitGamma(CaseData& data, int i, Single V, Single m) {
    data.shapeK[i] = toSingle(1 / (V * V));
    data.scaleU[i] = toSingle(data.shapeK[i] / m);
}

void fitGumbel(CaseData& data, int i, Single V, Single m) {
    const Single s = toSingle(V * m);
    data.shapeK[i] = toSingle(1.2825498 / s);
    data.scaleU[i] = toSingle(m - 0.57721566 / data.shapeK[i]);
}

// Location u = nominal * bias and inverse scale k = |cov / nominal| given.
void fitGumbelFromParameters(CaseData& data, int i) {
    const Single u = toSingle(data.nominal[i] * data.bias[i]);
    const Single k = toSingle(fabsl(data.cov[i] / data.nominal[i]));
    data.scaleU[i] = u;
    data.shapeK[i] = k;
    data.meanValue[i] = toSingle(0.57721566 / k + u);
    data.modelCov[i] = toSingle(1.2825498 / (data.meanValue[i] * k));
    data.modelBias[i] = toSingle(fabsl(data.meanValue[i] / data.nominal[i]));
}

void fitFrechet(CaseData& data, int i, Single V, Single m) {
    const Single start = toSingle(power(V, 0.667f) / 2.33f);
    const Single w = solveShape(data, -1, start, V);
    data.shapeK[i] = toSingle(1 / w);
    data.scaleU[i] = toSingle(m / completeGamma(data, toSingle(1 - w)));
}

// Scale u = nominal * bias and shape k = cov given.
void fitFrechetFromParameters(CaseData& data, int i) {
    const Single u = toSingle(data.nominal[i] * data.bias[i]);
    const Single k = data.cov[i];
    data.scaleU[i] = u;
    data.shapeK[i] = k;
    const Single G1 = completeGamma(data, toSingle(1 - 1 / k));
    const Single G2 = completeGamma(data, toSingle(1 - 2 / k));
    data.meanValue[i] = toSingle(G1 * u);
    data.modelCov[i] = toSingle(squareRoot(G2 / (G1 * G1) - 1));
    data.modelBias[i] = toSingle(fabsl(data.meanValue[i] / data.nominal[i]));
}

void fitWeibull(CaseData& data, int i, Single V, Single m) {
    const Single start = toSingle(power(V, 1.08f));
    const Single w = solveShape(data, +1, start, V);
    data.shapeK[i] = toSingle(1 / w);
    const Single argument = toSingle(1 / data.shapeK[i] + 1);
    data.scaleU[i] = toSingle(m / completeGamma(data, argument));
}

void fitNormal(CaseData& data, int i, Single V, Single m) {
    data.scaleU[i] = m;
    data.shapeK[i] = toSingle(m * V);
}

}  // namespace

void fitAllDistributions(CaseData& data) {
    data.ensureSlots(data.varCount);
    for (data.varIndex = 1; data.varIndex <= data.varCount; data.varIndex = toSingle(data.varIndex + 1))
        fitDistribution(data);
}

void fitDistribution(CaseData& data) {
    const int i = static_cast<int>(data.varIndex);
    data.modelBias[i] = data.bias[i];
    data.modelCov[i] = data.cov[i];
    data.meanValue[i] = toSingle(fabsl(data.modelBias[i] * data.nominal[i]));
    const Single V = data.modelCov[i];
    const Single m = data.meanValue[i];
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
    data.sigStar[i] = toSingle(data.modelCov[i] * data.meanValue[i]);
}
