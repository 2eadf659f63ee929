/*
 * Turns a study into the plan the objective works from, and computes designs from that plan.
 * Planner first expands each situation into combinations, one per equation and leading action,
 * then uses them to refuse free factors that the search could not determine, and last places a
 * design point at each chi. Checks report by text: an empty one means success, and the first
 * message ends the planning. designOf reads the combinations in the order they were built, so that
 * order is part of the contract between the two halves.
 */
#include "study/studyplan.h"

#include <algorithm>
#include <set>
#include <string>

#include "exactform/resistancefit.h"
#include "study/terms.h"
#include "runtime/startup.h"

namespace study {

namespace {

Text at(const Text& fileName, std::int64_t line, const Text& key, const Text& why) {
    return quoted(fileName) + " line " + std::to_string(line) + ": " + key + ": " + why;
}

// Situations are counted from 1 in messages: index 0 reads situations[1].
Text situationKey(std::size_t s) { return "situations[" + std::to_string(s + 1) + "]"; }

class Planner {
public:
    Planner(const StudyFile& study, const Text& fileName, StudyPlan& plan)
        : study_(study), fileName_(fileName), plan_(plan) {}

    Text plan() {
        // The order of plan_.free fixes the order of every vector x of free factors that
        // factorValues takes.
        for (std::size_t k = 0; k < study_.factors.size(); ++k)
            if (study_.factors[k].free) plan_.free.push_back(k);
        if (plan_.free.empty())
            return quoted(fileName_) + ": no factor is free (give a factor lower and upper, or --calibrate NAME)";
        for (std::size_t s = 0; s < study_.situations.size(); ++s) {
            const Text why = planSituation(s);
            if (!why.empty()) return why;
        }
        // The checks read the combinations, so they follow the loop above. checkFreeFactors must
        // also precede checkScale: in a study without situations it finds the first free factor
        // unheld and returns, so checkScale does not call front() on an empty list.
        Text why = checkFreeFactors();
        if (why.empty()) why = checkScale();
        if (why.empty()) why = placePoints();
        return why;
    }

private:
    // The part of the slot's load that a term of an equation gives; false
    // where a factor name resolves to none.
    Text addPart(std::size_t s, const Term& term, std::size_t slot, Combination& combination) {
        const SituationSpec& situation = study_.situations[s];
        Part part;
        part.slot = slot;
        Text missing;
        // The slot's action is passed along because a bound name can mean a different factor for
        // each action: one accompanying term may give psi_0 of one load in one part and of another
        // load in the next.
        if (!resolveFactors(study_, term, situation.actions[slot], part.factors, missing)) {
            const EquationSpec& equation = study_.equations[combination.equation];
            return at(fileName_, term.line, "equations " + quoted(equation.name) + " term " + quoted(term.text),
                      quoted(missing) + " is neither a factor nor bound by action " +
                          quoted(study_.actions[situation.actions[slot]].name) + " (in " + situationKey(s) + ")");
        }
        combination.parts.push_back(part);
        return Text();
    }

    Text combinationOf(std::size_t s, std::size_t e, int leading, Combination& combination) {
        const SituationSpec& situation = study_.situations[s];
        combination.equation = e;
        combination.leading = leading;
        for (const Term& term : study_.equations[e].terms) {
            // A term gives one part for each slot it stands for. With actions G, Q1, Q2 and
            // leading slot 1, a term on G gives slot 0, a leading term slot 1 and an accompanying
            // term slot 2. A term on an action that the situation does not have gives no part.
            for (std::size_t slot = 0; slot < situation.actions.size(); ++slot) {
                const bool variable = study_.actions[situation.actions[slot]].variable;
                const bool carried =
                    term.stands == Term::Stands::action ? situation.actions[slot] == term.action
                    : term.stands == Term::Stands::leading ? static_cast<int>(slot) == leading
                                                           : variable && static_cast<int>(slot) != leading;
                if (!carried) continue;
                const Text why = addPart(s, term, slot, combination);
                if (!why.empty()) return why;
            }
        }
        return Text();
    }

    Text planSituation(std::size_t s) {
        const SituationSpec& situation = study_.situations[s];
        SituationPlan plan;
        const ResistanceSpec& resistance = study_.resistances[situation.resistance];
        plan.resistance = resistance.model.fit;
        plan.divisor = resistance.divisor;
        std::vector<int> leadings;
        for (std::size_t slot = 0; slot < situation.actions.size(); ++slot)
            if (study_.actions[situation.actions[slot]].variable) leadings.push_back(static_cast<int>(slot));
        // With permanent actions only, each equation still needs one combination.
        if (leadings.empty()) leadings.push_back(kNoLeading);
        // Equations are the outer loop, so the combinations of one equation stand side by side;
        // designOf relies on this to skip repeats at chi = 0. Two equations and two variable
        // actions give four: equation 1 with each leading action, then equation 2 with each.
        for (const std::size_t e : situation.equations)
            for (const int leading : leadings) {
                Combination combination;
                const Text why = combinationOf(s, e, leading, combination);
                if (!why.empty()) return why;
                plan.combinations.push_back(combination);
            }
        // Pushed in the study's order, so index s means the same situation in the plan and in the
        // study.
        plan_.situations.push_back(plan);
        return Text();
    }

