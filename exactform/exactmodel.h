#pragma once
// The distribution models of the exact FORM check, in double precision: the
// same six families and parameters as the engine's models, read as doubles,
// but evaluated without equivalent normals, clamps or density floors.
#include <vector>

namespace exactform {

// The meaning of u and k by family:
//   normal     u the mean, k the standard deviation
//   lognormal  u the mean of ln X, k its standard deviation
//   gamma      u the rate, k the shape: F(x) = P(k, u x)
//   gumbel     u the location, k the inverse scale: F(x) = exp(-exp(-k (x - u)))
//   frechet    u the scale, k the shape: F(x) = exp(-(u / x)^k)
//   weibull    u the scale, k the shape: F(x) = 1 - exp(-(x / u)^k)
enum class Family { normal, lognormal, gamma, gumbel, frechet, weibull };

struct Model {
    Family family = Family::normal;
    double u = 0;
    double k = 1;
    double mean = 0;  // where the search starts; a mean that maps to no finite point starts it at the median
};

// One term sign * X of the limit state G = sum of sign(i) * X(i).
struct Variable {
    Model model;
    double sign = 1;
};

// Whether the parameters are finite, and positive where the family needs it.
bool isUsable(const Model& model);
bool allUsable(const std::vector<Variable>& variables);

}  // namespace exactform
