/*
 * Runs the cases and sets in file order, with one record passed from the reader to the index
 * computation and its results collected as output lines. The warnings follow the same order, and
 * hear that the cases ended only if the gate reports no stop.
 */
#include "fosmcalc/fosmpass.h"

#include "caseinput/casefilewarnings.h"
#include "fosmcalc/countrange.h"
#include "fosmcalc/fosmindex.h"
#include "fosmcalc/fosmreader.h"
#include "textlayer/lineoutput.h"
#include "textlayer/maskformatter.h"

namespace fosm {

PassEnd runFosmPass(FileTable& files, RunBudget* budget, CaseFileWarnings& warnings) {
    FosmRecord record;
    PassGate gate(files, kCaseFile, budget);
    PassEnd end;
    // The index lines go out in calls of about 64 KB, and the rest at the end.
    LineOutput indexes(files, kIndexFile);
    readCaseCount(files, record, warnings);
    for (std::int16_t caseNumber : countRange(1, record.caseCount)) {
        if (!gate.mayBeginCase()) break;
        end.caseUnderWay = caseNumber;
        warnings.caseBegins(caseNumber, record.caseCount);
        readCaseHead(files, record, warnings);
        for (std::int16_t setNumber : countRange(1, record.setCount)) {
            // Leaves the set loop only; the case loop then asks the gate again.
            if (!gate.mayBeginSet()) break;
            readSet(files, record);
            computeFosmIndex(record);
            indexes.line(maskNumber(" #.##", record.fosmBeta));
            if (setNumber == record.setCount) warnings.caseValuesEnded();
        }
    }
    // Also reached after an early stop, so the indexes computed until then are still written
    // before the caller closes the file.
    indexes.flush();
    end.caseCount = record.caseCount;
    end.stop = gate.stop();
    if (end.stop == PassStop::none) warnings.casesEnded();
    return end;
}

}  // namespace fosm
