// The cost of the integrated failure probability and of SORM for one set,
// on one thread: a lognormal resistance against two, three and four loads
// (normal, Gumbel, gamma, Frechet), each at its design point.
#include <benchmark/benchmark.h>

#include <vector>

#include "beyondform/designpointset.h"
#include "beyondform/integral.h"
#include "beyondform/sorm.h"
#include "exactform/formsolve.h"

namespace {

using exactform::Family;
using exactform::Variable;

// ln R ~ N(ln 2.2, 0.12); loads of mean about 0.5 to 0.6.
std::vector<Variable> setOf(int variables) {
    const std::vector<Variable> all = {
        {{Family::lognormal, 0.7813, 0.12, 2.2}, 1},
        {{Family::normal, 0.55, 0.055, 0.55}, -1},
        {{Family::gumbel, 0.5, 8.0, 0.57}, -1},
        {{Family::gamma, 40.0, 20.0, 0.5}, -1},
        {{Family::frechet, 0.3, 6.0, 0.33}, -1},
    };
    return std::vector<Variable>(all.begin(), all.begin() + variables);
}

void integral(benchmark::State& state) {
    const std::vector<Variable> variables = setOf(static_cast<int>(state.range(0)));
    const exactform::FormResult form = exactform::solveForm(variables);
    for (auto _ : state) benchmark::DoNotOptimize(beyondform::integrateFailure(variables, {form.u}, 1));
}
BENCHMARK(integral)->DenseRange(2, 5)->Repetitions(5)->ReportAggregatesOnly(true);

// The design points the integral covers, found by the exact check's search.
void designPointSet(benchmark::State& state) {
    const std::vector<Variable> variables = setOf(static_cast<int>(state.range(0)));
    const exactform::FormResult form = exactform::solveForm(variables);
    for (auto _ : state) benchmark::DoNotOptimize(beyondform::designPointSet(variables, form.u));
}
BENCHMARK(designPointSet)->DenseRange(2, 5)->Repetitions(5)->ReportAggregatesOnly(true);

void sorm(benchmark::State& state) {
    const std::vector<Variable> variables = setOf(static_cast<int>(state.range(0)));
    const exactform::FormResult form = exactform::solveForm(variables);
    for (auto _ : state) benchmark::DoNotOptimize(beyondform::sormAt(variables, form.u, form.beta));
}
BENCHMARK(sorm)->DenseRange(2, 5);

}  // namespace
