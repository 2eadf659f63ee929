/*
 * Finds the nominal of variable 1 at which the integrated index meets the target. designOnIntegral
 * checks its input and builds one IntegralSearch, and findRoot calls that search's excess, first
 * in steps and then through the root finder. The search carries its refitted model, last design
 * point and call count from one trial to the next, so one object serves one search. A trial that
 * has no index throws TrialFailed, which passes out through the root finder and becomes the
 * result's status.
 */
#include "beyondform/integraldesign.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "beyondform/integral.h"
#include "beyondform/designpointset.h"
#include "exactform/designpoints.h"
#include "exactform/mathpolicy.h"

namespace beyondform {

namespace {

using exactform::Status;

constexpr double kGrowth = 1.05;
constexpr int kMaxGrowth = 12;
constexpr int kMaxIntegrals = 30;
constexpr int kToleranceBits = 34;  // about 1e-10 relative

// Ends the search from inside the root finder's function.
struct TrialFailed {
    Status status;
};

class IntegralSearch {
public:
    IntegralSearch(std::vector<exactform::Variable> variables, const exactform::ResistanceFit& fit, double target,
                   std::vector<double> startU)
        : variables_(std::move(variables)), fit_(fit), target_(target), lastU_(std::move(startU)) {}

    // BETA_integral - target at xn.
    double excess(double xn) {
        // Bracket growth and root finder draw on the same count, so the 31st call throws before it
        // does any work.
        if (++integrals_ > kMaxIntegrals) throw TrialFailed{Status::noConvergence};
        variables_[0].model = exactform::fitResistance(fit_, xn);
        const exactform::FormResult form = exactform::nearestDesignPoint(variables_, lastU_);
        if (form.status != Status::ok) throw TrialFailed{form.status};
        lastU_ = form.u;
        const IntegralResult integral =
            integrateFailure(variables_, designPointSet(variables_, form.u), seedOf(variables_));
        const double beta = integralIndex(integral);
        // A not-a-number excess would compare false with everything and mislead the sign tests in
        // findRoot.
        if (!std::isfinite(beta)) throw TrialFailed{Status::noConvergence};
        return beta - target_;
    }

private:
    std::vector<exactform::Variable> variables_;
    exactform::ResistanceFit fit_;
    double target_;
    std::vector<double> lastU_;
    int integrals_ = 0;
};

double findRoot(IntegralSearch& search, double x0) {
    double a = x0;
    double fa = search.excess(a);
    // A negative excess needs more resistance, so the steps go up: from 2 to 2.1, then 2.205.
    // Otherwise they go down.
    const double factor = fa < 0 ? kGrowth : 1 / kGrowth;
    for (int growth = 0; growth < kMaxGrowth; ++growth) {
        if (fa == 0) return a;
        const double b = a * factor;
        const double fb = search.excess(b);
        if ((fa < 0) != (fb < 0)) {
            const double low = std::min(a, b);
            const double high = std::max(a, b);
            std::uintmax_t iterations = kMaxIntegrals;
            const auto f = [&](double xn) { return search.excess(xn); };
            // The known end values save two integrals. Stepping down from a = 2 gives b = 1.905,
            // which is then the low end, so fb must go first.
            const auto bracket = boost::math::tools::toms748_solve(
                f, low, high, low == a ? fa : fb, low == a ? fb : fa,
                boost::math::tools::eps_tolerance<double>(kToleranceBits), iterations, exactform::MathPolicy());
            return (bracket.first + bracket.second) / 2;
        }
        // The far end becomes the next near end, so no nominal is integrated twice and the bracket
        // is one step wide.
        a = b;
        fa = fb;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

IntegralDesign designOnIntegral(std::vector<exactform::Variable> variables, const exactform::ResistanceFit& fit,
                                double target, double x0, const std::vector<double>& startU) {
    IntegralDesign result;
    result.nominal = std::numeric_limits<double>::quiet_NaN();
    // excess writes to variables_[0], so an empty set must stop here. The negated test also turns
    // away a not-a-number x0.
    if (variables.empty() || !std::isfinite(target) || !(x0 > 0)) {
        result.status = Status::badInput;
        return result;
    }
    IntegralSearch search(std::move(variables), fit, target, startU);
    try {
        result.nominal = findRoot(search, x0);
        result.status = std::isnan(result.nominal) ? Status::noRoot : Status::ok;
    } catch (const TrialFailed& failed) {
        result.status = failed.status;
    }
    return result;
}

}  // namespace beyondform
