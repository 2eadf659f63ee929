#pragma once
// The reference case files of the exact check and their values: a plain
// reader of the case file format for files written as the generator writes
// them (one item per line, blank-separated numbers), the distributions built
// from mean and C.O.V. with exact constants (pi / sqrt(6), Euler's constant,
// FRECHET and WEIBULL shapes solved to full double precision) from the
// three-decimal inputs held as singles.
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exactform/designsolve.h"
#include "exactform/resistancefit.h"
#include "tests/support/exactreferences.h"

namespace exactcases {

using exactreferences::linesOf;
using exactreferences::Reference;
using exactreferences::readReferences;

using exactform::Family;

struct VariableLine {
    std::string word;
    float bias;
    float cov;
    float factor;
};

struct Case {
    bool analysis;
    float target;
    std::vector<VariableLine> variables;
    std::vector<std::vector<float>> sets;
};

inline std::vector<std::string> fieldsOf(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

inline float single(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

inline std::vector<Case> readCaseFile(const std::string& path) {
    const std::vector<std::string> lines = linesOf(path);
    std::size_t at = 0;
    const int count = std::stoi(lines.at(at++));
    std::vector<Case> cases;
    for (int c = 0; c < count; ++c) {
        ++at;  // the title
        const std::vector<std::string> header = fieldsOf(lines.at(at++));
        Case item;
        item.analysis = header.at(0).rfind("ANALYS", 0) == 0;
        item.target = single(header.at(4));
        const int variables = std::stoi(header.at(1));
        const int sets = std::stoi(header.at(3));
        for (int i = 0; i < variables; ++i) {
            const std::vector<std::string> f = fieldsOf(lines.at(at++));
            item.variables.push_back({f.at(1), single(f.at(2)), single(f.at(3)), single(f.at(4))});
        }
        for (int s = 0; s < sets; ++s) {
            std::vector<float> set;
            for (const std::string& f : fieldsOf(lines.at(at++))) set.push_back(single(f));
            item.sets.push_back(set);
        }
        cases.push_back(item);
    }
    return cases;
}

inline Family familyOf(const std::string& word) {
    if (word.find("LOGNOR") != std::string::npos) return Family::lognormal;
    if (word.find("GAMMA") != std::string::npos) return Family::gamma;
    if (word.find("GUMBEL") != std::string::npos) return Family::gumbel;
    if (word.find("FRECHE") != std::string::npos) return Family::frechet;
    if (word.find("WEIBUL") != std::string::npos) return Family::weibull;
    return Family::normal;
}

// The C.O.V. of a FRECHET (s = -1) or WEIBULL (s = +1) variable of shape 1/w,
// sqrt(Gamma(1 + 2 s w) / Gamma(1 + s w)^2 - 1), without cancellation.
inline double shapeCov(double s, double w) {
    return std::sqrt(std::expm1(boost::math::lgamma(1 + 2 * s * w) - 2 * boost::math::lgamma(1 + s * w)));
}

// The shape k whose C.O.V. is V, to full double precision.
inline double exactShape(Family family, double V) {
    const double s = family == Family::frechet ? -1 : 1;
    const double high = family == Family::frechet ? 0.5 - 1e-12 : 10.0;
    std::uintmax_t iterations = 200;
    const auto gap = [&](double w) { return shapeCov(s, w) - V; };
    const auto root = boost::math::tools::toms748_solve(gap, 1e-9, high, boost::math::tools::eps_tolerance<double>(53),
                                                        iterations);
    return 1 / ((root.first + root.second) / 2);
}

inline exactform::ResistanceFit exactFit(const VariableLine& line) {
    exactform::ResistanceFit fit;
    fit.family = familyOf(line.word);
    fit.meanPerNominal = line.bias;
    fit.cov = line.cov;
    if (fit.family == Family::frechet || fit.family == Family::weibull) fit.shape = exactShape(fit.family, line.cov);
    fit.gumbel = exactform::kExactGumbel;
    return fit;
}

// The limit state of one set: +1 for variable 1 and for a negative partial
// factor, -1 otherwise.
inline std::vector<exactform::Variable> exactVariables(const Case& item, const std::vector<float>& set) {
    std::vector<exactform::Variable> variables;
    for (std::size_t i = 0; i < item.variables.size(); ++i) {
        const double sign = i == 0 || item.variables[i].factor < 0 ? 1 : -1;
        variables.push_back({exactform::fitResistance(exactFit(item.variables[i]), set.at(i)), sign});
    }
    return variables;
}

}  // namespace exactcases