    // The sets of free factors that multiply together: each part's, and
    // each situation's divisor alone.
    std::vector<std::set<std::size_t>> occurrences() const {
        std::vector<std::set<std::size_t>> all;
        const auto freeOf = [&](const std::vector<std::size_t>& factors) {
            std::set<std::size_t> free;
            for (const std::size_t k : factors)
                if (study_.factors[k].free) free.insert(k);
            return free;
        };
        for (const SituationPlan& situation : plan_.situations) {
            // The divisor multiplies the whole sum, not one load, so it gets a set of its own.
            all.push_back(freeOf({situation.divisor}));
            for (const Combination& combination : situation.combinations)
                for (const Part& part : combination.parts) all.push_back(freeOf(part.factors));
        }
        return all;
    }

    Text checkFreeFactors() const {
        const std::vector<std::set<std::size_t>> all = occurrences();
        for (std::size_t i = 0; i < plan_.free.size(); ++i) {
            const std::size_t a = plan_.free[i];
            const FactorSpec& factor = study_.factors[a];
            // This must hold for a before the pairs are compared: a factor found in no set would
            // otherwise seem tied to any other such factor.
            if (std::none_of(all.begin(), all.end(), [&](const std::set<std::size_t>& o) { return o.count(a) > 0; }))
                return at(fileName_, factor.line, "factors." + factor.name,
                          "free, but no design combination of a situation holds it");
            for (std::size_t j = i + 1; j < plan_.free.size(); ++j) {
                const std::size_t b = plan_.free[j];
                // Two factors are tied when no set holds one without the other. Sets {a, b}, {a,
                // b} and {} tie them, as a = 2, b = 3 and a = 3, b = 2 give the same products; one
                // more set {a} separates them.
                const bool together = std::all_of(all.begin(), all.end(), [&](const std::set<std::size_t>& o) {
                    return o.count(a) == o.count(b);
                });
                if (together)
                    return at(fileName_, study_.factors[b].line, "factors." + study_.factors[b].name,
                              "free, but it appears only together with the free factor " + quoted(factor.name) +
                                  ", so only their product is defined: fix one of them");
            }
        }
        return Text();
    }

    // BETA depends on z alone: where every situation's divisor is free and
    // every load of every combination is multiplied by a free factor, the
    // factors can all grow together without end.
    Text checkScale() const {
        for (const SituationPlan& situation : plan_.situations) {
            // One fixed divisor, or below one load without a free factor, is enough to pin the
            // scale. Without either, a divisor of 1.0 with a load factor of 1.5 gives the same z
            // as 1.25 with 1.2.
            if (!study_.factors[situation.divisor].free) return Text();
            for (const Combination& combination : situation.combinations)
                for (const Part& part : combination.parts)
                    if (std::none_of(part.factors.begin(), part.factors.end(),
                                     [&](std::size_t k) { return study_.factors[k].free; }))
                        return Text();
        }
        const FactorSpec& divisor = study_.factors[plan_.situations.front().divisor];
        return at(fileName_, divisor.line, "factors." + divisor.name,
                  "the divisors are free in every situation together with a factor of every load, so the design "
                  "is scale-invariant: fix one factor");
    }

    Text placePoints() {
        // The start values serve only to test that each point has a positive design; the designs
        // are not kept.
        const std::vector<double> start = factorValues(study_, plan_, startOfFree());
        double weightSum = 0;
        for (std::size_t s = 0; s < study_.situations.size(); ++s) {
            const SituationSpec& situation = study_.situations[s];
            for (std::size_t j = 0; j < situation.chi.size(); ++j) {
                DesignPoint point = pointOf(s, j);
                const Design design = designOf(plan_, point, start);
                // At chi = 1 the permanent loads are 0, so an equation with permanent terms alone
                // gives z = 0 and is refused here. The negated test catches a not-a-number too.
                if (!(design.z > 0))
                    return at(fileName_, situation.line, situationKey(s) + ".chi",
                              "at chi " + std::to_string(point.chi) +
                                  " no term of its equations carries a load of the situation");
                weightSum += point.weight;
                plan_.points.push_back(std::move(point));
            }
        }
        // The objective divides by the sum of the weights, so it must be positive.
        if (!(weightSum > 0)) return quoted(fileName_) + ": every weight is 0";
        return Text();
    }

    std::vector<double> startOfFree() const {
        std::vector<double> x;
        for (const std::size_t k : plan_.free) x.push_back(study_.factors[k].value);
        return x;
    }

