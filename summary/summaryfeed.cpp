/*
 * Turns the items of the analysis pass into summary records and gathers them in one accumulator. A
 * case header opens a case and restarts the set count; each set after it is read from the case
 * record, numbered, completed with the exact results where it has them, and added. A case's header
 * must come before its sets, and writePage after the last set.
 */
#include "summary/summaryfeed.h"

#include <cmath>

#include "report/filenumbers.h"
#include "textlayer/extended.h"

SummaryCase summaryCaseOf(const CaseData& data) {
    SummaryCase header;
    header.title = *data.caseTitle;
    header.mode = data.mode == kAnalysis ? SummaryMode::analysis : SummaryMode::design;
    header.targetBeta = data.targetBeta;
    // The case arrays are read from index 1, so variable k becomes variables[k - 1].
    for (int k = 1; k <= data.varCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        header.variables.push_back(
            {data.varName[i], substring(data.distName[i], 1, 6), static_cast<float>(data.bias[i]),
             static_cast<float>(data.cov[i]), static_cast<float>(data.partialFactor[i])});
    }
    return header;
}

SummarySet summarySetOf(const CaseData& data, float phiC) {
    SummarySet set;
    set.beta = data.beta;
    set.xn1 = data.varCount >= 1 ? data.nominal[1] : Single(NAN);
    set.phic = phiC;
    set.factor1 = data.partialFactor[1];
    if (data.varCount >= 2) set.ratio = toSingle(static_cast<extended>(data.nominal[2]) / data.nominal[1]);
    set.converged = data.solverMessage.empty();
    set.message = data.solverMessage;
    return set;
}

void addExactCheck(SummarySet& set, const exactform::ExactCheck& exact) {
    // Any other status leaves the exact values NaN and the agreement unknown, so a failed solve
    // does not count as a difference.
    if (exact.status != exactform::Status::ok) return;
    set.exactBeta = exact.beta;
    set.exactXn1 = exact.nominal;
    set.agreement = exact.agrees ? Agreement::agrees : Agreement::differs;
}

void addIndexes(SummarySet& set, const SetResult& result) {
    // Both indexes are set or neither, so a set never carries half a pair.
    if (!result.probabilities || result.exact.solve.status != exactform::Status::ok) return;
    set.formBeta = result.exact.solve.beta;
    set.integralBeta = result.probabilities->betaIntegral;
}

void SummaryFeed::write(const PassItem& item, const PendingLines& /*lines*/) {
    if (item.kind == PassItem::Kind::caseHeader) {
        run_.beginCase(summaryCaseOf(*item.record));
        // position_ runs on: after cases of 6 and 4 sets, the next set has setNumber 1 and
        // position 11.
        setNumber_ = 0;
    } else if (item.kind == PassItem::Kind::set) {
        SummarySet set = summarySetOf(*item.record, item.phiC);
        set.setNumber = ++setNumber_;
        set.position = ++position_;
        if (item.result) {
            addExactCheck(set, item.result->exact);
            addIndexes(set, *item.result);
        }
        run_.addSet(set);
    }
}

void SummaryFeed::writePage(FileTable& files, const SummaryHeading& heading) const {
    files.writeText(kSummaryFile, summaryPage(heading, run_, probabilities_));
}
