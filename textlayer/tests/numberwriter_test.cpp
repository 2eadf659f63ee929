/*
 * Writes 2 and -0.5 with a line end between and compares the file's bytes: 2 gets a leading blank,
 * -0.5 loses its zero, and a blank follows both.
 */
#include "textlayer/numberwriter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/runsupport.h"

namespace {

TEST(WriteNumber, WritesThePrintedFormWithoutALineEnd) {
    const RunFolder folder;
    const std::string path = folder.path("number.txt");
    {
        FileTable files;
        ASSERT_TRUE(files.openOutput(path, 4));
        writeNumber(files, 4, 2);
        files.writeLineEnd(4);
        writeNumber(files, 4, -0.5L);
        files.closeFile(4);
    }
    const Text bytes = readBytes(path);
    EXPECT_EQ(bytes, " 2 \r\n-.5 ");
}

}  // namespace