    // Turkstra's rule: the leading variable action takes its extreme over the reference period,
    // the other variable ones their value at an arbitrary point in time. A permanent action has
    // the same model in every mode.
    const exactform::ResistanceFit& modelOf(std::size_t action, int slot, int leading) const {
        const ActionSpec& definition = study_.actions[action];
        if (!definition.variable) return definition.permanent.fit;
        return slot == leading ? definition.leading.fit : definition.accompanying.fit;
    }

    DesignPoint pointOf(std::size_t s, std::size_t j) const {
        const SituationSpec& situation = study_.situations[s];
        DesignPoint point;
        point.situation = s;
        point.chiIndex = j;
        point.chi = situation.chi[j];
        point.weight = situation.weights[j];
        point.target = situation.target;
        std::vector<int> leadings;
        for (std::size_t slot = 0; slot < situation.actions.size(); ++slot) {
            const bool variable = study_.actions[situation.actions[slot]].variable;
            // Each value is the action's share of its part of a unit load. At chi 0.4, with G at
            // share 1 and Q1, Q2 at 0.7 and 0.3, the values are 0.6, 0.28 and 0.12.
            point.values.push_back(situation.shares[slot] * (variable ? point.chi : 1 - point.chi));
            if (variable && point.chi > 0) leadings.push_back(static_cast<int>(slot));
        }
        // modes thus never ends up empty, which designOf needs when it reads modes.front().
        if (leadings.empty()) leadings.push_back(kNoLeading);
        for (const int leading : leadings) {
            Mode mode;
            mode.leading = leading;
            for (std::size_t slot = 0; slot < point.values.size(); ++slot) {
                // A load of 0 is left out of the mode, but its entry in point.values stays, so
                // that parts can still index by slot. mode.slots maps each entry of loads back to
                // its slot.
                if (!(point.values[slot] > 0)) continue;
                mode.slots.push_back(slot);
                const exactform::ResistanceFit& fit = modelOf(situation.actions[slot], static_cast<int>(slot), leading);
                mode.loads.push_back({exactform::fitResistance(fit, point.values[slot]), -1.0});
            }
            point.modes.push_back(std::move(mode));
        }
        return point;
    }

    const StudyFile& study_;
    const Text& fileName_;
    StudyPlan& plan_;
};

}  // namespace

Text planStudy(const StudyFile& study, const Text& fileName, StudyPlan& plan) {
    plan = StudyPlan();
    const Text why = Planner(study, fileName, plan).plan();
    // A failed plan is emptied again, so the caller gets a whole plan or an empty one.
    if (!why.empty()) plan = StudyPlan();
    return why;
}

// Overlays x on the file's values. With values 1.0, 1.35, 1.5, free indexes 1 and 2 and x = 1.2,
// 1.6, the result is 1.0, 1.2, 1.6. A free factor beyond the end of x keeps its file value.
std::vector<double> factorValues(const StudyFile& study, const StudyPlan& plan, const std::vector<double>& x) {
    std::vector<double> values;
    for (const FactorSpec& factor : study.factors) values.push_back(factor.value);
    for (std::size_t i = 0; i < plan.free.size() && i < x.size(); ++i) values[plan.free[i]] = x[i];
    return values;
}

// Adds the products of the slot's parts, since several terms may carry the same load: parts 1.35 *
// 0.8 and 0.2 give 1.28. The result is 0 where no part carries it, and the divisor is not
// included.
double effectiveFactor(const Combination& combination, std::size_t slot, const std::vector<double>& factors) {
    double sum = 0;
    for (const Part& part : combination.parts) {
        if (part.slot != slot) continue;
        double product = 1;
        for (const std::size_t k : part.factors) product *= factors[k];
        sum += product;
    }
    return sum;
}

namespace {
// Relative to the largest sum so far: after 1.0, a sum of 1.0 + 1e-13 counts as a tie.
constexpr double kTie = 1e-12;
}  // namespace

Design designOf(const StudyPlan& plan, const DesignPoint& point, const std::vector<double>& factors) {
    const SituationPlan& situation = plan.situations[point.situation];
    Design design;
    // Minus infinity lets the first combination summed win, even with a sum of 0.
    double largest = -std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < situation.combinations.size(); ++c) {
        const Combination& combination = situation.combinations[c];
        // At chi = 0 no variable action leads: the first combination of each
        // equation stands for it.
        if (point.modes.front().leading == kNoLeading && c > 0 &&
            situation.combinations[c - 1].equation == combination.equation)
            continue;
        double sum = 0;
        for (const Part& part : combination.parts) {
            double product = point.values[part.slot];
            for (const std::size_t k : part.factors) product *= factors[k];
            sum += product;
        }
        // Sums equal but for rounding (6.10a with every variable action at
        // psi_0 gives the same sum whichever leads) keep the first.
        if (sum > largest * (1 + kTie)) {
            largest = sum;
            design.combination = c;
        }
    }
    // The divisor is common to all combinations of the situation, so applying it after the choice
    // gives the same z.
    design.z = factors[situation.divisor] * largest;
    return design;
}

}  // namespace study
