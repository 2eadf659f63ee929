/*
 * Turns requests to free a factor into a FactorPlan for one study. parseFactorRequest checks a
 * single option on its own, and planFactors then checks the requests against the study and each
 * other, with planRequest adding one free factor at a time. Each of these reports by its returned
 * text: empty means success, anything else is the reason for refusal. planFactors hands back an
 * empty plan with every refusal, so a half-built one does not reach the caller.
 */
#include "calibration/factorplan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "calibration/numberfield.h"
#include "runtime/startup.h"

namespace calibration {

namespace {

Text caseText(const Text& fileName, std::int64_t number) {
    return "case " + std::to_string(number) + " of " + quoted(fileName);
}

// to_chars writes the fewest digits that read back as the same float, so 37.5 gives "37.5". It
// adds no terminating zero, so the text is built up to the returned end.
Text shortestText(float value) {
    char buffer[32];
    return Text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The least value of three decimals that is not below x.
double leastThreeDecimals(double x) {
    // Rounds to the nearest thousandth first and steps up only if that fell below x: 1.1462 gives
    // 1146, and as 1.146 is too small, 1147 and so 1.147.
    double thousandths = std::round(x * 1000);
    if (thousandths / 1000 < x) ++thousandths;
    return thousandths / 1000;
}

}  // namespace

Text parseFactorRequest(const Text& option, FactorRequest& request) {
    // The reset puts the default bounds in place, which is what an option without an equals sign
    // keeps.
    request = FactorRequest();
    // The last equals sign divides name from bounds, so a name may hold one itself: A=B=0.5:2
    // frees A=B.
    const std::size_t equals = option.rfind('=');
    request.name = option.substr(0, equals);
    if (request.name.empty()) return quoted(option) + ": no name";
    if (equals == Text::npos) return Text();
    const Text bounds = option.substr(equals + 1);
    const std::size_t colon = bounds.find(':');
    const bool read = colon != Text::npos && finiteNumber(bounds.substr(0, colon), request.lower) &&
                      finiteNumber(bounds.substr(colon + 1), request.upper);
    if (!read) return quoted(option) + ": the bounds are LO:HI, two numbers";
    if (!(request.lower < request.upper)) return quoted(option) + ": LO must be below HI";
    if (request.lower < kLeastLower) return quoted(option) + ": LO must be at least 0.0005";
    // Bounds such as 1.0001:1.0009 are refused because the least candidate, 1.001, is already
    // above HI. roundedWithin relies on this when it steps a rounded factor back inside.
    if (leastThreeDecimals(request.lower) > request.upper)
        return quoted(option) + ": no factor of three decimals lies between LO and HI";
    return Text();
}

namespace {

constexpr std::size_t kListedNames = 20;

// The names a request could free: those of the taking-part variables whose
// factor is not negative, each once, in file order; the first 20.
Text freeableNames(const Study& study) {
    std::vector<Text> names;
    for (const StudyCase& c : study.cases)
        for (const StudyVariable& v : c.variables)
            if (v.factor >= 0 && std::find(names.begin(), names.end(), v.name) == names.end()) names.push_back(v.name);
    Text list;
    // With 23 names the list shows 20 and ends in "and 3 more".
    for (std::size_t i = 0; i < names.size() && i < kListedNames; ++i) list += (i > 0 ? ", " : "") + quoted(names[i]);
    if (names.size() > kListedNames) list += " and " + std::to_string(names.size() - kListedNames) + " more";
    return list;
}

// Why a name no taking-part variable has is refused: the cases that do not
// take part and have it, or the names that can be freed.
Text unknownName(const Study& study, const Text& name, const Text& fileName) {
    const Text refused = "--calibrate " + quoted(name) + ": no variable of a taking-part case of " + quoted(fileName) +
                         " has that name";
    // A left-out case that has the name is reported first, since its reason explains the refusal
    // better than a list of other names.
    for (const LeftOutCase& c : study.leftOut)
        if (std::find(c.names.begin(), c.names.end(), name) != c.names.end())
            return refused + "; case " + std::to_string(c.number) + ", which has it, does not take part: " + c.why;
    return refused + "; the names that can be freed: " + freeableNames(study);
}

// Frees the request's factor in every taking-part variable of its name as
// the k-th free factor; why it cannot be, or the empty text.
Text planRequest(const Study& study, const FactorRequest& request, const Text& fileName, FactorPlan& plan) {
    // The index the new factor will have once it is appended at the end. The entries of freeIndex
    // are written before that, so a refusal midway leaves marks that planFactors clears with the
    // whole plan.
    const int k = static_cast<int>(plan.free.size());
    const Text option = "--calibrate " + quoted(request.name);
    // Must come before the scan: a second request would overwrite the first one's entries in
    // freeIndex and leave that free factor with no variable to act on.
    for (const FreeFactor& earlier : plan.free)
        if (earlier.name == request.name) return option + " is given twice";
    double sum = 0;
    int count = 0;
    std::int64_t resistanceIn = 0, loadIn = 0;  // a case where the name is the resistance, one where it is a load
    for (std::size_t c = 0; c < study.cases.size(); ++c) {
        const std::vector<StudyVariable>& variables = study.cases[c].variables;
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (variables[i].name != request.name) continue;
            if (variables[i].factor < 0)
                return option + ": its factor is negative in " + caseText(fileName, study.cases[c].number) +
                       " (the variable's sign depends on it)";
            (i == 0 ? resistanceIn : loadIn) = study.cases[c].number;
            plan.freeIndex[c][i] = k;
            sum += variables[i].factor;
            ++count;
        }
    }
    if (count == 0) return unknownName(study, request.name, fileName);
    if (resistanceIn > 0 && loadIn > 0)
        return option + ": the resistance (variable 1) of case " + std::to_string(resistanceIn) + " and a load of case " +
               std::to_string(loadIn) + " of " + quoted(fileName) +
               ": one factor cannot divide the resistance and multiply a load";
    // The mean runs over every variable of the name, so a name used in more cases is weighed by
    // its uses. Factors 1.2 and 1.4 with bounds 0.5:1.25 have the mean 1.3 and start at 1.25.
    plan.free.push_back({request.name, request.lower, request.upper,
                         std::clamp(sum / count, request.lower, request.upper), resistanceIn > 0});
    return Text();
}

}  // namespace

Text planFactors(const Study& study, const std::vector<FactorRequest>& requests, const Text& fileName,
                 FactorPlan& plan) {
    plan = FactorPlan();
    if (study.sets.empty())
        return quoted(fileName) + ": no set takes part in the calibration (an ANALYSIS case of type code 7 "
               "with every partial factor given)";
    for (const StudyCase& c : study.cases)
        if (c.targetBeta > kHighestTarget)
            return caseText(fileName, c.number) + ": the target BETA " + shortestText(c.targetBeta) +
                   " is above 37, where the failure probability underflows";
    plan.freeIndex.resize(study.cases.size());
    // Everything starts as fixed, because planRequest writes only the entries it frees and the
    // check at the end reads them all.
    for (std::size_t c = 0; c < study.cases.size(); ++c) plan.freeIndex[c].assign(study.cases[c].variables.size(), -1);
    for (const FactorRequest& request : requests) {
        const Text refused = planRequest(study, request, fileName, plan);
        if (refused.empty()) continue;
        plan = FactorPlan();
        return refused;
    }
    // Checked after all requests, as only together can they free a whole case. Scaling all its
    // factors alike leaves Xn(1) unchanged: a load of 100 gives 1.2 * 100 / 0.8 = 150 and also 2.4
    // * 100 / 1.6 = 150, so the search could not settle on one.
    for (std::size_t c = 0; c < study.cases.size(); ++c) {
        const std::vector<int>& free = plan.freeIndex[c];
        if (std::all_of(free.begin(), free.end(), [](int k) { return k >= 0; })) {
            const std::int64_t number = study.cases[c].number;
            plan = FactorPlan();
            return "every factor of " + caseText(fileName, number) +
                   " is free, so the design equation fixes only their ratios: fix one factor of case " +
                   std::to_string(number);
        }
    }
    return Text();
}

}  // namespace calibration
