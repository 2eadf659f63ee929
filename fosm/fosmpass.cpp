/*
 * Reads the case count, then turns each set of each case into one index line, written at once. One
 * record carries the counts and rows from the reader to the index computation, so a case's head
 * must be read before its sets. The gate is asked before each beginning, and its stop reason goes
 * back in PassEnd.
 */
#include "fosm/fosmpass.h"

#include "caseinput/casefilewarnings.h"
#include "fosm/countrange.h"
#include "fosm/fosmindex.h"
#include "fosm/fosmreader.h"
#include "textlayer/filetable.h"
#include "textlayer/maskformatter.h"

namespace fosm {

namespace {

// The index and its line end in one write call.
void writeIndex(FileTable& files, float fosmBeta) { files.writeLine(kIndexFile, maskNumber(" #.##", fosmBeta)); }

}  // namespace

PassEnd runFosmPass(FileTable& files, RunBudget* budget, CaseFileWarnings& warnings) {
    FosmRecord record;
    PassGate gate(files, kCaseFile, budget);
    PassEnd end;
    readCaseCount(files, record);
    for (std::int16_t caseNumber : countRange(1, record.caseCount)) {
        if (!gate.mayBeginCase()) break;
        // Set only once the gate agrees, so a refused case leaves the previous number, or 0.
        end.caseUnderWay = caseNumber;
        warnings.caseBegins(caseNumber, record.caseCount);
        readCaseHead(files, record);
        for (std::int16_t setNumber : countRange(1, record.setCount)) {
            if (!gate.mayBeginSet()) break;
            readSet(files, record);
            computeFosmIndex(record);
            writeIndex(files, record.fosmBeta);
            if (setNumber == record.setCount) warnings.caseValuesEnded();
        }
    }
    end.caseCount = record.caseCount;
    end.stop = gate.stop();
    if (end.stop == PassStop::none) warnings.casesEnded();
    return end;
}

}  // namespace fosm
