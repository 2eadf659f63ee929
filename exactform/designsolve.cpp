#include "exactform/designsolve.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "exactform/designpoints.h"
#include "exactform/mathpolicy.h"
#include "exactform/transforms.h"

namespace exactform {

namespace {

constexpr int kMaxGrowth = 60;
constexpr int kToleranceBits = 42;  // the root to about 5e-13 relative
constexpr std::uintmax_t kMaxRootIterations = 100;
constexpr double kTargetTolerance = 1e-6;  // how near the target the solve at the root must come

// Ends the root search from inside its function when a solve fails.
struct SolveFailed {
    Status status;
};

// A trial solved so far: its Xn(1) and design point.
struct Trial {
    double xn;
    std::vector<double> u;
};

// G at the origin of standard normal space, every variable at its median.
double medianMargin(const std::vector<Variable>& variables) {
    double g = 0;
    for (const Variable& v : variables) g += v.sign * fromStandardNormal(v.model, 0).x;
    return g;
}

// The trials of one search, and the nearest design point at a new Xn(1).
class DesignSearch {
public:
    DesignSearch(std::vector<Variable> variables, const ResistanceFit& fit, double target)
        : variables_(std::move(variables)), fit_(fit), target_(target) {}

    // The nearest design point at xn, the solve warm-started from the
    // design point of the trial whose Xn(1) lies nearest.
    FormResult nearest(double xn) {
        const Trial* closest = nullptr;
        for (const Trial& trial : trials_)
            if (!closest || std::fabs(trial.xn - xn) < std::fabs(closest->xn - xn)) closest = &trial;
        variables_[0].model = fitResistance(fit_, xn);
        FormResult form = nearestDesignPoint(variables_, closest ? closest->u : std::vector<double>());
        if (form.status == Status::ok) trials_.push_back({xn, form.u});
        return form;
    }

    // BETA - target at xn; a solve that did not converge counts as below a
    // positive target where the medians lie in the failure domain, and the
    // other way round.
    double excess(double xn) {
        const FormResult form = nearest(xn);
        if (form.status == Status::ok) return form.beta - target_;
        if (form.status != Status::noConvergence) throw SolveFailed{form.status};
        const double margin = medianMargin(variables_);
        if ((margin < 0 && target_ > 0) || (margin > 0 && target_ < 0)) return -target_;
        throw SolveFailed{form.status};
    }

    const Model& resistance() const { return variables_[0].model; }

private:
    std::vector<Variable> variables_;
    ResistanceFit fit_;
    double target_;
    std::vector<Trial> trials_;
};

// The root inside [low, high], whose excesses differ in sign, by TOMS 748.
double rootInside(DesignSearch& search, double low, double high, double fLow, double fHigh) {
    std::uintmax_t iterations = kMaxRootIterations;
    const auto excess = [&](double xn) { return search.excess(xn); };
    const std::pair<double, double> bracket = boost::math::tools::toms748_solve(
        excess, low, high, fLow, fHigh, boost::math::tools::eps_tolerance<double>(kToleranceBits), iterations,
        MathPolicy());
    return (bracket.first + bracket.second) / 2;
}

// The Xn(1) from which the excess changes sign, grown from x0; not-a-number
// where 60 doublings or halvings find none.
double findRoot(DesignSearch& search, double x0) {
    double a = x0;
    double fa = search.excess(a);
    // BETA grows with the resistance: raise Xn(1) while it falls short, lower it while it exceeds.
    const double factor = fa < 0 ? 2 : 0.5;
    for (int growth = 0; growth <= kMaxGrowth; ++growth) {
        if (fa == 0) return a;
        if (growth == kMaxGrowth) break;
        const double b = a * factor;
        const double fb = search.excess(b);
        if ((fa < 0) != (fb < 0) && fb != 0) return b > a ? rootInside(search, a, b, fa, fb) : rootInside(search, b, a, fb, fa);
        a = b;
        fa = fb;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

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
    DesignSearch search(std::move(variables), fit, target);
    try {
        const double root = findRoot(search, x0);
        if (std::isnan(root)) return result;
        result.form = search.nearest(root);
        result.nominal = root;
        result.resistance = search.resistance();
        if (result.form.status != Status::ok)
            result.status = result.form.status;
        else
            result.status = std::fabs(result.form.beta - target) <= kTargetTolerance ? Status::ok : Status::noRoot;
    } catch (const SolveFailed& failed) {
        result.status = failed.status;
    }
    return result;
}

double fosmDesignValue(const ResistanceFit& fit, double loadMean, double loadSd, double target) {
    // With y = MEAN/NOMINAL * Xn(1): y - M = t sqrt(V^2 y^2 + S^2), the root
    // of (1 - t^2 V^2) y^2 - 2 M y + M^2 - t^2 S^2 = 0 on the side of M that
    // the sign of t asks for.
    const double t = target;
    const double V = fit.cov;
    const double a = 1 - t * t * V * V;
    const double y = (loadMean + t * std::sqrt(V * V * loadMean * loadMean + a * loadSd * loadSd)) / a;
    const double xn = y / std::fabs(fit.meanPerNominal);
    if (!(a > 0) || !std::isfinite(xn) || !(xn > 0)) return std::numeric_limits<double>::quiet_NaN();
    return xn;
}

}  // namespace exactform
