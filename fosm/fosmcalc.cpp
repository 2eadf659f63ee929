#include "fosmcalc.h"

#include <string>

#include "filetable.h"
#include "fosmpass.h"
#include "fosmrecord.h"
#include "startup.h"

using fosm::kCaseFile;
using fosm::kIndexFile;
using fosm::PassEnd;

namespace {

const Text kProgram = "fosmcalc";

Text quoted(const Text& name) { return "'" + name + "'"; }

// Where the pass stopped, for the message of a pass cut short.
Text stopPlace(const PassEnd& end) {
    if (end.caseUnderWay == 0) return "before its first case";
    return "during case " + std::to_string(end.caseUnderWay) + " of " + std::to_string(end.caseCount);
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
    if (end.dataEnded) {
        diagnose(kProgram, "case file " + quoted(caseFileName) + " ended early, " + stopPlace(end));
        status = 1;
    }
    if (end.budgetSpent) {
        diagnose(kProgram, "work budget spent, " + stopPlace(end));
        status = 1;
    }
    if (files.writeRefused()) {
        diagnose(kProgram, "cannot write output file " + quoted(fosmFileName) + ": " + files.lastWriteError());
        status = 1;
    }
    return status;
}
