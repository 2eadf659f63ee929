#include "veskalor/lastsolvedset.h"

#include <algorithm>

#include "caseinput/casereader.h"

namespace {

// The rows that only a set's solve and lines write.
std::vector<Single> CaseData::* const kSolvedRows[] = {
    &CaseData::modelBias, &CaseData::modelCov, &CaseData::meanValue, &CaseData::scaleU,
    &CaseData::shapeK,    &CaseData::muStar,   &CaseData::sigStar,   &CaseData::alpha,
    &CaseData::xStar,     &CaseData::xStarPrev, &CaseData::cdfAtCheck, &CaseData::pdfAtCheck,
};

// The solved rows and scalars. The slots of `to` above those of `from` are
// left as they are: no solve has written them.
void copySolved(const CaseData& from, CaseData& to) {
    to.ensureSlots(from.slots());
    for (std::vector<Single> CaseData::*row : kSolvedRows) {
        const std::vector<Single>& source = from.*row;
        std::copy(source.begin(), source.begin() + std::min(source.size(), (to.*row).size()), (to.*row).begin());
    }
    to.varIndex = from.varIndex;
    to.beta = from.beta;
    to.betaPrev = from.betaPrev;
    to.cdfValue = from.cdfValue;
    to.pdfValue = from.pdfValue;
    to.solverMessage = from.solverMessage;
    to.updateRejected = from.updateRejected;
    to.trialIterations = from.trialIterations;
    to.trialsRun = from.trialsRun;
    to.solveIterations = from.solveIterations;
}

}  // namespace

bool leansOnLastSet(const CaseData& set) { return set.varCount < 1; }

void LastSolvedSet::keep(const CaseData& solved) {
    copySolved(solved, kept_);
    kept_.nominal[1] = solved.nominal[1];
}

// A set of no variables reads no nominal value of its own, so its nominal(1)
// is the last set's unless type code 7 derived one.
void LastSolvedSet::carryInto(CaseData& set) const {
    copySolved(kept_, set);
    if (!derivesNominal(set)) set.nominal[1] = kept_.nominal[1];
}
