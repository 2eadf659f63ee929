#pragma once
// The terms of a design equation, "factor * factor * ACTION": names joined by
// "*", one of them an action (a named action, lead or acc), the others
// factor names. How a term's factor names resolve for one action: through
// the action's bindings first, then among the study's factors.
#include <vector>

#include "study/studyfile.h"
#include "textlayer/textops.h"

namespace study {

// The term of the text, or why it is refused (no action, two actions, a
// name that is neither an action nor a factor, an empty name). The study's
// actions and factors must be read already.
Text parseTerm(const Text& text, const StudyFile& study, Term& term);

// The factors (in StudyFile::factors) of the term for the action; false
// where a name resolves to none, with that name in `missing`.
bool resolveFactors(const StudyFile& study, const Term& term, std::size_t action, std::vector<std::size_t>& factors,
                    Text& missing);

}  // namespace study
