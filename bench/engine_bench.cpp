// solveReliability on the three-variable example set (LOGNOR resistance,
// NORMAL dead load, GUMBEL live load; nominal values 1.0 0.3 0.7), each
// solve preceded by fitAllDistributions as the driver does it.
#include <benchmark/benchmark.h>

#include "casedata.h"
#include "engine.h"

namespace {

void fillExampleSet(CaseData& data, std::int16_t mode) {
    data.mode = mode;
    data.varCount = 3;
    data.targetBeta = 3.5f;
    data.ensureSlots(3);
    const std::int16_t code[] = {0, 2, 1, 4};
    const float bias[] = {0, 1.10f, 1.05f, 1.00f};
    const float cov[] = {0, 0.10f, 0.10f, 0.25f};
    const float sign[] = {0, 1, -1, -1};
    const float nominal[] = {0, 1.0f, 0.3f, 0.7f};
    for (int i = 1; i <= 3; ++i) {
        data.distCode[i] = code[i];
        data.bias[i] = bias[i];
        data.cov[i] = cov[i];
        data.sign[i] = sign[i];
        data.nominal[i] = nominal[i];
    }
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
    const std::int16_t code[] = {0, 2, 3, 6, 2};
    const float bias[] = {0, 1.183f, 0.892f, 1.18f, 1.016f};
    const float cov[] = {0, 0.345f, 0.101f, 0.397f, 0.075f};
    const float sign[] = {0, 1, -1, -1, -1};
    const float nominal[] = {0, 1.783f, 0.633f, 0.593f, 0.865f};
    CaseData data;
    for (auto _ : state) {
        data.mode = 2;
        data.varCount = 4;
        data.targetBeta = 4.06969166f;
        data.skipRepeatedStates = state.range(0) != 0;
        for (int i = 1; i <= 4; ++i) {
            data.distCode[i] = code[i];
            data.bias[i] = bias[i];
            data.cov[i] = cov[i];
            data.sign[i] = sign[i];
            data.nominal[i] = nominal[i];
        }
        fitAllDistributions(data);
        solveReliability(data);
        benchmark::DoNotOptimize(data.beta);
    }
}

}  // namespace

BENCHMARK(BM_SolveAnalysis)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveDesignAtTheBound)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
