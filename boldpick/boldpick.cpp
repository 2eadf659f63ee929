#include "boldpick/boldpick.h"

#include <cstdint>
#include <string>

#include "boldpick/boldscan.h"
#include "report/reportframe.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"

using extract::kSourceFile;
using extract::kValuesFile;

namespace {

const Text kProgram = "boldpick";

// The scan length is the file length's low 32 bits read as a signed integer,
// computed without an out-of-range conversion. A file of 2 GiB or more is
// thus not scanned whole (from 2 GiB to 4 GiB not at all); the run says so.
std::int32_t lowSigned32(std::int64_t length) {
    const std::int64_t low = static_cast<std::int64_t>(static_cast<std::uint32_t>(length));
    return static_cast<std::int32_t>(low <= INT32_MAX ? low : low - (std::int64_t{1} << 32));
}

// What the user is told when the scan did not cover the whole file, or ""
// when it did.
Text shortScan(const Text& sourceFileName, std::int64_t length, std::int32_t fileSize) {
    if (length == fileSize) return Text();
    return "report " + quoted(sourceFileName) + " is " + std::to_string(length) + " bytes long: only its first " +
           std::to_string(fileSize < 0 ? 0 : fileSize) + " bytes were scanned";
}

// What the user is told when the file's length changed during the scan (it
// was cut or written to by another program), or "" when it did not.
Text changedDuringScan(const Text& sourceFileName, std::int64_t before, std::int64_t after) {
    if (before == after) return Text();
    return "report " + quoted(sourceFileName) + " changed during the scan: it was " + std::to_string(before) +
           " bytes long at the start and " + std::to_string(after) + " at the end";
}

// Tells the user when the scanned file does not end with the report's
// closing line: a run that was stopped, or whose writes were refused, left
// it without. The scan's result stands.
void warnIfIncomplete(FileTable& files, const Text& sourceFileName, std::int64_t length) {
    const Text closing = Text(kReportClosingLine) + "\r\n";
    const std::int64_t size = static_cast<std::int64_t>(closing.size());
    Text end(closing.size(), '\0');
    if (length >= size) files.readByteAt(kSourceFile, length - size + 1, end);
    if (end != closing)
        diagnose(kProgram, "warning: " + quoted(sourceFileName) + " has no closing line; it may be incomplete");
}

// A file that does not begin with the report's first line is no report: its
// scan would replace the values of a real run (a case file gives the same
// value file name as its report) with bytes of no meaning.
Text notAReport(FileTable& files, const RunFile& input) {
    const Text first = Text(kReportFirstLine) + "\r\n";
    Text start(first.size(), '\0');
    files.readByteAt(input.fileNumber, 1, start);
    if (start == first) return Text();
    return quoted(input.name) + " is not a veskalor report: it does not begin with the line " + kReportFirstLine;
}

}  // namespace

Text valuesFileNameFor(const Text& reportName) { return outputNameFor(reportName, "VSK.dat"); }

int runBoldpick(const Text& commandText) {
    const Text sourceFileName = obtainFileName(commandText, "DATA INPUT 8.3 char Filename? (i.e., filename.htm): ");
    if (sourceFileName.empty()) return 0;
    const Text valuesFileName = valuesFileNameFor(sourceFileName);

    // The scanned file is opened for reading only and never created.
    FileTable files;
    const RunFile output{"output file", valuesFileName, kValuesFile};
    if (!openRunFiles(files, kProgram, &FileTable::openBinary, {"report", sourceFileName, kSourceFile}, output,
                      notAReport))
        return 1;

    const std::int64_t length = files.fileLength(kSourceFile);
    const std::int32_t fileSize = lowSigned32(length);
    extract::scanBoldMarkers(files, fileSize);
    const std::int64_t lengthAfterScan = files.fileLength(kSourceFile);
    warnIfIncomplete(files, sourceFileName, length);
    files.closeFile(kSourceFile);
    files.closeFile(kValuesFile);

    return tellTroubles(kProgram, {shortScan(sourceFileName, length, fileSize),
                                   changedDuringScan(sourceFileName, length, lengthAfterScan),
                                   writeRefusal(files, output)});
}
