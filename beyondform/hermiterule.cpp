/*
 * Derives a rule from an eigen decomposition on the first request for its order, then hands out
 * the stored copy.
 */
#include "beyondform/hermiterule.h"

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <mutex>

namespace beyondform {

namespace {

constexpr int kMaxOrder = 64;

HermiteRule buildRule(int order) {
    Eigen::MatrixXd jacobi = Eigen::MatrixXd::Zero(order, order);
    // Order 2 gives the matrix 0 1 / 1 0: nodes -1 and 1, weights 0.5 each.
    for (int i = 1; i < order; ++i) jacobi(i, i - 1) = jacobi(i - 1, i) = std::sqrt(static_cast<double>(i));
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(jacobi);
    HermiteRule rule;
    for (int i = 0; i < order; ++i) {
        const double first = solver.eigenvectors()(0, i);
        rule.nodes.push_back(solver.eigenvalues()(i));
        rule.weights.push_back(first * first);
    }
    return rule;
}

}  // namespace

const HermiteRule& hermiteRule(int order) {
    static std::array<HermiteRule, kMaxOrder + 1> rules;
    static std::array<std::once_flag, kMaxOrder + 1> built;
    // Threads asking for the same order wait here until its rule is complete; other orders have
    // their own flags.
    std::call_once(built[static_cast<std::size_t>(order)], [order] { rules[static_cast<std::size_t>(order)] = buildRule(order); });
    return rules[static_cast<std::size_t>(order)];
}

}  // namespace beyondform
