/*
 * Turns fields 2, 3 and 4 of a split header line into 16-bit counts, holding on to the unnarrowed
 * variable and set numbers so the warnings can compare both forms.
 */
#include "caseinput/headercounts.h"

#include "caseinput/casefilewarnings.h"
#include "textlayer/count16.h"
#include "textlayer/numbertext.h"

HeaderCounts decodeHeaderCounts(const Fields& field, CaseFileWarnings* warnings) {
    const extended variables = textToNumber(field[2]);
    const extended sets = textToNumber(field[4]);
    HeaderCounts counts;
    counts.varCount = toCount16(variables);
    counts.typeCode = toCount16(textToNumber(field[3]));
    counts.setCount = toCount16(sets);
    // The type code is narrowed without a warning.
    if (warnings != nullptr) {
        warnings->headerCount("variable", variables, counts.varCount, "the case has no variables");
        warnings->headerCount("set", sets, counts.setCount, "no set is run");
    }
    return counts;
}
