#pragma once
// The counts of a case's header line, decoded the one way both programs read
// them: fields 2, 3 and 4 (variables, type code, sets) as 16-bit numbers.
#include <cstdint>

#include "caseinput/linesplitter.h"

class CaseFileWarnings;

struct HeaderCounts {
    std::int16_t varCount = 0;
    std::int16_t typeCode = 0;
    std::int16_t setCount = 0;
};

// The counts of the split header line. The warnings, when given, are told of
// a variable or set count that reads as another number than the field's.
HeaderCounts decodeHeaderCounts(const Fields& field, CaseFileWarnings* warnings);
