/*
 * Reads an equation's term, names joined by *, and later finds the factors it multiplies for a
 * given action. parseTerm accepts a text with exactly one action (a named one, lead or acc) and
 * keeps the other names as text. resolveFactors turns those into indices once the action is known,
 * because the same name can mean different factors for different actions.
 */
#include "study/terms.h"

#include "runtime/startup.h"

namespace study {

namespace {

// The names between the "*" of a text, each without its surrounding blanks.
std::vector<Text> namesOf(const Text& text) {
    // " g * Q " gives "g" and "Q". Empty pieces are kept, so "g*" gives "g" and "" and an empty
    // text gives one "", which parseTerm then refuses.
    std::vector<Text> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t star = text.find('*', start);
        const Text piece = text.substr(start, star == Text::npos ? Text::npos : star - start);
        const std::size_t first = piece.find_first_not_of(" \t");
        const std::size_t last = piece.find_last_not_of(" \t");
        names.push_back(first == Text::npos ? Text() : piece.substr(first, last - first + 1));
        if (star == Text::npos) return names;
        start = star + 1;
    }
}

bool isFactor(const StudyFile& study, const Text& name) {
    for (const FactorSpec& factor : study.factors)
        if (factor.name == name) return true;
    return false;
}

bool isBinding(const StudyFile& study, const Text& name) {
    for (const ActionSpec& action : study.actions)
        for (const Binding& binding : action.bindings)
            if (binding.name == name) return true;
    return false;
}

}  // namespace

Text parseTerm(const Text& text, const StudyFile& study, Term& term) {
    term = Term();
    term.text = text;
    bool found = false;
    for (const Text& name : namesOf(text)) {
        if (name.empty()) return "an empty name (a term is names joined by *)";
        if (name.find_first_of(" \t") != Text::npos) return quoted(name) + " is not one name (no other arithmetic)";
        // The number of actions means "none"; lead and acc keep it in term.action, as they stand
        // for no fixed action.
        std::size_t action = study.actions.size();
        for (std::size_t a = 0; a < study.actions.size(); ++a)
            if (study.actions[a].name == name) action = a;
        const bool isAction = name == "lead" || name == "acc" || action < study.actions.size();
        if (isAction) {
            if (found) return "two actions in one term";
            found = true;
            term.stands = name == "lead"  ? Term::Stands::leading
                          : name == "acc" ? Term::Stands::accompanying
                                          : Term::Stands::action;
            term.action = action;
            continue;
        }
        // A name bound by any one action is enough here; whether it resolves for the action in
        // question shows only in resolveFactors.
        if (!isFactor(study, name) && !isBinding(study, name)) return "no factor or action " + quoted(name);
        term.factorNames.push_back(name);
    }
    if (!found) return "no action (a named action, lead or acc)";
    return Text();
}

bool resolveFactors(const StudyFile& study, const Term& term, std::size_t action, std::vector<std::size_t>& factors,
                    Text& missing) {
    factors.clear();
    for (const Text& name : term.factorNames) {
        std::size_t found = study.factors.size();
        // The action's own binding comes first; the loop over the study's factors runs only while
        // nothing is found, so a binding hides a factor of the same name.
        for (const Binding& binding : study.actions[action].bindings)
            if (binding.name == name) found = binding.factor;
        for (std::size_t k = 0; k < study.factors.size() && found == study.factors.size(); ++k)
            if (study.factors[k].name == name) found = k;
        if (found == study.factors.size()) {
            missing = name;
            return false;
        }
        // A name written twice is listed twice, so "g*g*Q" carries g squared.
        factors.push_back(found);
    }
    return true;
}

}  // namespace study
