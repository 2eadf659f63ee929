#pragma once
// One pass over the case file: the case count, then every case with its
// title, header, variable lines and sets, read through the CaseReader and
// handed item by item to the pass's writer. The echo pass and the analysis
// pass run this same loop and differ only in their reader's PassKind and in
// their writer.
#include "casereader.h"
#include "passgate.h"

// What a pass writes as the items are read; every call comes right after the
// item named has been read into the case record.
class PassWriter {
public:
    virtual ~PassWriter() = default;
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
};

// Runs one pass from the reader's present position (the start of the file).
// Before each case and before each set stands the gate's test: once a read
// has found nothing left, or the budget is spent, no further case or set
// begins. The case under way still reads its remaining lines (empty once the
// data has ended) and a set under way is finished, so the pass ends as usual.
//
// Each pass takes a gate of its own, so each may begin budget->maxCases cases
// and budget->maxSets sets: both passes stop at the same place and the
// analysis pass sees exactly the cases the echo showed.
PassEnd readCases(CaseReader& reader, PassWriter& writer, PassGate& gate);
