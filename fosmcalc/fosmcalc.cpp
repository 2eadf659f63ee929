#include "fosmcalc/fosmcalc.h"

#include <string>

#include "caseinput/casefilewarnings.h"
#include "caseinput/passgate.h"
#include "fosmcalc/fosmpass.h"
#include "fosmcalc/fosmrecord.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"

using fosm::kCaseFile;
using fosm::kIndexFile;
using fosm::PassEnd;

namespace {

const Text kProgram = "fosmcalc";

// What went wrong in a pass that did not read all it announced, or "" when
// nothing did.
Text passTrouble(const PassEnd& end, const Text& caseFileName, const LineEndScan& scan) {
    const Text caseUnderWay = end.caseUnderWay != 0 ? std::to_string(end.caseUnderWay) : Text();
    return passStopMessage(end.stop, caseFileName, caseUnderWay, std::to_string(end.caseCount),
                           scan.onlyLineFeeds());
}

}  // namespace

Text fosmFileNameFor(const Text& caseFileName) { return outputNameFor(caseFileName, "FOSM.dat"); }

int runFosmcalc(const Text& commandText, RunBudget* budget) {
    const Text caseFileName = obtainFileName(commandText, "DATA INPUT 8.3 char Filename? (i.e., filename.txt): ");
    if (caseFileName.empty()) return 0;
    const Text fosmFileName = fosmFileNameFor(caseFileName);

    FileTable files;
    const RunFile output{"output file", fosmFileName, kIndexFile};
    if (!openRunFiles(files, kProgram, &FileTable::openInput, {"case file", caseFileName, kCaseFile}, output)) return 1;

    // Of the reading warnings fosmcalc tells those about the file, the counts
    // and the ends of cases; it takes neither the mode word nor the
    // distribution words.
    RunWarnings warnings(kProgram);
    CaseFileWarnings caseWarnings(warnings, files, kCaseFile, caseFileName);
    const LineEndScan scan = scanLineEnds(files, kCaseFile);
    caseWarnings.fileScanned(scan);
    const PassEnd end = fosm::runFosmPass(files, budget, caseWarnings);
    files.closeFile(kCaseFile);
    files.closeFile(kIndexFile);
    warnings.finish();

    return tellTroubles(kProgram, {passTrouble(end, caseFileName, scan), writeRefusal(files, output)});
}
