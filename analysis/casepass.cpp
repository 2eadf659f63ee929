#include "casepass.h"

#include "extended.h"

namespace {

// The driver's loops count in single precision: 1, 2, 3 ... while the counter
// is not greater than the bound (a bound of 2.5 gives two repetitions).
float nextCount(float counter) { return toSingle(static_cast<extended>(counter) + 1); }

// The test before each case and each set. Once it has refused, it refuses
// everything after.
class PassGate {
public:
    PassGate(const CaseReader& reader, RunBudget* budget) : reader_(reader), budget_(budget) {}

    bool mayBeginCase() { return mayBegin(casesBegun_, budget_ ? budget_->maxCases : -1); }
    bool mayBeginSet() { return mayBegin(setsBegun_, budget_ ? budget_->maxSets : -1); }

    // The stop that ended the pass, including a read that found nothing left
    // after the last test (the case count itself, or the last case's lines).
    PassEnd::Stop stop() const {
        if (stop_ == PassEnd::Stop::none && reader_.foundNothingLeft()) return PassEnd::Stop::nothingLeft;
        return stop_;
    }

private:
    bool mayBegin(long long& begun, long long limit) {
        if (stop_ != PassEnd::Stop::none) return false;
        if (reader_.foundNothingLeft()) {
            stop_ = PassEnd::Stop::nothingLeft;
            return false;
        }
        if (limit >= 0 && begun >= limit) {
            stop_ = PassEnd::Stop::budgetSpent;
            budget_->spent = true;
            return false;
        }
        ++begun;
        return true;
    }

    const CaseReader& reader_;
    RunBudget* budget_;
    PassEnd::Stop stop_ = PassEnd::Stop::none;
    long long casesBegun_ = 0;
    long long setsBegun_ = 0;
};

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

PassEnd readCases(CaseReader& reader, PassWriter& writer, RunBudget* budget) {
    PassGate gate(reader, budget);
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
