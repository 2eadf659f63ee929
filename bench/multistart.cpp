// multistart: the nearest design point of every ANALYSIS set of a case file
// by a search that shares nothing with the exact check's solve and branch
// search but the transforms: G = 0 is solved for variable 1, so that
// |u|^2 = u(1)(u(2) .. u(n))^2 + u(2)^2 + ... + u(n)^2 is a function of the
// others alone, minimised by NLopt's BOBYQA within [-12, 12] from every
// point of a grid of starts (steps of 2 from -6 to 6 in each coordinate).
// The smallest minimum is the nearest design point's |BETA|.
//
//   multistart CASEFILE > TABLE
//
// Writes one line per ANALYSIS set, "case set beta", beta with 10 digits.
// Built for the test fixtures of the exact check; it takes the case file as
// the generator writes it (exactform/tests/exactcases.h).
#include <cmath>
#include <cstdio>
#include <vector>

#include <nlopt.hpp>

#include "exactform/tests/exactcases.h"
#include "exactform/transforms.h"

namespace {

struct Problem {
    std::vector<exactform::Variable> variables;
};

// |u|^2 with u(1) from G = 0; a large value where variable 1 has no finite u there.
double distance2(const std::vector<double>& v, std::vector<double>&, void* data) {
    const Problem& p = *static_cast<const Problem*>(data);
    double rest = 0;
    double sum = 0;
    for (std::size_t i = 1; i < p.variables.size(); ++i) {
        rest += p.variables[i].sign * exactform::fromStandardNormal(p.variables[i].model, v[i - 1]).x;
        sum += v[i - 1] * v[i - 1];
    }
    const double x1 = -rest / p.variables[0].sign;
    const double u1 = exactform::toStandardNormal(p.variables[0].model, x1);
    if (!std::isfinite(u1) || !std::isfinite(sum)) return 1e6;
    return sum + u1 * u1;
}

double nearest(Problem& problem) {
    const std::size_t free = problem.variables.size() - 1;
    if (free == 0) return std::fabs(exactform::toStandardNormal(problem.variables[0].model, 0));
    std::vector<int> index(free, 0);
    double best = INFINITY;
    for (;;) {
        nlopt::opt opt(nlopt::LN_BOBYQA, static_cast<unsigned>(free));
        opt.set_lower_bounds(std::vector<double>(free, -12));
        opt.set_upper_bounds(std::vector<double>(free, 12));
        opt.set_min_objective(distance2, &problem);
        opt.set_xtol_abs(1e-12);
        opt.set_ftol_rel(1e-15);
        opt.set_maxeval(4000);
        std::vector<double> v(free);
        for (std::size_t i = 0; i < free; ++i) v[i] = -6 + 2 * index[i];
        double value = 0;
        try {
            opt.optimize(v, value);
        } catch (const std::exception&) {
            value = distance2(v, v, &problem);
        }
        best = std::min(best, value);
        std::size_t i = 0;
        while (i < free && ++index[i] > 6) index[i++] = 0;
        if (i == free) break;
    }
    return std::sqrt(best);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: multistart CASEFILE\n");
        return 2;
    }
    const std::vector<exactcases::Case> cases = exactcases::readCaseFile(argv[1]);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        if (!cases[c].analysis) continue;
        for (std::size_t s = 0; s < cases[c].sets.size(); ++s) {
            Problem problem{exactcases::exactVariables(cases[c], cases[c].sets[s])};
            std::printf("%zu %zu %.10f\n", c + 1, s + 1, nearest(problem));
        }
    }
    return 0;
}
