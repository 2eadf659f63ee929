#include "exactform/designsolve.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <utility>

#include "exactform/mathpolicy.h"

namespace exactform {

namespace {

constexpr int kMaxGrowth = 60;
constexpr int kToleranceBits = 42;  // the root to about 5e-13 relative
constexpr std::uintmax_t kMaxRootIterations = 100;

// Ends the root search from inside its function when a solve fails.
struct SolveFailed {
    Status status;
};

}  // namespace

FormResult solveAtNominal(std::vector<Variable>& variables, const ResistanceFit& fit, double xn) {
    variables[0].model = fitResistance(fit, xn);
    return solveForm(variables);
}

DesignResult solveDesign(std::vector<Variable> variables, const ResistanceFit& fit, double target, double x0) {
    DesignResult result;
    if (variables.empty()) {
        result.status = Status::noVariables;
        return result;
    }
    if (!std::isfinite(target) || !std::isfinite(x0) || !(x0 > 0)) {
        result.status = Status::badInput;
        return result;
    }
    const auto excess = [&](double xn) {
        const FormResult form = solveAtNominal(variables, fit, xn);
        if (form.status != Status::ok) throw SolveFailed{form.status};
        return form.beta - target;
    };
    try {
        double a = x0;
        double fa = excess(a);
        // BETA grows with the resistance: raise Xn(1) while it falls short, lower it while it exceeds.
        const double factor = fa < 0 ? 2 : 0.5;
        for (int growth = 0; growth <= kMaxGrowth; ++growth) {
            if (fa == 0) {
                result.status = Status::ok;
                result.nominal = a;
                result.form = solveAtNominal(variables, fit, a);
                result.resistance = variables[0].model;
                return result;
            }
            if (growth == kMaxGrowth) break;
            const double b = a * factor;
            const double fb = excess(b);
            if ((fa < 0) != (fb < 0) && fb != 0) {
                std::uintmax_t iterations = kMaxRootIterations;
                const bool up = b > a;
                const std::pair<double, double> bracket = boost::math::tools::toms748_solve(
                    excess, up ? a : b, up ? b : a, up ? fa : fb, up ? fb : fa,
                    boost::math::tools::eps_tolerance<double>(kToleranceBits), iterations, MathPolicy());
                result.status = iterations < kMaxRootIterations ? Status::ok : Status::noConvergence;
                result.nominal = (bracket.first + bracket.second) / 2;
                result.form = solveAtNominal(variables, fit, result.nominal);
                result.resistance = variables[0].model;
                return result;
            }
            a = b;
            fa = fb;
        }
        result.status = Status::noRoot;
    } catch (const SolveFailed& failed) {
        result.status = failed.status;
    }
    return result;
}

}  // namespace exactform
