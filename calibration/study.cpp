/*
 * Collects a study from a case file as it is read, one case at a time. For each case the calls
 * must come in the order headerRead, variableRead per variable, variablesRead, setRead per set,
 * caseEnded. variablesRead decides whether the case takes part, and leftOutWhy_ carries that
 * decision to the later calls. The case is held in current_ until caseEnded files it among the
 * cases or those left out.
 */
#include "calibration/study.h"

#include <string>

#include "engine/engine.h"
#include "exactform/recordmodels.h"
#include "textlayer/numbertext.h"

namespace calibration {

namespace {

// Why a case's sets do not take part, or the empty text when they do.
Text whyLeftOut(const CaseData& data) {
    // The first test that fails gives the reason, so a case with several obstacles reports only
    // one. Variable 1 is the resistance, hence fewer than two variables means no load.
    if (data.mode != kAnalysis) return "a DESIGN case";
    if (data.typeCode != kDerivedResistanceType)
        return "type code " + std::to_string(data.typeCode) + ": Xn(1) is not derived from the factors";
    if (data.varCount < 2) return "no load in the design equation";
    if (!data.factorsGiven) return "not every partial factor is given";
    return Text();
}

}  // namespace

void StudyBuilder::headerRead(const CaseData& data) {
    current_ = StudyCase();
    // Every case read is counted, including those left out later, so the number is its position in
    // the file.
    current_.number = ++study_.casesRead;
    current_.title = *data.caseTitle;
    current_.targetBeta = data.targetBeta;
    current_.targetGiven = textToNumber(data.field[5]) > 0;
    setsOfCase_ = 0;
}

void StudyBuilder::variableRead(const Text& nameField, float factor, std::int64_t factorOffset,
                                std::size_t factorLength) {
    current_.variables.push_back({nameField, factor, factorOffset, factorLength});
}

void StudyBuilder::variablesRead(const CaseData& data) {
    leftOutWhy_ = whyLeftOut(data);
    if (!leftOutWhy_.empty()) return;
    // A copy is needed because the reader's record goes on changing: setRead fits distributions in
    // it for each set.
    current_.record = std::make_shared<const CaseData>(data);
    // The next set stored will get this index, which makes it the start of the case's run.
    current_.firstSet = study_.sets.size();
}

void StudyBuilder::setRead(CaseData& data) {
    // Counted before the early return, so that a case left out still reports how many sets it had.
    ++setsOfCase_;
    if (!leftOutWhy_.empty()) return;
    // The models must be fitted first, since the limit state and the resistance below are taken
    // from the same record.
    fitAllDistributions(data);
    StudySet set;
    // The case is added only in caseEnded, so the present size is the index it will get.
    set.caseIndex = study_.cases.size();
    set.number = setsOfCase_;
    // The nominal values are counted from 1: with varCount 3 this copies elements 1 to 3 and skips
    // element 0.
    set.nominal.assign(data.nominal.begin() + 1, data.nominal.begin() + 1 + data.varCount);
    set.variables = exactform::limitStateOf(data).variables;
    set.resistance = exactform::resistanceFitOf(data);
    study_.sets.push_back(std::move(set));
}

void StudyBuilder::caseEnded() {
    study_.setsPerCase.push_back(setsOfCase_);
    if (!leftOutWhy_.empty()) {
        LeftOutCase left{current_.number, current_.title, setsOfCase_, leftOutWhy_, {}};
        for (const StudyVariable& v : current_.variables) left.names.push_back(v.name);
        study_.leftOut.push_back(std::move(left));
        return;
    }
    // The sets added since variablesRead: firstSet 40 and 52 sets now give 12. Zero is possible,
    // and such a case is still kept.
    current_.setCount = study_.sets.size() - current_.firstSet;
    // This leaves current_ moved from; headerRead replaces it before the next case uses it.
    study_.cases.push_back(std::move(current_));
}

}  // namespace calibration
