/*
 * Checks a table of numbered files from the outside: each test writes real files into its own
 * folder, opens them under small numbers as input, output or binary, and compares what the calls
 * return and what is then on disk. Most tests walk a list of cases and build a new table per case,
 * so no state passes from one case to the next. Locks and file-size limits belong to a process, so
 * those tests fork a child and take its findings back through an exit status or a pipe. The
 * sections go from reading and opening through binary windows and exclusive use to refused writes.
 */
#include "textlayer/filetable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/runsupport.h"

namespace {

using namespace std::string_literals;

// A fresh folder per test, removed with everything in it afterwards.
class FileTableTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path(name); }

    // Gives back the full path, so that a call can create a file and open it in one expression.
    std::string fileWith(const std::string& name, const std::string& bytes) const {
        writeBytes(path(name), bytes);
        return path(name);
    }

    // Takes a full path, as path() gives it, not a name relative to the folder.
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    RunFolder folder_;
};

// ---- readLine ----------------------------------------------------------------

struct LineCase {
    const char* what;
    std::string bytes;
    // An empty line that was found is an entry "", while no entries at all means that the first
    // readLine already finds nothing.
    std::vector<std::string> lines;  // then readLine finds nothing left
};

// The bytes of the line end at the offset: 2 for CR LF, 1 for a lone CR, 0
// for anything else (a byte 26 or the end of the data ends no line).
std::size_t lineEndLength(const std::string& bytes, std::size_t at) {
    // compare cuts its count at the end of the string, so a CR as the last byte is compared alone,
    // differs from CR LF and falls to the next test. The offset may equal the size but not exceed
    // it, or compare throws.
    if (bytes.compare(at, 2, "\r\n") == 0) return 2;
    return at < bytes.size() && bytes[at] == '\r' ? 1 : 0;
}

