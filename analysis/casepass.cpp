#include "casepass.h"

#include "extended.h"

namespace {

// The driver's loops count in single precision: 1, 2, 3 ... while the counter
// is not greater than the bound (a bound of 2.5 gives two repetitions).
float nextCount(float counter) { return toSingle(static_cast<extended>(counter) + 1); }

void readCase(CaseReader& reader, PassWriter& writer, PassGate& gate) {
    reader.readTitle();
    writer.titleRead();
    reader.readHeader();
    writer.headerRead();
    reader.startCase();
    CaseData& data = reader.data();
    for (int i = 1; i <= data.varCount; ++i) writer.variableRead(reader.readVariableLine(i));
    writer.variablesRead();
    for (float set = 1.0f; set <= data.setCount; set = nextCount(set)) {
        if (!gate.mayBeginSet()) break;
        reader.readSet();
        writer.setRead();
    }
    writer.caseEnded();
}

}  // namespace

PassEnd readCases(CaseReader& reader, PassWriter& writer, PassGate& gate) {
    PassEnd end;
    end.caseCount = reader.readCaseCount();
    writer.caseCountRead(end.caseCount);
    for (float counter = 1.0f; counter <= end.caseCount; counter = nextCount(counter)) {
        if (!gate.mayBeginCase()) break;
        end.caseUnderWay = counter;
        readCase(reader, writer, gate);
    }
    end.stop = gate.stop();
    return end;
}
