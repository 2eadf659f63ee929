#include "fosmcalc.h"

#include <string>

#include "filetable.h"
#include "fosmpass.h"
#include "fosmrecord.h"
#include "passgate.h"
#include "startup.h"

using fosm::kCaseFile;
using fosm::kIndexFile;
using fosm::PassEnd;

namespace {

const Text kProgram = "fosmcalc";

Text quoted(const Text& name) { return "'" + name + "'"; }

// What went wrong in a pass that did not read all it announced, or "" when
// nothing did.
Text passTrouble(const PassEnd& end, const Text& caseFileName) {
    const Text caseUnderWay = end.caseUnderWay != 0 ? std::to_string(end.caseUnderWay) : Text();
    return passStopMessage(end.stop, caseFileName, caseUnderWay, std::to_string(end.caseCount));
}

}  // namespace

int runFosmcalc(const Text& commandText, RunBudget* budget) {
    const Text caseFileName = obtainFileName(commandText, "DATA INPUT 8.3 char Filename? (i.e., filename.txt): ");
    if (caseFileName.empty()) return 0;
    const Text fosmFileName = outputNameFor(caseFileName, "FOSM.dat");

    // The case file is opened first and never created; the output is created
    // or emptied only once the case file is open.
    FileTable files;
    if (!files.openInput(caseFileName, kCaseFile)) {
        diagnose(kProgram, "cannot open case file " + quoted(caseFileName) + ": " + files.lastOpenError());
        return 1;
    }
    if (!files.openOutput(fosmFileName, kIndexFile)) {
        diagnose(kProgram, "cannot open output file " + quoted(fosmFileName) + ": " + files.lastOpenError());
        return 1;
    }

    const PassEnd end = fosm::runFosmPass(files, budget);
    files.closeFile(kCaseFile);
    files.closeFile(kIndexFile);

    int status = 0;
    const Text trouble = passTrouble(end, caseFileName);
    if (!trouble.empty()) {
        diagnose(kProgram, trouble);
        status = 1;
    }
    if (files.writeRefused()) {
        diagnose(kProgram, "cannot write output file " + quoted(fosmFileName) + ": " + files.lastWriteError());
        status = 1;
    }
    return status;
}