TEST_F(FileTableTest, ReadLineSplitsAtCrAndCrLfOnlyAndStopsAtByte26) {
    // Lengths below are written relative to the block size, so the interesting bytes stay on the
    // block's edge if that size changes.
    const std::size_t block = kInputBlockBytes;
    // With block - 1 bytes before it, a CR is the last byte of the first block and its LF the
    // first byte of the second.
    const std::string lastOfBlock(block - 1, 'x');
    // Literals such as "AB\x1a" "C" are split because a hex escape takes in all hex digits that
    // follow, and C is one. For the line ending within the next block, block - 28 bytes and a CR
    // LF leave 26 bytes of the first block, so 26 of the 100 b's lie there and 74 in the next.
    const LineCase cases[] = {
        {"CR LF ends a line; a last line without end", "A\r\nB", {"A", "B"}},
        {"a lone LF stays inside the line", "A\nB\r\n", {"A\nB"}},
        {"a lone CR ends a line", "A\rB", {"A", "B"}},
        {"CR then CR LF: two empty lines", "\r\r\n", {"", ""}},
        {"empty lines are lines", "\r\n\r\nC", {"", "", "C"}},
        {"LF-only file is one long line", "a\nb\nc\n", {"a\nb\nc\n"}},
        {"byte 0 is an ordinary byte", "a\0b\r\n"s, {"a\0b"s}},
        {"byte 26 ends the line and the data", "AB\x1a" "C\r\nD", {"AB"}},
        {"byte 26 first: nothing at all", "\x1a" "A", {}},
        {"empty file", "", {}},
        {"CR at the end of a block, LF at the start of the next", lastOfBlock + "\r\ny", {lastOfBlock, "y"}},
        {"a line longer than a block", std::string(block + 172, 'q') + "\r\n", {std::string(block + 172, 'q')}},
        {"a line ending within the next block",
         std::string(block - 28, 'a') + "\r\n" + std::string(100, 'b') + "\r\nc",
         {std::string(block - 28, 'a'), std::string(100, 'b'), "c"}},
        {"a line filling the block, its end in the next", std::string(block, 'f') + "\r\ng",
         {std::string(block, 'f'), "g"}},
        {"a line running just past the next block", "h\r\n" + std::string(2 * block - 2, 'i') + "\r\nj",
         {"h", std::string(2 * block - 2, 'i'), "j"}},
        {"the data ending within the next block", "k\r\n" + std::string(block + 22, 'l'),
         {"k", std::string(block + 22, 'l')}},
        {"byte 26 within the next block",
         std::string(block - 8, 'm') + "\r\n" + std::string(20, 'n') + "\x1a" "o",
         {std::string(block - 8, 'm'), std::string(20, 'n')}},
        {"a line ending right after the first read ahead", std::string(2 * block + 256, 'x') + "\r\nz",
         {std::string(2 * block + 256, 'x'), "z"}},
        {"a line over several read aheads", std::string(2 * block + 200000, 'w') + "\r\nnext",
         {std::string(2 * block + 200000, 'w'), "next"}},
        {"a long last line without a line end", std::string(2 * block + 70000, 'e'),
         {std::string(2 * block + 70000, 'e')}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileTable files;
        ASSERT_TRUE(files.openInput(fileWith("lines.txt", c.bytes), 3));
        // Offset expected for the next line, computed from the case's bytes alone and so
        // independent of the table's own counting.
        std::size_t lineStart = 0;
        for (const std::string& line : c.lines) {
            // Where the line begins, within the block or past it alike.
            EXPECT_EQ(files.inputOffset(3), static_cast<std::int64_t>(lineStart)) << line.size();
            EXPECT_EQ(files.readLine(3), line);
            // Reaching the end is not enough to set the flag: after "B", the last line of
            // "A\r\nB", it is still false, and only the read that finds nothing sets it.
            EXPECT_FALSE(files.foundNothingLeft(3));
            // For "A\r\nB" this goes from 0 to 3, the offset of B: one byte of text and two of
            // line end.
            lineStart += line.size() + lineEndLength(c.bytes, lineStart + line.size());
        }
        EXPECT_EQ(files.readLine(3), "");
        EXPECT_TRUE(files.foundNothingLeft(3));
        // Reading on at the end stays harmless: both kinds of read keep giving their empty value.
        EXPECT_EQ(files.readLine(3), "");
        EXPECT_EQ(files.readNumberField(3), 0);
    }
}

// ---- readNumberField -----------------------------------------------------------

struct FieldCase {
    const char* what;
    std::string bytes;
    std::vector<extended> values;  // what successive readNumberField calls give
    // Tells of the last read, not of the position: with "5" it is false after one field and true
    // after two.
    bool nothingLeft;              // foundNothingLeft after them
    // Shows exactly which byte the last field left unconsumed. It is "" both for an empty rest of
    // a line and for the end of the data.
    std::string rest;              // what readLine gives after them
};

TEST_F(FileTableTest, ReadNumberFieldTakesOneFieldAndItsSeparator) {
    // Fills a field to its limit while its value stays 0, so the next value shows what became of
    // the 256th byte: followed by "7,8" the fields are 0, 7 and 8, so the 7 was kept, while a tab
    // and "4" give 0 and 4.
    const std::string zeros255(255, '0');
    const std::size_t block = kInputBlockBytes;
    // In the block cases leading blanks, which a field skips, move the field to the edge. After
    // block - 8 blanks, 8 of the 12 digits of 123456789012 end the first block and 4 begin the
    // second; after block - 3 blanks, 125 fills the block and its comma comes from the next.
    const FieldCase cases[] = {
        // Tabs and LFs inside a field are passed over without being stored.
        {"tab inside a field", "1\t2", {12}, false, ""},
        {"LF inside a field", "1\n2\r\nx", {12}, false, "x"},
        // The separators that all read alike.
        {"comma", "1,2", {1, 2}, false, ""},
        {"blank", "1 2", {1, 2}, false, ""},
        {"comma with blanks around it", "1 , 2\r\nx", {1, 2}, false, "x"},
        {"blanks before the line end", "  7  ,  8  \r\nx", {7, 8}, false, "x"},
        {"CR LF", "1\r\n2", {1, 2}, false, ""},
        {"lone CR", "1\r2", {1, 2}, false, ""},
        {"blanks, tabs and LFs after a blank", "1 \t\n 2", {1, 2}, false, ""},
        // Empty fields.
        {"an empty line gives an empty field and is consumed", "1\r\n\r\n7", {1, 0, 7}, false, ""},
        {"a comma at the end of a line leaves an empty field", "1,\r\n5", {1, 0, 5}, false, ""},
        // What the step after the terminator leaves unconsumed.
        {"after a blank, the comma ends; the next byte stays", "1 ,x\r\n", {1}, false, "x"},
        {"after a blank, a double quote stays", "1 \"x", {1}, false, "\"x"},
        {"a double quote inside a field is stored", "1\"2,9", {1, 9}, false, ""},
        // The end of the data and byte 26.
        {"a last field at the end of the data is found", "5", {5}, false, ""},
        {"then nothing is left", "5", {5, 0}, true, ""},
        {"a field ended by byte 26 is found", "12\x1a", {12}, false, ""},
        {"byte 26 before a field: nothing left", "12\x1a", {12, 0}, true, ""},
        {"only blanks: nothing left", "   ", {0}, true, ""},
        {"blanks then byte 26: nothing left", "  \x1a" "3", {0}, true, ""},
        {"empty file: nothing left", "", {0}, true, ""},
        {"a lone tab is an empty field, found", "\t", {0}, false, ""},
        // The 255-byte limit: the byte after 255 stored bytes is the terminator.
        {"256th byte other: left for the next field", zeros255 + "7,8", {0, 7, 8}, false, ""},
        {"255th byte stored, 256th starts the next field", std::string(254, '0') + "34", {3, 4}, false, ""},
        {"tabs do not count toward the limit", std::string(254, '0') + "\t9", {9}, false, ""},
        {"256th byte blank: consumed, the comma too", zeros255 + " ,3", {0, 3}, false, ""},
        {"256th byte tab: consumed, not passed over", zeros255 + "\t4", {0, 4}, false, ""},
        {"256th byte LF: consumed", zeros255 + "\n6", {0, 6}, false, ""},
        {"256th byte double quote: consumed", zeros255 + "\"5", {0, 5}, false, ""},
        {"256th byte CR LF: the line end", zeros255 + "\r\n6", {0, 6}, false, ""},
        {"255 bytes at the end of the data", zeros255, {0}, false, ""},
        // Block boundaries.
        {"a field across a block boundary", std::string(block - 8, ' ') + "123456789012,5", {123456789012.0L, 5},
         false, ""},
        {"a field ending the block, its comma in the next", std::string(block - 3, ' ') + "125,5", {125, 5}, false,
         ""},
        {"CR ends a block, LF begins the next", std::string(block - 2, ' ') + "1\r\n2", {1, 2}, false, ""},
        {"a tab in a field within the block", "3\t4 5", {34, 5}, false, ""},
        {"byte 26 right after a field within the block", "8\x1a" "9", {8, 0}, true, ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileTable files;
        ASSERT_TRUE(files.openInput(fileWith("fields.txt", c.bytes), 3));
        // Exact comparison is right here, since the expected values are integers that extended
        // holds without rounding.
        for (extended value : c.values) EXPECT_EQ(files.readNumberField(3), value);
        // Must come before the readLine below, which sets the flag itself when it finds nothing.
        EXPECT_EQ(files.foundNothingLeft(3), c.nothingLeft);
        EXPECT_EQ(files.readLine(3), c.rest);
    }
}

// The flag belongs to the input now open under the number: a close drops it and a new open starts
// without it.
TEST_F(FileTableTest, FoundNothingLeftIsClearedByANewOpenAndFalseWithoutAnInput) {
    const std::string name = fileWith("short.txt", "1\r\n");
    FileTable files;
    ASSERT_TRUE(files.openInput(name, 3));
    files.readLine(3);
    // The file has one line, so this second read is the one that finds nothing.
    files.readLine(3);
    EXPECT_TRUE(files.foundNothingLeft(3));
    files.closeFile(3);
    EXPECT_FALSE(files.foundNothingLeft(3));
    ASSERT_TRUE(files.openInput(name, 3));
    EXPECT_FALSE(files.foundNothingLeft(3));
    // Reading the 1 again shows that the new open starts at the beginning of the file.
    EXPECT_EQ(files.readNumberField(3), 1);

    // A read of a number that holds an output finds no input there, and so must not report one at
    // its end.
    ASSERT_TRUE(files.openOutput(path("out.txt"), 4));
    files.readLine(4);
    EXPECT_FALSE(files.foundNothingLeft(4));
}

// ---- Opening -------------------------------------------------------------------

struct RefusedOpen {
    // One name and number that the opens must refuse, with the message expected from
    // lastOpenError.
    const char* what;
    std::string name;  // relative to the test folder unless empty
    int fileNumber;
    const char* error;        // of openInput and openBinary
    const char* outputError;  // of openOutput; nullptr where openOutput would succeed
};

// Tries each case with all three opens, then checks that the refused number behaves as a free one
// and that no file was created or changed.
TEST_F(FileTableTest, RefusedOpensLeaveTheNumberFreeAndSayWhy) {
    fileWith("a", "kept\r\n");
    std::filesystem::create_directory(path("folder"));
    // Opening a pipe to read normally waits for a writer, so an open that waits would hang the
    // test. Opened to write without waiting, a pipe with no reader fails with "No such device or
    // address", hence the separate message for openOutput.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // The suffix s keeps all three bytes of "a\0b"; a plain literal converted to a string would
    // stop at the zero byte and name the existing file "a".
    const RefusedOpen cases[] = {
        {"empty name", "", 1, "invalid file name", "invalid file name"},
        {"star", "a*", 1, "invalid file name", "invalid file name"},
        {"question mark", "?", 1, "invalid file name", "invalid file name"},
        {"byte 0 would cut the name to an existing file", "a\0b"s, 1, "invalid file name", "invalid file name"},
        {"negative file number", "a", -1, "invalid file number", "invalid file number"},
        {"missing file", "missing.txt", 1, "No such file or directory", nullptr},
        {"missing folder", "nofolder/x.txt", 1, "No such file or directory", "No such file or directory"},
        {"a directory", "folder", 1, "Is a directory", "Is a directory"},
        {"a pipe with no writer must not wait", "pipe", 1, "not a regular file", "No such device or address"},
    };
    // The three opens have the same signature, so pointers to members let one loop body test them
    // all.
    const std::vector<std::pair<const char*, bool (FileTable::*)(const Text&, int)>> opens = {
        {"openInput", &FileTable::openInput}, {"openBinary", &FileTable::openBinary}, {"openOutput", &FileTable::openOutput}};
    for (const RefusedOpen& c : cases) {
        for (const auto& [openName, open] : opens) {
            const bool output = open == &FileTable::openOutput;
            // openOutput would create missing.txt here, and the check after the loops expects it
            // not to exist.
            if (output && c.outputError == nullptr) continue;
            SCOPED_TRACE(std::string(c.what) + ", " + openName);
            // An empty name must stay empty: path would turn it into the name of the folder.
            const std::string name = c.name.empty() ? c.name : path(c.name);
            // A new table for each attempt, so lastOpenError can only come from this open.
            FileTable files;
            EXPECT_FALSE((files.*open)(name, c.fileNumber));
            EXPECT_EQ(files.lastOpenError(), output ? c.outputError : c.error);
            // The number must still be free: length 0, nothing to read, and a close that has
            // nothing to do.
            EXPECT_EQ(files.fileLength(c.fileNumber), 0);
            EXPECT_EQ(files.readLine(c.fileNumber), "");
            files.closeFile(c.fileNumber);
        }
    }
    EXPECT_FALSE(exists(path("missing.txt")));
    // Fails if a refused openOutput emptied the file first, as with number -1, or if the name with
    // the zero byte was cut to "a".
    EXPECT_EQ(readBytes(path("a")), "kept\r\n");
}

// Names at the limit of 255 bytes open, and longer ones are refused by openInput and openOutput
// alike.
TEST_F(FileTableTest, ANameTooLongForTheSystemIsRefusedWhole) {
    // A longer name used to be cut to its first 255 bytes and so opened or
    // created another file: the one of the cut name.
    const std::string longest(255, 'n');
    fileWith(longest, "inside\r\n");
    struct NameCase {
        const char* what;
        std::string name;
        bool opens;
    };
    // A run of slashes counts as one, so the last name would lead to the existing file if its
    // length were not refused.
    const NameCase cases[] = {
        {"a file name of 255 bytes", path(longest), true},
        {"a file name of 256 bytes", path(longest + "x"), false},
        {"the same with wildcards after the 255th byte", path(longest + "?*"), false},
        {"a folder name of 256 bytes", path(longest + "x/a"), false},
        {"a whole name of more than 4096 bytes", path(std::string(4096, '/') + longest), false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileTable files;
        EXPECT_EQ(files.openInput(c.name, 1), c.opens);
        // nameRefusal must agree with the open: its text is empty exactly for the name that opens.
        EXPECT_EQ(nameRefusal(c.name).empty(), c.opens);
        if (c.opens) continue;
        EXPECT_FALSE(files.openOutput(c.name, 2));
        // Wildcards are reported ahead of length: the name ending in "?*" is also too long, yet
        // gives "invalid file name".
        EXPECT_EQ(files.lastOpenError(), c.name.find('?') != std::string::npos ? "invalid file name" : "File name too long");
    }
    EXPECT_EQ(readBytes(path(longest)), "inside\r\n");
    // One entry in the folder means that none of the refused output names created a file, under a
    // cut name or otherwise.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("")), std::filesystem::directory_iterator()), 1);
}

// A second open under a number in use must be refused before it touches the file it names, and the
// file already open must keep its reading position.
TEST_F(FileTableTest, AnOpenNumberStaysAsItWasAndTheNamedFileIsNotTouched) {
    const std::string first = fileWith("first.txt", "a1\r\na2\r\n");
    const std::string second = fileWith("second.txt", "precious\r\n");
    FileTable files;
    ASSERT_TRUE(files.openInput(first, 3));
    EXPECT_EQ(files.readLine(3), "a1");
    EXPECT_FALSE(files.openInput(second, 3));
    EXPECT_EQ(files.lastOpenError(), "file number 3 is already open");
    // The dangerous one of the three: opening as output empties a file, so a check made too late
    // would lose the contents of second.txt.
    EXPECT_FALSE(files.openOutput(second, 3));
    EXPECT_FALSE(files.openBinary(second, 3));
    // a2 follows a1, so the three refusals did not move or restart the input.
    EXPECT_EQ(files.readLine(3), "a2");
    EXPECT_EQ(readBytes(second), "precious\r\n");
}

TEST_F(FileTableTest, OpenOutputCreatesOrEmptiesAndWritesAtOnce) {
    // A fixed mask makes the expected mode 0644 whatever mask the tests are started under. The old
    // mask is put back right after the opens, as it holds for the whole process.
    const mode_t savedMask = ::umask(022);
    const std::string fresh = path("fresh.txt");
    const std::string old = fileWith("old.txt", "old contents\r\n");
    FileTable files;
    ASSERT_TRUE(files.openOutput(fresh, 4));
    ASSERT_TRUE(files.openOutput(old, 5));
    ::umask(savedMask);
    struct stat status;
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    // Masking with 0777 leaves out the file type, which st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(readBytes(old), "");  // emptied at open, nothing written

    files.writeText(4, "A");
    files.writeText(4, "\r\n");
    files.writeText(4, "");
    // The suffix s makes this two bytes, B and a zero byte: text is written by its length, not up
    // to a zero.
    files.writeText(4, "B\0"s);
    EXPECT_EQ(readBytes(fresh), "A\r\nB\0"s);  // on disk while still open: nothing held back
    // 1 byte of "A", 2 of the line end, none of the empty text and 2 of the last.
    EXPECT_EQ(files.fileLength(4), 5);
    files.closeFile(4);
    files.closeFile(5);
    // An output whose writes were all taken has no refusal to report, even after its close.
    EXPECT_EQ(files.writeRefusal(4), "");
    EXPECT_EQ(readBytes(fresh), "A\r\nB\0"s);
    EXPECT_EQ(readBytes(old), "");
}

// A held output keeps its bytes until it is emptied; closed before that, a
// file that was there keeps them, and one that its open created is gone
// again, so a run that gives up before emptying leaves every file as it was.
TEST_F(FileTableTest, AHeldOutputIsEmptiedOnlyWhenAsked) {
    // The first half closes both outputs without emptying them; the second opens the same two
    // names again and empties them before writing.
    const std::string old = fileWith("old.txt", "old contents");
    const std::string fresh = path("fresh.txt");
    {
        FileTable files;
        ASSERT_TRUE(files.openOutputHeld(old, 4));
        ASSERT_TRUE(files.openOutputHeld(fresh, 5));
        EXPECT_EQ(readBytes(old), "old contents");
        // The created file is there while it is held, so its absence further down is the work of
        // closeFile.
        EXPECT_TRUE(exists(fresh));
        files.closeFile(4);
        files.closeFile(5);
        EXPECT_EQ(files.writeRefusal(4), "");
    }
    EXPECT_EQ(readBytes(old), "old contents");
    EXPECT_FALSE(exists(fresh));

    FileTable files;
    ASSERT_TRUE(files.openOutputHeld(old, 4));
    ASSERT_TRUE(files.openOutputHeld(fresh, 5));
    ASSERT_TRUE(files.emptyOutput(4));
    ASSERT_TRUE(files.emptyOutput(5));
    // The old bytes go at emptyOutput itself, not at the first write or at the close.
    EXPECT_EQ(readBytes(old), "");
    files.writeText(5, "new");
    files.closeFile(4);
    files.closeFile(5);
    // Once emptied, a file with nothing written stays empty; closing does not bring the old bytes
    // back or remove the file.
    EXPECT_EQ(readBytes(old), "");
    EXPECT_EQ(readBytes(fresh), "new");
}

// On close, an output ends where the table's own writing ended, even if another writer has made
// the file longer.
TEST_F(FileTableTest, CloseFileCutsAnOutputAtItsPosition) {
    const std::string name = path("cut.txt");
    FileTable files;
    ASSERT_TRUE(files.openOutput(name, 2));
    files.writeText(2, "abc");
    const int other = ::open(name.c_str(), O_WRONLY);  // the lock is advisory: this writer ignores it
    ASSERT_GE(other, 0);
    // Writes 3 bytes at offset 3, directly behind "abc", without using the table's position.
    ASSERT_EQ(::pwrite(other, "XYZ", 3, 3), 3);
    ::close(other);
    // The length is that of the file itself, 3 + 3 bytes, and not a count of what the table wrote.
    EXPECT_EQ(files.fileLength(2), 6);
    files.closeFile(2);
    EXPECT_EQ(readBytes(name), "abc");
}

// Numbers 1, 2 and 3 hold an input, a binary file and an output, and 9 is free. A call for another
// kind must have no effect and give its empty value.
TEST_F(FileTableTest, EachOperationNeedsItsKindOfFile) {
    const std::string input = fileWith("in.txt", "7\r\n");
    const std::string binary = fileWith("bin.dat", "xyz");
    const std::string output = path("out.txt");
    FileTable files;
    ASSERT_TRUE(files.openInput(input, 1));
    ASSERT_TRUE(files.openBinary(binary, 2));
    ASSERT_TRUE(files.openOutput(output, 3));
    for (int number : {2, 3, 9}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(files.readLine(number), "");
        EXPECT_EQ(files.readNumberField(number), 0);
    }
    for (int number : {1, 2, 9}) {
        files.writeText(number, "no");
        files.writeLine(number, "no");
    }
    // The probe keeps its "#", so no byte was delivered for an input, an output or a free number.
    for (int number : {1, 3, 9}) {
        SCOPED_TRACE(number);
        Text probe = "#";
        files.readByteAt(number, 1, probe);
        EXPECT_EQ(probe, "#");
    }
    // fileLength is the exception that serves all three kinds; it gives 0 only for the free number
    // and for the output, which is still empty.
    EXPECT_EQ(files.fileLength(1), 3);
    EXPECT_EQ(files.fileLength(2), 3);
    EXPECT_EQ(files.fileLength(3), 0);
    EXPECT_EQ(files.fileLength(9), 0);
    files.closeFile(1);
    files.closeFile(2);
    files.closeFile(3);
    // Only an output is cut on close, so the input and the binary file keep their bytes, and the
    // refused "no" is found in none of them.
    EXPECT_EQ(readBytes(input), "7\r\n");
    EXPECT_EQ(readBytes(binary), "xyz");
    EXPECT_EQ(readBytes(output), "");
}

// ---- Binary files ----------------------------------------------------------------

TEST_F(FileTableTest, OpenBinaryNeverCreatesAndLeavesTheFileUnchanged) {
    // Unlike an output, a binary file must already exist, and opening and closing it writes
    // nothing.
    FileTable files;
    EXPECT_FALSE(files.openBinary(path("report.htm"), 1));
    EXPECT_EQ(files.lastOpenError(), "No such file or directory");
    EXPECT_FALSE(exists(path("report.htm")));
    const std::string name = fileWith("kept.htm", "<b>1.234</b>");
    ASSERT_TRUE(files.openBinary(name, 1));
    files.closeFile(1);
    EXPECT_EQ(readBytes(name), "<b>1.234</b>");
}

// One read of a single byte from the five-byte file "a<b>z", whose positions count from 1.
struct ByteCase {
    std::int64_t position;
    std::string expected;  // the probe after the call; it starts as "#"
};

TEST_F(FileTableTest, ReadByteAtGivesTheByteZeroBeyondTheEndAndIgnoresPositionsBelowOne) {
    // The suffix s gives a string of one zero byte, where a plain "\0" would become an empty
    // string. Positions past the end deliver that zero, while positions below 1 leave the probe
    // alone.
    const ByteCase cases[] = {
        {1, "a"},
        {3, "b"},
        {5, "z"},
        {6, "\0"s},  // fileLength + 1
        {7, "\0"s},
        {std::numeric_limits<std::int64_t>::max(), "\0"s},
        {0, "#"},
        {-1, "#"},
        {std::numeric_limits<std::int64_t>::min(), "#"},
    };
    // One table serves all the cases, so each read starts from the window that the one before it
    // left.
    FileTable files;
    ASSERT_TRUE(files.openBinary(fileWith("five.htm", "a<b>z"), 1));
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.position);
        // "#" does not occur in the file, so an unchanged probe cannot be mistaken for a byte
        // read.
        Text probe = "#";
        files.readByteAt(1, c.position, probe);
        EXPECT_EQ(probe, c.expected);
    }
    // Position 5 is the last byte, so the second byte of the pair lies past the end and becomes 0.
    Text pair = "##";  // a longer probe takes as many bytes
    files.readByteAt(1, 5, pair);
    EXPECT_EQ(pair, "z\0"s);
    Text probe = "#";
    files.readByteAt(2, 1, probe);  // a free number
    EXPECT_EQ(probe, "#");
}

// Reads the whole file in order, then jumps back and forth across window ends, comparing with the
// bytes in memory.
TEST_F(FileTableTest, ReadByteAtGivesTheFileItselfAcrossWindowsAndJumps) {
    // Read in order, the windows begin at 1, 65537, 131073 and 196609, the last one shorter than
    // the others.
    const std::int64_t length = 200000;  // several 64 KiB windows
    std::string bytes;
    // The pattern repeats after 251 bytes, and 65536 is no multiple of 251, so the bytes at the
    // same place in neighbouring windows differ and a read from the wrong window shows.
    for (std::int64_t i = 1; i <= length; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
    FileTable files;
    ASSERT_TRUE(files.openBinary(fileWith("big.dat", bytes), 1));
    EXPECT_EQ(files.fileLength(1), length);
    Text probe = " ";
    // Counted rather than expected byte by byte, so a broken window gives one failure and not up
    // to 200000.
    std::int64_t wrong = 0;
    for (std::int64_t i = 1; i <= length; ++i) {
        files.readByteAt(1, i, probe);
        if (probe[0] != bytes[static_cast<std::size_t>(i - 1)]) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The order forces windows to be replaced in both directions. After the last window, 65536
    // starts a new one, 65537 is served from it, 1 lies before it, and 131073 lies beyond the
    // window that starts at 1.
    for (std::int64_t i : {length, std::int64_t{65536}, std::int64_t{65537}, std::int64_t{1}, std::int64_t{131073},
                           length - 1, std::int64_t{65535}}) {
        SCOPED_TRACE(i);
        files.readByteAt(1, i, probe);
        EXPECT_EQ(probe[0], bytes[static_cast<std::size_t>(i - 1)]);
    }
    files.readByteAt(1, length + 1, probe);
    EXPECT_EQ(probe, "\0"s);
}

// One longer read, given by its first position and the number of bytes asked for.
struct SpanCase {
    std::int64_t position;
    std::size_t length;  // of the probe
};

// A longer probe is filled a window at a time. After each, one-byte reads at
// the span's two ends (served from the window it left) agree with the file.
TEST_F(FileTableTest, LongerProbesTakeTheirBytesAcrossWindowsAndZerosPastTheEnd) {
    // Two full windows make 131072 bytes, so the third holds the remaining 8928.
    const std::int64_t length = 140000;
    std::string bytes;
    for (std::int64_t i = 1; i <= length; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
    // Order matters, as each case starts from the window left before. After the first case the
    // window holds 1 to 65536, so the span at 65530 takes 7 bytes from it and 13 from a new window
    // at 65537.
    const SpanCase cases[] = {
        {1, 65536},       // exactly the first window
        {65530, 20},      // across the end of a window
        {2, 140000},      // across two window ends, then past the end of the file
        {139990, 30},     // the last bytes, then zeros
        {140001, 4},      // wholly past the end
    };
    FileTable files;
    ASSERT_TRUE(files.openBinary(fileWith("big.dat", bytes), 1));
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.position);
        std::string expected;
        // substr stops at the end of the bytes and resize adds the zeros: from 139990 it gives 11
        // bytes, then 19 zeros follow. The span at 140001 starts from an empty string.
        if (c.position <= length) expected = bytes.substr(static_cast<std::size_t>(c.position - 1), c.length);
        expected.resize(c.length, '\0');
        // Filled with '#', so that a place past the end of the file that was not set to 0 shows.
        Text probe(c.length, '#');
        files.readByteAt(1, c.position, probe);
        EXPECT_EQ(probe, expected);
        Text one = "#";
        files.readByteAt(1, c.position, one);
        EXPECT_EQ(one[0], expected.front());
        // The last position of the span is position + length - 1, for example 65549 for the 20
        // bytes from 65530.
        files.readByteAt(1, c.position + static_cast<std::int64_t>(c.length) - 1, one);
        EXPECT_EQ(one[0], expected.back());
    }
    Text beyondLargest = "###";  // positions past the largest 64-bit one read as 0 too
    // The three bytes stand at the largest value less one, at the largest, and at one that no
    // 64-bit position can name, so the count of positions must stop before it overflows.
    files.readByteAt(1, std::numeric_limits<std::int64_t>::max() - 1, beyondLargest);
    EXPECT_EQ(beyondLargest, "\0\0\0"s);
}

// The window served inline belongs to one open file: reads under another
// number, and under the same number once another file is open there, give
// that file's bytes; a free number, or an input, leaves the probe unchanged.
TEST_F(FileTableTest, ReadByteAtReadsTheFileOpenUnderTheNumberNow) {
    FileTable files;
    // Gives "#" when the read delivered nothing, so that result tells a free or unsuitable number
    // from a byte of a file.
    const auto byteAt = [&files](int number, std::int64_t position) {
        Text probe = "#";
        files.readByteAt(number, position, probe);
        return probe;
    };
    ASSERT_TRUE(files.openBinary(fileWith("first.htm", "abc" + std::string(200, 'd')), 1));
    ASSERT_TRUE(files.openBinary(fileWith("second.htm", "xyz"), 2));
    // Position 2 exists in both files, so the alternating reads fail if a window is used for a
    // number it does not belong to.
    EXPECT_EQ(byteAt(1, 2), "b");
    EXPECT_EQ(byteAt(2, 2), "y");
    EXPECT_EQ(byteAt(1, 3), "c");
    EXPECT_EQ(byteAt(2, 1), "x");
    EXPECT_EQ(byteAt(1, 2), "b");
    files.closeFile(1);
    // The window had just been serving this number; after the close it must not be used any more.
    EXPECT_EQ(byteAt(1, 2), "#");
    ASSERT_TRUE(files.openBinary(fileWith("third.htm", "PQ"), 1));
    EXPECT_EQ(byteAt(1, 2), "Q");
    // "PQ" ends at 2, so position 3 gives 0. A window left over from the first file would give
    // "c".
    EXPECT_EQ(byteAt(1, 3), "\0"s);
    files.closeFile(1);
    ASSERT_TRUE(files.openInput(fileWith("fourth.txt", "123"), 1));
    // The number is in use again but by an input, which readByteAt does not serve.
    EXPECT_EQ(byteAt(1, 2), "#");
    EXPECT_EQ(byteAt(2, 3), "z");
}

// ---- Exclusive use ---------------------------------------------------------------

enum class OpenKind { input, output, binary };

// Names the kind in the trace of a failing case.
const char* nameOf(OpenKind kind) {
    return kind == OpenKind::input ? "input" : kind == OpenKind::output ? "output" : "binary";
}

// Lets the tests below loop over the kinds, with the result and the last error left in the
// caller's table.
bool openAs(FileTable& files, OpenKind kind, const std::string& name, int number) {
    if (kind == OpenKind::input) return files.openInput(name, number);
    if (kind == OpenKind::output) return files.openOutput(name, number);
    return files.openBinary(name, number);
}

// Runs body in a child process that must end within ten seconds and gives
// its exit status (-1 when it did not exit normally).
int inChild(const std::function<int()>& body) {
    // Failed expectations in the child would not reach the parent's results, so the body reports
    // by its return value. The child ends by _exit and so neither goes on into the remaining tests
    // nor writes out buffers copied from the parent. If it hangs, the alarm signal ends it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a normal exit carries the body's value; an end by signal, such as the alarm, becomes
    // -1, which none of the bodies returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0: the child opened the file; 1: refused as in use; 2: refused otherwise.
int childOpens(OpenKind kind, const std::string& name) {
    return inChild([&] {
        FileTable files;
        if (openAs(files, kind, name, 1)) return 0;
        // Keeping 1 apart from 2 means that a refusal for another reason, such as a missing file,
        // does not pass as a lock.
        return files.lastOpenError() == "file is in use by another process" ? 1 : 2;
    });
}

const OpenKind kAllKinds[] = {OpenKind::input, OpenKind::output, OpenKind::binary};

// Goes through all nine pairs of kinds: whichever way the file is held, the other process is
// refused, even when both only read.
TEST_F(FileTableTest, AFileHeldHereIsRefusedToAnotherProcessAndKeepsItsContents) {
    for (OpenKind held : kAllKinds) {
        for (OpenKind tried : kAllKinds) {
            SCOPED_TRACE(std::string("held as ") + nameOf(held) + ", tried as " + nameOf(tried));
            // Written anew for each pair, since holding it as an output empties it.
            const std::string name = fileWith("held.txt", "keep\r\n");
            FileTable files;
            ASSERT_TRUE(openAs(files, held, name, 4));
            // Has an effect only when held is output; for the other two kinds the file keeps
            // "keep\r\n".
            files.writeText(4, "held");
            // Taken after the write, so it is "held" or "keep\r\n" according to the kind, and a
            // tried output that emptied the file would show as a difference.
            const std::string before = readBytes(name);
            EXPECT_EQ(childOpens(tried, name), 1);
            EXPECT_EQ(readBytes(name), before);
            files.closeFile(4);
            // The same file opens once it is closed here, which shows that the hold alone caused
            // the refusal above.
            EXPECT_EQ(childOpens(OpenKind::input, name), 0);
        }
    }
}

// A child process that holds a file by the lock a function takes, from
// construction until destruction.
class HeldInChild {
public:
    // Two pipes join the processes: ready brings back whether the lock was taken, and release_
    // tells the child to end. The constructor returns only after the child has answered or ten
    // seconds have passed, so the lock is in place before the test goes on.
    HeldInChild(const std::string& name, const std::function<bool(const std::string&)>& take) {
        int ready[2];
        // Without its pipes the object stays not held, which the test finds through held().
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::alarm(10);
            // Taken in the child, because a record lock belongs to the process that takes it and
            // does not stop that same process.
            const char held = take(name) ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            // The child waits in the read below with its lock held until the destructor sends a
            // byte or the alarm ends it.
            char go;
            (void)!::read(release_[0], &go, 1);
            ::_exit(0);
        }
        // This process still has the writing end of ready open, so a child that died would not
        // show as an end of file and a plain read would block. The poll sets a limit to the wait.
        pollfd wait = {ready[0], POLLIN, 0};
        char held = 'n';
        // True only if an answer came in time and it was 'y'; a timeout, a failed read or an 'n'
        // leaves it false.
        held_ = ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HeldInChild() {
        (void)!::write(release_[1], "g", 1);
        // Waiting for the child to end, not just telling it to, means its locks are gone when the
        // destructor returns. With no child there is nothing to wait for.
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        ::close(release_[0]);
        ::close(release_[1]);
    }
    // A copy would release the same child and close the same descriptors a second time.
    HeldInChild(const HeldInChild&) = delete;
    HeldInChild& operator=(const HeldInChild&) = delete;
    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

// A record lock of the whole file, as fcntl takes it for other programs.
bool recordLock(const std::string& name, int access, short type) {
    // Left open on purpose until the process ends: closing a descriptor of the file drops the
    // record locks the process has on it. The access must suit the type, as a read lock needs a
    // file open for reading and a write lock one open for writing.
    const int fd = ::open(name.c_str(), access);
    // All zero, so the lock starts at offset 0, and its length 0 means to the end of the file,
    // however long it grows.
    struct flock whole = {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    // F_SETLK gives up at once if another process holds a conflicting lock, so the helper reports
    // false and does not wait.
    return fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0;
}

// The reverse of the test before: the child holds the file, by the table's own lock or by those
// other programs use, and this process tries to open it.
TEST_F(FileTableTest, AFileHeldByAnotherProcessIsRefusedHereAndKeepsItsContents) {
    // One way of holding a file, run inside the child.
    struct Holder {
        const char* what;
        std::function<bool(const std::string&)> take;
        bool readersRefused;  // whether openInput and openBinary are refused too
    };
    // Only the read lock lets readers in: it is shared, so it stands against writing alone.
    const Holder holders[] = {
        // The table lives until the child ends, holding its file.
        {"an input of a file table", [](const std::string& name) { return (new FileTable)->openInput(name, 1); }, true},
        {"a lockf lock",
         [](const std::string& name) {
             const int fd = ::open(name.c_str(), O_RDWR);
             return fd >= 0 && ::lockf(fd, F_TLOCK, 0) == 0;
         },
         true},
        {"an fcntl write lock", [](const std::string& name) { return recordLock(name, O_RDWR, F_WRLCK); }, true},
        {"an fcntl read lock", [](const std::string& name) { return recordLock(name, O_RDONLY, F_RDLCK); }, false},
    };
    for (const Holder& holder : holders) {
        for (OpenKind kind : kAllKinds) {
            const std::string name = fileWith("theirs.txt", "theirs\r\n");
            SCOPED_TRACE(std::string(holder.what) + ", " + nameOf(kind));
            // An output is refused under each of the four holders, an input or a binary file under
            // the first three.
            const bool refused = kind == OpenKind::output || holder.readersRefused;
            {
                // The inner block sets how long the child holds the file: at its end the
                // destructor has waited for the child, and the open after it must succeed.
                const HeldInChild held(name, holder.take);
                ASSERT_TRUE(held.held());
                FileTable files;
                EXPECT_EQ(openAs(files, kind, name, 2), !refused);
                EXPECT_EQ(files.lastOpenError(), refused ? "file is in use by another process" : "");
                // Above all for the refused output, which must find the lock before it empties the
                // file.
                EXPECT_EQ(readBytes(name), "theirs\r\n");
            }
            FileTable files;
            EXPECT_TRUE(openAs(files, kind, name, 2));  // released when the other process ended
        }
    }
}

// The table goes back to the start through the file it has open, not by opening the name again,
// and does not let go of its lock in between.
TEST_F(FileTableTest, RewindInputReadsTheSameFileAgainAndKeepsItHeld) {
    const std::string name = fileWith("case.txt", "first\r\nsecond");
    // A second name for the same file, by which the child can still reach it after the first name
    // has gone to another file.
    ASSERT_EQ(::link(name.c_str(), path("link.txt").c_str()), 0);
    FileTable files;
    ASSERT_TRUE(files.openInput(name, 3));
    EXPECT_EQ(files.readLine(3), "first");
    EXPECT_EQ(files.readLine(3), "second");
    EXPECT_EQ(files.readLine(3), "");
    EXPECT_TRUE(files.foundNothingLeft(3));
    // Another file takes the name; the open file is still the first one.
    ASSERT_EQ(::rename(fileWith("other.txt", "other\r\n").c_str(), name.c_str()), 0);
    ASSERT_TRUE(files.rewindInput(3));
    EXPECT_FALSE(files.foundNothingLeft(3));
    EXPECT_EQ(childOpens(OpenKind::input, path("link.txt")), 1);  // held all along
    // The number field takes "first" together with its line end, which is why the next line read
    // is "second".
    EXPECT_EQ(files.readNumberField(3), 0);  // "first" is no number
    EXPECT_EQ(files.readLine(3), "second");

    ASSERT_TRUE(files.openOutput(path("out.txt"), 4));
    // Number 4 holds an output and 5 is free; both are refused with the same message.
    for (int number : {4, 5}) {
        EXPECT_FALSE(files.rewindInput(number));
        EXPECT_EQ(files.lastOpenError(), "file number " + std::to_string(number) + " holds no input");
    }
}

// A rewound input reads as at its open: the same lines and fields, offsets
// and line numbers, whether its first block held it whole (then read again
// from that block: bytes written to the file since are not seen) or not.
TEST_F(FileTableTest, ARewoundInputReadsAsAtItsOpen) {
    const std::size_t block = kInputBlockBytes;
    struct Case {
        const char* what;
        std::string bytes;
        // Whether the first block takes in the whole file, which decides where a rewind reads
        // from.
        bool heldWhole;
    };
    // The third file has 3 + (block - 4) + 1 bytes, exactly one block. In the fourth, the 3 bytes
    // before the b's and the block - 2 b's already make one byte more than a block.
    const Case cases[] = {
        {"a short file", "2\r\nfirst\r\n1.5,2 3\r\n", true},
        {"an empty file", "", true},
        {"a file of one block exactly", "7\r\n" + std::string(block - 4, 'a') + "\r", true},
        {"a file longer than a block", "7\r\n" + std::string(block - 2, 'b') + "\r\n4 5\r\nlast", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = fileWith("case.txt", c.bytes);
        FileTable files;
        ASSERT_TRUE(files.openInput(name, 3));
        // Records a number field, then the offset, line number and text of each line. Comparing
        // two such lists compares positions as well as contents. The read that finds nothing adds
        // a last entry of its own; for an empty file the number field already sets the flag and
        // the loop does not run.
        auto readAll = [&files] {
            std::vector<std::string> read;
            read.push_back(std::to_string(static_cast<double>(files.readNumberField(3))));
            while (!files.foundNothingLeft(3)) {
                read.push_back(std::to_string(files.inputOffset(3)) + " " + std::to_string(files.lineNumber(3)));
                read.push_back(files.readLine(3));
            }
            return read;
        };
        const std::vector<std::string> first = readAll();
        ASSERT_TRUE(files.rewindInput(3));
        EXPECT_EQ(readAll(), first);
        // Bytes written into the open file itself after the reading.
        const int handle = ::open(name.c_str(), O_WRONLY);
        ASSERT_GE(handle, 0);
        // Opened without truncation, so this replaces the first 4 bytes and leaves the rest; the
        // empty file grows to 4 bytes.
        ASSERT_EQ(::write(handle, "99\r\n", 4), 4);
        ::close(handle);
        ASSERT_TRUE(files.rewindInput(3));
        // A file held whole still gives its old list, even the empty one that has since grown. The
        // longer one is read from disk again and starts with the 99.
        if (c.heldWhole)
            EXPECT_EQ(readAll(), first);
        else
            EXPECT_EQ(files.readNumberField(3), 99);
    }
}

// Reads at a position serve the file the table holds, whatever its name now
// names, and leave the line reading where it was.
TEST_F(FileTableTest, ReadInputAtReadsTheHeldFileWithoutMovingItsLines) {
    const std::string name = fileWith("case.txt", "first\r\nsecond");
    FileTable files;
    ASSERT_TRUE(files.openInput(name, 3));
    EXPECT_EQ(files.readLine(3), "first");
    ASSERT_EQ(::rename(fileWith("other.txt", "other\r\n").c_str(), name.c_str()), 0);
    unsigned char bytes[8] = {};
    // Eight bytes are "first", its CR LF and the "s" of the next line: line ends are delivered as
    // they stand.
    ASSERT_EQ(files.readInputAt(3, 0, bytes, sizeof bytes), 8u);
    EXPECT_EQ(std::string(bytes, bytes + 8), "first\r\ns");
    // Offsets here count from 0, unlike the positions of readByteAt. From 7 only the 6 bytes of
    // "second" remain, and 13 is the length of the file, so nothing is left there.
    EXPECT_EQ(files.readInputAt(3, 7, bytes, sizeof bytes), 6u);
    EXPECT_EQ(files.readInputAt(3, 13, bytes, sizeof bytes), 0u);
    // Still the second line, although the reads above went over the same bytes.
    EXPECT_EQ(files.readLine(3), "second");
    EXPECT_EQ(files.readInputAt(4, 0, bytes, sizeof bytes), 0u);  // no input under 4
}

TEST_F(FileTableTest, AnInputHeldByOneTableIsNotEmptiedAsAnOutputOfAnother) {
    // A case file named like its own report: the report must not empty it.
    const std::string name = fileWith("case.HTM", "1\r\n");
    // Two tables in one process: the refusal has to work between them too, not only between
    // processes.
    FileTable reading;
    FileTable writing;
    ASSERT_TRUE(reading.openInput(name, 3));
    EXPECT_FALSE(writing.openOutput(name, 4));
    EXPECT_EQ(writing.lastOpenError(), "file is in use by another process");
    EXPECT_EQ(readBytes(name), "1\r\n");
}

// ---- Refused writes --------------------------------------------------------------

TEST_F(FileTableTest, AfterARefusedWriteNothingMoreIsWrittenToThatFile) {
    // The file-size limit stands for a full disk; lifting it, for space freed
    // later in the run. A write after the gap would make the file look whole.
    const std::string limited = path("limited.txt");
    // A second output of the same table, to show that a refusal stops only the file it happened
    // to.
    const std::string other = path("other.txt");
    // Carries the refusal texts back from the child, whose exit status has room only for a small
    // number.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // Runs in a child because the limit and the ignored signal hold for a whole process. Ignoring
    // SIGXFSZ matters: by default it ends the process at the limit, while ignored it lets the
    // write fail with "File too large". Each return value from 3 to 8 names the step that failed.
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft limit is 10 bytes; the hard one stays unlimited, so the soft one can be raised
        // again below.
        rlimit limit = {10, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        FileTable files;
        if (!files.openOutput(limited, 2)) return 4;
        // 8 of the 10 bytes, so no refusal yet.
        files.writeText(2, "12345678");
        const Text before = files.writeRefusal(2);
        files.writeText(2, "abcdef");  // only "ab" fits under the limit
        const Text partWay = files.writeRefusal(2);
        files.writeLine(2, "");  // nothing fits
        limit.rlim_cur = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 5;
        files.writeText(2, "Z");  // room again, but the file is left as it is
        if (!files.openOutput(other, 3)) return 6;
        files.writeText(3, "other");  // another file of the table is written
        files.closeFile(2);
        files.closeFile(3);
        // The refusal can still be asked for after the close, until the number is opened again.
        const Text afterClose = files.writeRefusal(2);
        if (!files.openOutput(path("third.txt"), 2)) return 7;  // a new open of the number starts afresh
        // In order: before the limit, after the partial write, after the close, the untouched
        // number 3, and number 2 after its new open.
        const std::string summary = "[" + before + "][" + partWay + "][" + afterClose + "][" + files.writeRefusal(3) +
                                    "][" + files.writeRefusal(2) + "]";
        return ::write(report[1], summary.data(), summary.size()) == static_cast<ssize_t>(summary.size()) ? 0 : 8;
    });
    ::close(report[1]);
    // Zeroed, and read with one byte less than its size, so the text ends in a zero byte.
    char summary[256] = {};
    const ssize_t n = ::read(report[0], summary, sizeof summary - 1);
    ::close(report[0]);
    ASSERT_EQ(status, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(summary), "[][File too large][File too large][][]");
    // The "Z" written when there was room again is missing, so the file ends where the refusal cut
    // it.
    EXPECT_EQ(readBytes(limited), "12345678ab");
    EXPECT_EQ(readBytes(other), "other");
}

// The same rule for several pieces written in one call: the bytes before the limit stay, and later
// pieces and later calls add nothing.
TEST_F(FileTableTest, AGatheredWriteRefusedPartWayLeavesTheTakenPrefixAndNothingAfter) {
    const std::string limited = path("limited.txt");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // "line one\r\n" takes 10 of the 12 bytes, which leaves room for just the "ti" of "title".
        rlimit limit = {12, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        FileTable files;
        if (!files.openOutput(limited, 2)) return 4;
        const std::string_view item[] = {"line one\r\n", "title", "\r\n"};  // the limit falls in "title"
        files.writePieces(2, item, 3);
        const Text refused = files.writeRefusal(2);
        limit.rlim_cur = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 5;
        const std::string_view next[] = {"more\r\n"};
        // There is room for this now, so its absence from the file comes from the earlier refusal.
        files.writePieces(2, next, 1);
        files.closeFile(2);
        return ::write(report[1], refused.data(), refused.size()) == static_cast<ssize_t>(refused.size()) ? 0 : 8;
    });
    ::close(report[1]);
    char refused[256] = {};
    const ssize_t n = ::read(report[0], refused, sizeof refused - 1);
    ::close(report[0]);
    ASSERT_EQ(status, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(refused), "File too large");
    EXPECT_EQ(readBytes(limited), "line one\r\nti");
}

// Linux takes at most 1024 pieces in one gathered write, so 3000 need several, and they must join
// without a gap or a repeat.
TEST_F(FileTableTest, AGatheredWriteOfMorePiecesThanOneCallTakesIsWrittenWhole) {
    const std::string name = path("many.txt");
    std::vector<std::string> lines;
    std::string whole;
    for (int k = 0; k < 3000; ++k) {
        // Each piece carries its own number, so a lost, doubled or misplaced one changes the
        // whole.
        lines.push_back(std::to_string(k) + "\r\n");
        whole += lines.back();
    }
    // Made only after lines is complete: a vector that grows moves its strings, and views taken
    // earlier could point to memory no longer in use.
    const std::vector<std::string_view> pieces(lines.begin(), lines.end());
    FileTable files;
    ASSERT_TRUE(files.openOutput(name, 2));
    files.writePieces(2, pieces.data(), pieces.size());
    files.closeFile(2);
    EXPECT_EQ(files.writeRefusal(2), "");
    EXPECT_EQ(readBytes(name), whole);
}

}  // namespace
