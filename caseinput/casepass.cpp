/*
 * Walks a case file as a state machine in which each call of next reads at most one item and sets
 * the stage for the following call. The stages run from the case count through title, header,
 * variables and sets, then back to the next case until the count or the gate ends the pass.
 * readCases drives the cursor and passes each item to a visitor before the next is read.
 */
#include "caseinput/casepass.h"

#include "textlayer/extended.h"

namespace {

// The driver's loops count in single precision: 1, 2, 3 ... while the counter
// is not greater than the bound (a bound of 2.5 gives two repetitions).
float nextCount(float counter) { return toSingle(static_cast<extended>(counter) + 1); }

}  // namespace

PassStep PassCursor::next() {
    switch (stage_) {
        case Stage::start:
            end_.caseCount = reader_.readCaseCount();
            stage_ = Stage::caseBegin;
            return PassStep::caseCount;
        case Stage::caseBegin:
            return beginCase();
        case Stage::header:
            reader_.readHeader();
            stage_ = Stage::variables;
            // The 0 is also the signal for nextVariable to prepare the rows of the new case.
            variableIndex_ = 0;
            return PassStep::header;
        case Stage::variables:
            return nextVariable();
        case Stage::sets:
            return nextSet();
        case Stage::caseEnd:
            caseCounter_ = nextCount(caseCounter_);
            stage_ = Stage::caseBegin;
            return PassStep::caseEnded;
        case Stage::ended:
            break;
    }
    return PassStep::passEnded;
}

PassStep PassCursor::beginCase() {
    // The gate is asked only for cases the count announces. A count of 2.5 lets cases 1 and 2
    // begin; the negated comparison also ends the pass on a NaN count.
    if (!(caseCounter_ <= end_.caseCount) || !gate_.mayBeginCase()) {
        end_.stop = gate_.stop();
        stage_ = Stage::ended;
        return PassStep::passEnded;
    }
    end_.caseUnderWay = caseCounter_;
    reader_.readTitle();
    stage_ = Stage::header;
    return PassStep::title;
}

// The rows are made ready for the case's variables once the header has been
// handed on, before the first variable line.
PassStep PassCursor::nextVariable() {
    // Runs once per case, even with a variable count of 0: the index is then still 0 on the single
    // call, which goes straight on to variablesRead.
    if (variableIndex_ == 0) reader_.startCase();
    if (variableIndex_ < reader_.data().varCount) {
        variable_ = reader_.readVariableLine(++variableIndex_);
        return PassStep::variable;
    }
    stage_ = Stage::sets;
    setCounter_ = 1.0f;
    return PassStep::variablesRead;
}

PassStep PassCursor::nextSet() {
    if (setCounter_ <= reader_.data().setCount && gate_.mayBeginSet()) {
        reader_.readSet();
        // Counted after the read, so a set the gate refused is not included.
        if (reader_.data().mode == kDesign) ++end_.designSets;
        setCounter_ = nextCount(setCounter_);
        return PassStep::set;
    }
    stage_ = Stage::caseEnd;
    // No set was read, so the call goes on to the caseEnd stage and returns caseEnded; the nesting
    // is one level deep. A set count of 0 comes here at once.
    return next();
}

PassEnd readCases(CaseReader& reader, PassVisitor& writer, PassGate& gate) {
    PassCursor cursor(reader, gate);
    for (;;) {
        switch (cursor.next()) {
            case PassStep::caseCount: writer.caseCountRead(cursor.end().caseCount); break;
            case PassStep::title: writer.titleRead(); break;
            case PassStep::header: writer.headerRead(); break;
            case PassStep::variable: writer.variableRead(cursor.variable()); break;
            case PassStep::variablesRead: writer.variablesRead(); break;
            case PassStep::set: writer.setRead(); break;
            case PassStep::caseEnded: writer.caseEnded(); break;
            case PassStep::passEnded: return cursor.end();
        }
    }
}
