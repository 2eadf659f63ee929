#pragma once
// Decoding of a case file into the case record, item by item in file order:
// the case count, then per case the title line, the header line, the variable
// lines and the sets. Both passes of veskalor read through this one decoder,
// so they consume the file alike; they differ only in what a variable line
// leaves behind (PassKind).
#include <cstdint>

#include "caseinput/casedata.h"
#include "caseinput/round3.h"

class CaseFileWarnings;
class FileTable;

enum class PassKind {
    // The echo pass: a variable line fills only the returned VariableLine
    // (name, word, bias and C.O.V. stay out of the record, distCode is not
    // touched) and its word becomes "GAMMMA" only when it is exactly "GAMMA".
    echo,
    // The analysis pass: a variable line fills the record, with distName and
    // distCode found by the containment tests.
    analysis,
};

// One variable line as decoded, in the form the echo shows it.
struct VariableLine {
    Text name;      // field 1 lower-cased, its first character upper-cased
    Text distWord;  // field 2 upper-cased, with the pass's GAMMMA rule
    float bias = 0.0f;           // round3 of field 3
    float cov = 0.0f;            // round3 of field 4
    float partialFactor = 0.0f;  // round3 of field 5
    // Where field 5 stands in the case file, when the reader records it: the
    // zero-based offset of its first byte and its length in bytes; offset -1
    // where the line has no field 5 or the position is not recorded.
    std::int64_t factorOffset = -1;
    std::size_t factorLength = 0;
};

class CaseReader {
public:
    CaseReader(FileTable& files, int fileNumber, CaseData& data, PassKind pass);

    CaseData& data() { return data_; }
    // The pass that tells the warnings about what it reads (one pass of a
    // run, so that each is told once).
    void warnTo(CaseFileWarnings* warnings) { warnings_ = warnings; }
    // True once a read of the case file found nothing left (end of the data,
    // or a byte 26).
    bool foundNothingLeft() const;
    // Whether each variable line read from now on records where its field 5
    // stands in the file (VariableLine::factorOffset).
    void recordFactorFields(bool record) { recordFactorFields_ = record; }

    float readCaseCount();
    void readTitle();   // caseTitle, verbatim
    void readHeader();  // modeWord, mode, varCount, typeCode, setCount, targetBeta
    // Before a case's variable lines: rows for varCount variables, sign +1 for
    // slot 1 and -1 for every other slot, factorsGiven true.
    void startCase();
    VariableLine readVariableLine(int i);
    // The nominal values of one set, round3 of their magnitudes; then, for
    // type code 7 with every factor given, the derived nominal(1).
    void readSet();

private:
    float roundedField(int k);
    void decodeDistribution(const Text& word, std::size_t slot);

    FileTable& files_;
    int fileNumber_;
    CaseData& data_;
    PassKind pass_;
    CaseFileWarnings* warnings_ = nullptr;
    bool recordFactorFields_ = false;
    float caseCount_ = 0.0f;
    std::int64_t caseNumber_ = 0;
    std::int64_t setsRead_ = 0;  // of the case under way
    Round3Memo rounded_;
};

// Whether readSet replaces the set's nominal(1) by the value derived from the
// partial factors: type code 7 with every factor given.
bool derivesNominal(const CaseData& data);
