// solveReliability on the three-variable example set (LOGNOR resistance,
// NORMAL dead load, GUMBEL live load; nominal values 1.0 0.3 0.7), each
// solve preceded by fitAllDistributions as the driver does it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "caseinput/casedata.h"
#include "engine/engine.h"

namespace {

// One variable of a set: distribution code, mean/nominal, C.O.V., its sign
// in G and its nominal value.
struct Variable {
    std::int16_t code;
    float bias, cov, sign, nominal;
};

void fillVariables(CaseData& data, const std::vector<Variable>& variables) {
    data.varCount = static_cast<std::int16_t>(variables.size());
    data.ensureSlots(data.varCount);
    for (int i = 1; i <= data.varCount; ++i) {
        const Variable& v = variables[static_cast<std::size_t>(i - 1)];
        data.distCode[i] = v.code;
        data.bias[i] = v.bias;
        data.cov[i] = v.cov;
        data.sign[i] = v.sign;
        data.nominal[i] = v.nominal;
    }
}

const std::vector<Variable> kExampleSet = {
    {2, 1.10f, 0.10f, 1, 1.0f}, {1, 1.05f, 0.10f, -1, 0.3f}, {4, 1.00f, 0.25f, -1, 0.7f}};

void fillExampleSet(CaseData& data, std::int16_t mode) {
    data.mode = mode;
    data.targetBeta = 3.5f;
    fillVariables(data, kExampleSet);
}

void solveExample(benchmark::State& state, std::int16_t mode) {
    CaseData data;
    for (auto _ : state) {
        fillExampleSet(data, mode);  // DESIGN overwrites Xn(1)
        fitAllDistributions(data);
        solveReliability(data);
        benchmark::DoNotOptimize(data.beta);
    }
}

void BM_SolveAnalysis(benchmark::State& state) { solveExample(state, 1); }
void BM_SolveDesign(benchmark::State& state) { solveExample(state, 2); }

// A DESIGN set that never meets its target (LOGNOR, GAMMA, WEIBUL, LOGNOR;
// target 4.06969166): the search runs to its trial bound. Argument 1 skips
// ahead once the state repeats, 0 computes every iteration.
void BM_SolveDesignAtTheBound(benchmark::State& state) {
    const std::vector<Variable> variables = {{2, 1.183f, 0.345f, 1, 1.783f},
                                             {3, 0.892f, 0.101f, -1, 0.633f},
                                             {6, 1.18f, 0.397f, -1, 0.593f},
                                             {2, 1.016f, 0.075f, -1, 0.865f}};
    CaseData data;
    for (auto _ : state) {
        data.mode = 2;
        data.targetBeta = 4.06969166f;
        data.skipRepeatedStates = state.range(0) != 0;
        fillVariables(data, variables);
        fitAllDistributions(data);
        solveReliability(data);
        benchmark::DoNotOptimize(data.beta);
    }
}

}  // namespace

BENCHMARK(BM_SolveAnalysis)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveDesignAtTheBound)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
