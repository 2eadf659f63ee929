// pfreference: the failure probability of every ANALYSIS set of three or
// four variables of a case file, by nested adaptive Gauss-Kronrod quadrature
// in standard normal space. It shares nothing with the integral's rules (no
// fitted normals, no Gauss-Hermite nodes, no partition among design points)
// but the transforms: one variable is taken in closed form (its cdf or
// survival function at the others' signed sum), the others by Boost's
// adaptive 21-point Gauss-Kronrod rule over [-12, 12], split at 0 and at
// every design point's coordinate, to a relative tolerance of 1e-11 at the
// innermost level and 1e-10 outside it. Each set is integrated twice, with
// the variable of largest |dG/du| at the nearest design point in closed form
// and with the second: the same probability by two integrands, whose
// difference is the reference's own check.
//
//   pfreference CASEFILE [THREADS] > TABLE
//
// Writes a header and one line per set, tab-separated: case, set, n, side
// (fail: p is P(G < 0); safe: p is P(G > 0), the side that is small where
// every variable at its median already fails), p by the first integrand,
// p_last by the second, and their relative difference. Built for the test
// fixtures of the integral; it takes the case file as the generator writes
// it (exactform/tests/exactcases.h), and the models as those tests build
// them.
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "exactform/designpoints.h"
#include "exactform/tests/exactcases.h"
#include "exactform/transforms.h"

namespace {

using exactform::Variable;

constexpr double kReach = 12;  // the standard normal mass beyond is below 4e-33
constexpr double kInnerTolerance = 1e-11;
constexpr double kOuterTolerance = 1e-10;
constexpr unsigned kMaxDepth = 15;

struct Job {
    int caseNumber;
    int set;
    std::vector<Variable> variables;
};

class NestedIntegral {
public:
    NestedIntegral(const std::vector<Variable>& variables, std::size_t closed,
                   const std::vector<std::vector<double>>& points)
        : variables_(variables), closed_(closed) {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (i == closed) continue;
            others_.push_back(i);
            std::vector<double> cuts{-kReach, 0, kReach};
            for (const std::vector<double>& u : points)
                if (std::fabs(u[i]) < kReach) cuts.push_back(u[i]);
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            cuts_.push_back(cuts);
        }
    }

    double value() const { return level(0, 0); }

private:
    // The integral over the coordinates from r on, the terms before r summing to `sum`.
    double level(std::size_t r, double sum) const {
        const Variable& v = variables_[others_[r]];
        const bool innermost = r + 1 == others_.size();
        const auto f = [&](double u) {
            const double others = sum + v.sign * exactform::fromStandardNormal(v.model, u).x;
            const double inner = innermost ? conditional(others) : level(r + 1, others);
            return exactform::normalDensity(u) * inner;
        };
        double total = 0;
        const std::vector<double>& cuts = cuts_[r];
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            total += boost::math::quadrature::gauss_kronrod<double, 21>::integrate(
                f, cuts[i], cuts[i + 1], kMaxDepth, innermost ? kInnerTolerance : kOuterTolerance);
        return total;
    }

    // P(sign X(closed) + others < 0).
    double conditional(double others) const {
        const Variable& c = variables_[closed_];
        const bool below = c.sign > 0;
        return exactform::cdfSide(c.model, below ? -others : others, below);
    }

    const std::vector<Variable>& variables_;
    std::size_t closed_;
    std::vector<std::size_t> others_;
    std::vector<std::vector<double>> cuts_;
};

struct Line {
    Job job;
    bool safe;
    double first;
    double last;
};

Line integrate(Job job) {
    double median = 0;
    for (const Variable& v : job.variables) median += v.sign * exactform::fromStandardNormal(v.model, 0).x;
    const bool safe = median < 0;
    std::vector<Variable> side = job.variables;
    if (safe)
        for (Variable& v : side) v.sign = -v.sign;
    std::vector<std::vector<double>> points;
    for (const exactform::FormResult& found : exactform::designPoints(side))
        if (found.status == exactform::Status::ok) points.push_back(found.u);
    // The variables by |dG/du| at the nearest design point, steepest first.
    std::vector<std::size_t> order(side.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::vector<double>& u = points.front();
    const auto steepness = [&](std::size_t i) {
        return std::fabs(exactform::fromStandardNormal(side[i].model, u[i]).slope);
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return steepness(a) > steepness(b); });
    const double first = NestedIntegral(side, order[0], points).value();
    const double last = NestedIntegral(side, order[1], points).value();
    return {std::move(job), safe, first, last};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pfreference CASEFILE [THREADS] > TABLE\n");
        return 2;
    }
    const int threads = argc == 3 ? std::max(1, std::atoi(argv[2])) : 1;
    const std::vector<exactcases::Case> cases = exactcases::readCaseFile(argv[1]);
    std::vector<Job> jobs;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        if (!cases[c].analysis) continue;
        const std::size_t n = cases[c].variables.size();
        if (n < 3 || n > 4) continue;
        for (std::size_t s = 0; s < cases[c].sets.size(); ++s)
            jobs.push_back({static_cast<int>(c + 1), static_cast<int>(s + 1),
                            exactcases::exactVariables(cases[c], cases[c].sets[s])});
    }
    std::printf("case\tset\tn\tside\tp\tp_last\trelative_difference\n");
    for (std::size_t at = 0; at < jobs.size(); at += static_cast<std::size_t>(threads)) {
        std::vector<std::future<Line>> running;
        for (std::size_t j = at; j < std::min(jobs.size(), at + static_cast<std::size_t>(threads)); ++j)
            running.push_back(std::async(std::launch::async, integrate, jobs[j]));
        for (std::future<Line>& f : running) {
            const Line line = f.get();
            std::printf("%d\t%d\t%zu\t%s\t%.15e\t%.15e\t%.3e\n", line.job.caseNumber, line.job.set,
                        line.job.variables.size(), line.safe ? "safe" : "fail", line.first, line.last,
                        std::fabs(line.first - line.last) / line.first);
            std::fflush(stdout);
        }
    }
    return 0;
}
