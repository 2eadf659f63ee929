/*
 * Checks the names given for the variable loads and computes each set's load ratio from its
 * nominal values. loadRatios does not check names itself: one that matches no load simply adds
 * nothing to the variable sum.
 */
#include "calibration/loadratio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/startup.h"

namespace calibration {

namespace {

bool named(const std::vector<Text>& names, const Text& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Text checkVariableLoads(const Study& study, const std::vector<Text>& names, const Text& fileName) {
    for (const Text& name : names) {
        // Found anew for each name: one case with such a load is enough, but being the resistance
        // in any case refuses the name at once.
        bool load = false;
        for (const StudyCase& c : study.cases) {
            if (c.variables.front().name == name)
                return "--chi " + quoted(name) + ": the resistance (variable 1) of case " + std::to_string(c.number) +
                       " of " + quoted(fileName) + "; chi counts loads only";
            load = load || std::any_of(c.variables.begin() + 1, c.variables.end(),
                                       [&](const StudyVariable& v) { return v.name == name; });
        }
        if (!load) return "--chi " + quoted(name) + ": no load of a taking-part case of " + quoted(fileName) + " has that name";
    }
    return Text();
}

std::vector<double> loadRatios(const Study& study, const std::vector<Text>& names) {
    std::vector<double> chi;
    chi.reserve(study.sets.size());
    for (const StudySet& set : study.sets) {
        const std::vector<StudyVariable>& variables = study.cases[set.caseIndex].variables;
        double variable = 0, total = 0;
        for (std::size_t i = 1; i < set.nominal.size(); ++i) {
            // When no names are given and the last variable is favourable, nothing counts as
            // variable and chi is 0 for a nonzero total.
            if (variables[i].factor < 0) continue;  // favourable
            const double xn = set.nominal[i];
            total += xn;
            // Without names, nominal loads 60 and 40 after the resistance give 40 / 100 = 0.4.
            const bool isVariable = names.empty() ? i + 1 == set.nominal.size() : named(names, variables[i].name);
            if (isVariable) variable += xn;
        }
        chi.push_back(total != 0 ? variable / total : std::nan(""));
    }
    return chi;
}

}  // namespace calibration
