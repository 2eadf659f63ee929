#include "caseinput/headercounts.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    const char* variables;  // fields 2, 3 and 4 of the header line
    const char* typeCode;
    const char* sets;
    HeaderCounts expected;
};

// Each count comes from its own field as a 16-bit number; an empty or
// unreadable field counts 0.
const Case kCases[] = {
    {"plain counts", "3", "7", "12", {3, 7, 12}},
    {"wrapped to 16 bits", "65537", "40000", "-1", {1, -25536, -1}},
    {"empty and unreadable fields", "", "x", "", {0, 0, 0}},
};

TEST(HeaderCounts, EachCountIsItsFieldAsA16BitNumber) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Fields field;
        field[1] = "ANALYSIS";
        field[2] = c.variables;
        field[3] = c.typeCode;
        field[4] = c.sets;
        field[5] = "3";
        const HeaderCounts counts = decodeHeaderCounts(field, nullptr);
        EXPECT_EQ(counts.varCount, c.expected.varCount);
        EXPECT_EQ(counts.typeCode, c.expected.typeCode);
        EXPECT_EQ(counts.setCount, c.expected.setCount);
    }
}

}  // namespace
