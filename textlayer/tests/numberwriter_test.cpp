#include "numberwriter.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(WriteNumber, WritesThePrintedFormWithoutALineEnd) {
    const std::string path = ::testing::TempDir() + "writenumber_test_" + std::to_string(getpid()) + ".txt";
    {
        FileTable files;
        ASSERT_TRUE(files.openOutput(path, 4));
        writeNumber(files, 4, 2);
        files.writeLineEnd(4);
        writeNumber(files, 4, -0.5L);
        files.closeFile(4);
    }
    std::ifstream in(path, std::ios::binary);
    const Text bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, " 2 \r\n-.5 ");
    std::remove(path.c_str());
}

}  // namespace
