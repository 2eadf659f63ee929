#pragma once
// The one pass of fosmcalc over its case file: every set of every case, each
// index written to the output as soon as it is computed.
#include <cstdint>

#include "caseinput/passgate.h"

class CaseFileWarnings;
class FileTable;

namespace fosm {

struct PassEnd {
    PassStop stop = PassStop::none;
    std::int16_t caseCount = 0;     // as announced by the case file
    std::int16_t caseUnderWay = 0;  // the last case begun, 0 for none
};

// Runs the pass on the open case and output files. A case or set begins only
// while the case file has data left and the budget allows it; the case under
// way still reads its lines, and a set under way is finished with zeros.
// The warnings hear where each case begins and where its values end.
PassEnd runFosmPass(FileTable& files, RunBudget* budget, CaseFileWarnings& warnings);

}  // namespace fosm
