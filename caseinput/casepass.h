#pragma once
// One pass over the case file: the case count, then every case with its
// title, header, variable lines and sets, read through the CaseReader item by
// item. Every pass reads alike and differs only in its reader's PassKind and
// in what it makes of the items: the echo pass and the calibration's reading
// of its study hand them to a PassVisitor as they are read (readCases), the
// analysis pass takes them one at a time from a PassCursor into its pipeline.
#include "caseinput/casereader.h"
#include "caseinput/passgate.h"

// What a pass hands the items to as they are read; every call comes right
// after the item named has been read into the case record.
class PassVisitor {
public:
    virtual ~PassVisitor() = default;
    virtual void caseCountRead(float /*caseCount*/) {}
    virtual void titleRead() {}
    virtual void headerRead() {}
    virtual void variableRead(const VariableLine& /*line*/) {}
    virtual void variablesRead() {}
    virtual void setRead() {}
    virtual void caseEnded() {}
};

// How a pass ended.
struct PassEnd {
    PassStop stop = PassStop::none;
    float caseCount = 0.0f;
    float caseUnderWay = 0.0f;  // the last case begun; 0 when none began
    long long designSets = 0;   // the sets read of DESIGN cases
};

// The item a step of the pass has read into the case record.
enum class PassStep { caseCount, title, header, variable, variablesRead, set, caseEnded, passEnded };

// A pass from the reader's present position (the start of the file), one
// item per step. Before each case and before each set stands the gate's
// test: once a read has found nothing left, or the budget is spent, no
// further case or set begins. The case under way still reads its remaining
// lines (empty once the data has ended) and a set under way is finished, so
// the pass ends as usual.
//
// Each pass takes a gate of its own, so each may begin budget->maxCases cases
// and budget->maxSets sets: both passes stop at the same place and the
// analysis pass sees exactly the cases the echo showed. The iteration limit
// is the exception: the echo pass solves nothing, so the results of a run
// that it stopped end before the echo does.
class PassCursor {
public:
    PassCursor(CaseReader& reader, PassGate& gate) : reader_(reader), gate_(gate) {}

    // Reads the next item; passEnded once the pass is over, and at every
    // call after that.
    PassStep next();
    const VariableLine& variable() const { return variable_; }  // the line a variable step read
    const PassEnd& end() const { return end_; }                   // whole once the pass has ended

private:
    enum class Stage { start, caseBegin, header, variables, sets, caseEnd, ended };

    PassStep beginCase();
    PassStep nextVariable();
    PassStep nextSet();

    CaseReader& reader_;
    PassGate& gate_;
    Stage stage_ = Stage::start;
    PassEnd end_;
    float caseCounter_ = 1.0f;
    float setCounter_ = 1.0f;
    int variableIndex_ = 0;
    VariableLine variable_;
};

// Runs one whole pass, handing each item to the writer as it is read.
PassEnd readCases(CaseReader& reader, PassVisitor& writer, PassGate& gate);
