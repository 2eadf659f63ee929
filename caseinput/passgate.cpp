/*
 * Decides before each case and set whether a pass may go on, and words an early stop for the user.
 * Both questions go through mayBegin, which counts what it allows and keeps its first refusal in
 * stop_. Iterations reported by countIterations take effect at the next beginning.
 */
#include "caseinput/passgate.h"

#include "textlayer/filetable.h"

bool PassGate::mayBeginCase() { return mayBegin(casesBegun_, budget_ ? budget_->maxCases : -1); }
bool PassGate::mayBeginSet() { return mayBegin(setsBegun_, budget_ ? budget_->maxSets : -1); }

void PassGate::countIterations(long long iterations) {
    if (budget_) budget_->iterations += iterations;
}

bool PassGate::iterationsSpent() const { return countsIterations() && budget_->iterations >= budget_->maxIterations; }

PassStop PassGate::stop() const {
    if (stop_ == PassStop::none && files_.foundNothingLeft(caseFile_)) return PassStop::nothingLeft;
    return stop_;
}

bool PassGate::mayBegin(long long& begun, long long limit) {
    if (stop_ != PassStop::none) return false;
    // Tested before the budget, so when both apply the pass counts as ended early and the budget
    // is not marked spent.
    if (files_.foundNothingLeft(caseFile_)) {
        stop_ = PassStop::nothingLeft;
        return false;
    }
    // A negative limit means none; a limit of 2 refuses the third beginning.
    if ((limit >= 0 && begun >= limit) || iterationsSpent()) {
        stop_ = PassStop::budgetSpent;
        // budget_ is not null here: without a budget neither condition above can hold.
        budget_->spent = true;
        return false;
    }
    ++begun;
    return true;
}

Text passStopMessage(PassStop stop, const Text& caseFileName, const Text& caseUnderWay, const Text& caseCount,
                     bool noCarriageReturn) {
    const Text place = caseUnderWay.empty() ? Text("before its first case")
                                            : "during case " + caseUnderWay + " of " + caseCount;
    switch (stop) {
        case PassStop::nothingLeft:
            return "case file '" + caseFileName + "' ended early, " + place +
                   (noCarriageReturn ? "; it holds no CR, and lines end at CR, never at a lone LF" : "");
        case PassStop::budgetSpent:
            return "work budget spent, " + place;
        case PassStop::none:
            break;
    }
    return Text();
}
