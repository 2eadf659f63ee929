#pragma once
// The test before each case and each set of a pass over a case file, the same
// for veskalor and fosmcalc. A beginning is refused once a read of the case
// file has found nothing left, or when the run's optional work budget does not
// allow it (the budget is then marked spent). Once the gate has refused, it
// refuses everything after. A pass that solves its sets tells the gate the
// solver iterations of each set it has solved.
#include "caseinput/runbudget.h"
#include "textlayer/textops.h"

class FileTable;

// How a pass ended.
enum class PassStop {
    none,         // every announced case and set was read
    nothingLeft,  // a read found the case file ended before its counts did
    budgetSpent,  // the run's work budget allowed no further case or set
};

class PassGate {
public:
    // The budget may be null (no limit); it counts the cases and sets of this
    // gate's pass only, and of all its cases together.
    PassGate(const FileTable& files, int caseFile, RunBudget* budget)
        : files_(files), caseFile_(caseFile), budget_(budget) {}

    bool mayBeginCase();
    bool mayBeginSet();

    // Whether the budget limits the solver's iterations: each set must then
    // be solved, and its iterations counted, before the next set begins.
    bool countsIterations() const { return budget_ && budget_->maxIterations >= 0; }
    void countIterations(long long iterations);

    // The stop that ended the pass, including a read that found nothing left
    // after the last test (the case count itself, or the last case's lines).
    PassStop stop() const;

private:
    bool mayBegin(long long& begun, long long limit);
    bool iterationsSpent() const;

    const FileTable& files_;
    int caseFile_;
    RunBudget* budget_;
    PassStop stop_ = PassStop::none;
    long long casesBegun_ = 0;
    long long setsBegun_ = 0;
};

// What the user is told of a pass that stopped early, or the empty text when
// it did not: "case file 'NAME' ended early, " or "work budget spent, ",
// then "during case N of M", or "before its first case" when caseUnderWay is
// empty. The counts come as texts, each program writing its own kind of count.
// A file that ended early and holds no CR at all is one line: the message
// then says so.
Text passStopMessage(PassStop stop, const Text& caseFileName, const Text& caseUnderWay, const Text& caseCount,
                     bool noCarriageReturn = false);
