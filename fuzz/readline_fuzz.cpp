// readLine and readNumberField over any bytes, in any order of calls.
//
// The first input byte gives the length of a call script (one bit per call:
// 1 readLine, 0 readNumberField, used again from its start when it runs
// out); the bytes after the script are the file. Every call is compared with
// a plain model of the byte rules held in memory: the same line, the same
// number (parseNumber of the same stored bytes, to the bit), the same "found
// nothing left" flag. The model consumes at least one byte per call until the
// data ends or a byte 26 comes, so the reads end, and the lines with their
// line ends account for every byte before that point; a run that needs more
// calls than that is a finding too.
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/fuzzvalues.h"
#include "fuzz/referenceinput.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"

using namespace fuzzsupport;

namespace {

constexpr int kInput = 1;

// Whether call number i of the script reads a line.
bool readsLine(const std::string& script, std::size_t i) {
    if (script.empty()) return true;
    const std::size_t bit = i % (script.size() * 8);
    return (static_cast<unsigned char>(script[bit / 8]) >> (bit % 8)) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const std::string script = in.bytes(in.byte() % 16);
    const std::string bytes = in.rest();
    const std::string name = FuzzFolder::file("input.dat");
    writeFile(name, bytes);

    FileTable files;
    require(files.openInput(name, kInput), "the input file opens");
    ReferenceInput model(bytes);
    // One call per byte at most before the data ends, then one that finds
    // nothing left.
    for (std::size_t call = 0; call <= bytes.size(); ++call) {
        if (readsLine(script, call)) {
            require(files.readLine(kInput) == model.readLine(), "readLine gives the line of the byte rules");
        } else {
            const extended expected = parseNumber(model.readFieldBytes());
            require(sameBits(files.readNumberField(kInput), expected), "readNumberField gives the field of the byte rules");
        }
        require(files.foundNothingLeft(kInput) == model.nothingLeft(), "nothing left is found where the data ends");
        if (model.nothingLeft()) {
            require(files.readLine(kInput).empty() && files.readNumberField(kInput) == 0, "after the end reads are empty");
            break;
        }
    }
    require(model.nothingLeft(), "the reads reach the end of the data");
    files.closeFile(kInput);
    return 0;
}
