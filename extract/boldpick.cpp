#include "boldpick.h"

#include <cstdint>
#include <string>

#include "boldscan.h"
#include "filetable.h"
#include "startup.h"

using extract::kSourceFile;
using extract::kValuesFile;

namespace {

const Text kProgram = "boldpick";

Text quoted(const Text& name) { return "'" + name + "'"; }

// The scan length is the file length's low 32 bits read as a signed integer,
// computed without an out-of-range conversion. A file of 2 GiB or more is
// thus not scanned whole (from 2 GiB to 4 GiB not at all); the run says so.
std::int32_t lowSigned32(std::int64_t length) {
    const std::int64_t low = static_cast<std::int64_t>(static_cast<std::uint32_t>(length));
    return static_cast<std::int32_t>(low <= INT32_MAX ? low : low - (std::int64_t{1} << 32));
}

}  // namespace

int runBoldpick(const Text& commandText) {
    const Text sourceFileName = obtainFileName(commandText, "DATA INPUT 8.3 char Filename? (i.e., filename.htm): ");
    if (sourceFileName.empty()) return 0;
    const Text valuesFileName = outputNameFor(sourceFileName, "VSK.dat");

    // The scanned file is opened for reading only and never created; the
    // output is created or emptied only once the scanned file is open.
    FileTable files;
    if (!files.openBinary(sourceFileName, kSourceFile)) {
        diagnose(kProgram, "cannot open report " + quoted(sourceFileName) + ": " + files.lastOpenError());
        return 1;
    }
    if (!files.openOutput(valuesFileName, kValuesFile)) {
        diagnose(kProgram, "cannot open output file " + quoted(valuesFileName) + ": " + files.lastOpenError());
        return 1;
    }

    const std::int64_t length = files.fileLength(kSourceFile);
    const std::int32_t fileSize = lowSigned32(length);
    extract::scanBoldMarkers(files, fileSize);
    files.closeFile(kSourceFile);
    files.closeFile(kValuesFile);

    int status = 0;
    if (length != fileSize) {
        diagnose(kProgram, "report " + quoted(sourceFileName) + " is " + std::to_string(length) +
                               " bytes long: only its first " + std::to_string(fileSize < 0 ? 0 : fileSize) +
                               " bytes were scanned");
        status = 1;
    }
    if (files.writeRefused()) {
        diagnose(kProgram, "cannot write output file " + quoted(valuesFileName) + ": " + files.lastWriteError());
        status = 1;
    }
    return status;
}
