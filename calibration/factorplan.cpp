#include "calibration/factorplan.h"

#include <algorithm>
#include <string>

#include "calibration/numberfield.h"
#include "runtime/startup.h"

namespace calibration {

namespace {

Text caseText(const Text& fileName, std::int64_t number) {
    return "case " + std::to_string(number) + " of " + quoted(fileName);
}

}  // namespace

Text parseFactorRequest(const Text& option, FactorRequest& request) {
    request = FactorRequest();
    const std::size_t equals = option.rfind('=');
    request.name = option.substr(0, equals);
    if (request.name.empty()) return "--calibrate " + quoted(option) + ": no name";
    if (equals == Text::npos) return Text();
    const Text bounds = option.substr(equals + 1);
    const std::size_t colon = bounds.find(':');
    const bool read = colon != Text::npos && finiteNumber(bounds.substr(0, colon), request.lower) &&
                      finiteNumber(bounds.substr(colon + 1), request.upper);
    if (read && request.lower >= kLeastLower && request.lower < request.upper) return Text();
    return "--calibrate " + quoted(option) + ": bad bounds: LO:HI with 0.0005 <= LO < HI";
}

Text planFactors(const Study& study, const std::vector<FactorRequest>& requests, const Text& fileName,
                 FactorPlan& plan) {
    plan = FactorPlan();
    if (study.sets.empty())
        return quoted(fileName) + ": no set takes part in the calibration (an ANALYSIS case of type code 7 "
               "with every partial factor given)";
    plan.freeIndex.resize(study.cases.size());
    for (std::size_t c = 0; c < study.cases.size(); ++c) plan.freeIndex[c].assign(study.cases[c].variables.size(), -1);
    for (const FactorRequest& request : requests) {
        const int k = static_cast<int>(plan.free.size());
        for (const FreeFactor& earlier : plan.free)
            if (earlier.name == request.name) return "--calibrate " + quoted(request.name) + " is given twice";
        double sum = 0;
        int count = 0;
        for (std::size_t c = 0; c < study.cases.size(); ++c) {
            const std::vector<StudyVariable>& variables = study.cases[c].variables;
            for (std::size_t i = 0; i < variables.size(); ++i) {
                if (variables[i].name != request.name) continue;
                if (variables[i].factor < 0)
                    return "--calibrate " + quoted(request.name) + ": its factor is negative in " +
                           caseText(fileName, study.cases[c].number) + " (the variable's sign depends on it)";
                plan.freeIndex[c][i] = k;
                sum += variables[i].factor;
                ++count;
            }
        }
        if (count == 0)
            return "--calibrate " + quoted(request.name) + ": no variable of a taking-part case of " +
                   quoted(fileName) + " has that name";
        plan.free.push_back({request.name, request.lower, request.upper,
                             std::clamp(sum / count, request.lower, request.upper)});
    }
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
