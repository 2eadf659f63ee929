/*
 * Checks how splitLine cuts a line into up to ten blank-separated fields, using a table of raw
 * lines and expected fields. The bytes of a case go through a real file, opened as number 3 in a
 * new FileTable, so reading starts at that case's first line.
 */
#include "caseinput/linesplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runsupport.h"
#include "textlayer/filetable.h"

namespace {

// Splits the first line of a small file holding the given bytes.
Fields splitBytes(const std::string& bytes) {
    // Declared before the file table, so it is destroyed after it.
    const RunFolder folder;
    const std::string name = folder.path("case.txt");
    writeBytes(name, bytes);
    FileTable files;
    files.openInput(name, 3);
    Fields field;
    splitLine(files, 3, field);
    return field;
}

struct SplitCase {
    const char* what;
    std::string line;
    std::vector<std::string> fields;  // field 1 .. n; the rest must be empty
};

TEST(LineSplitter, FieldsOfALine) {
    // The byte 0 case passes explicit lengths (7 for the line, 3 for its first field), since a
    // string built from a plain literal would end at the zero.
    const SplitCase cases[] = {
        {"blanks around and between", "  ANALYSIS   3  1 2    3.5  \r\n", {"ANALYSIS", "3", "1", "2", "3.5"}},
        {"twelve words keep ten", "a b c d e f g h i j k l\r\n", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"a tab belongs to its field", "one\ttwo three\r\n", {"one\ttwo", "three"}},
        {"a tab ends a field before a blank", "one\t two\t\r\n", {"one\t", "two\t"}},
        {"a byte 0 belongs to its field", std::string("a\0b c\r\n", 7), {std::string("a\0b", 3), "c"}},
        {"a field longer than any buffer", std::string(300, 'x') + "  y\r\n", {std::string(300, 'x'), "y"}},
        {"ten fields exactly, blanks after", "1 2 3 4 5 6 7 8 9 10   \r\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"empty line", "\r\n", {}},
        {"all blanks", "     \r\n", {}},
        {"nothing left to read", "", {}},
    };
    for (const SplitCase& c : cases) {
        Fields field = splitBytes(c.line);
        for (std::size_t k = 1; k <= 10; ++k) {
            // Fields count from 1, the vector from 0: with two expected fields, k = 3 to 10 must
            // compare equal to an empty string.
            std::string expected = k <= c.fields.size() ? c.fields[k - 1] : std::string();
            EXPECT_EQ(field[k], expected) << c.what << ", field " << k;
        }
    }
}

}  // namespace
