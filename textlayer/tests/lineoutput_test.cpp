/*
 * Checks when lines gathered by a LineOutput reach the file, by reading the file back between
 * steps and comparing it with the text expected so far.
 */
#include "textlayer/lineoutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/runsupport.h"
#include "textlayer/filetable.h"

namespace {

TEST(LineOutput, GatheredLinesGoOutWholeOnceTheGatheringIsFullOrFlushed) {
    RunFolder folder;
    const std::string name = folder.path("out.txt");
    FileTable files;
    ASSERT_TRUE(files.openOutput(name, 2));
    LineOutput out(files, 2);
    const std::string line(99, 'v');  // 101 bytes with its line end
    // Rounds up, so one line fewer stays below kGatherBytes and this many reach it: a limit of
    // 1000 would give 10 lines, 909 bytes after nine and 1010 after ten.
    const std::size_t linesToFill = (kGatherBytes + 100) / 101;
    std::string whole;
    for (std::size_t k = 1; k < linesToFill; ++k) {
        out.line(line);
        whole += line + "\r\n";
    }
    EXPECT_EQ(readBytes(name), "") << "held until the gathering is full";
    out.line(line);
    whole += line + "\r\n";
    EXPECT_EQ(readBytes(name), whole) << "written whole once full";

    const SharedText title = std::make_shared<const Text>("Title");
    out.line("held");
    out.sharedLine(title);
    EXPECT_EQ(readBytes(name), whole);
    PendingLines item;
    item.line("item");
    out.write(item);
    whole += "held\r\nTitle\r\nitem\r\n";
    EXPECT_EQ(readBytes(name), whole) << "the gathering, then the item";
    out.line("last");
    out.flush();
    // With nothing gathered, a repeated flush must leave the file as it is, without a second
    // "last".
    out.flush();
    EXPECT_EQ(readBytes(name), whole + "last\r\n");
}

}  // namespace
