#pragma once
// A calibration study: the design situations of one case file. Every set of
// an ANALYSIS case of type code 7 whose partial factors are all given takes
// part; the study keeps, per such set, the models the engine's fit gives its
// variables (a few doubles each) and its nominal values, and per case the
// names and factors of its variables with where each factor field stands in
// the file. Cases that do not take part are kept with the reason.
#include <cstdint>
#include <memory>
#include <vector>

#include "caseinput/casedata.h"
#include "exactform/exactmodel.h"
#include "exactform/resistancefit.h"
#include "textlayer/textops.h"

namespace calibration {

struct StudyVariable {
    Text name;             // the name field's bytes as the case file holds them
    float factor = 0.0f;   // the partial factor as read
    std::int64_t factorOffset = -1;  // where the factor field stands in the file
    std::size_t factorLength = 0;
};

struct StudyCase {
    std::int64_t number = 0;  // the case's place in the file, from 1
    Text title;
    float targetBeta = 3.0f;       // as read: 3 where the field is missing or not positive
    bool targetGiven = true;       // whether the header's field 5 is a positive number
    std::vector<StudyVariable> variables;
    // The record as the case's variable lines left it, from which a set is
    // computed again as the analysis pass computes it.
    std::shared_ptr<const CaseData> record;
    std::size_t firstSet = 0;  // its sets in Study::sets
    std::size_t setCount = 0;
};

struct StudySet {
    std::size_t caseIndex = 0;  // in Study::cases
    std::int64_t number = 0;    // the set's place in its case, from 1
    std::vector<float> nominal;  // Xn(1) .. Xn(n) as read (Xn(1) as the derivation gave it)
    // The engine's fitted models of the terms of G: a load whose nominal value
    // is 0 is always 0 and no term, as in the exact check.
    std::vector<exactform::Variable> variables;
    exactform::ResistanceFit resistance;         // variable 1's fit, for refitting it
};

// A case whose sets do not take part, and why.
struct LeftOutCase {
    std::int64_t number = 0;
    Text title;
    std::int64_t sets = 0;
    Text why;
    std::vector<Text> names;  // of its variables, as the name fields hold them
};

struct Study {
    std::vector<StudyCase> cases;  // the taking-part cases, in file order
    std::vector<StudySet> sets;    // their sets, in file order
    std::vector<LeftOutCase> leftOut;
    std::int64_t casesRead = 0;
    // Sets per case number as the file holds them (every case), so that a
    // weights file can be checked against what exists.
    std::vector<std::int64_t> setsPerCase;
};

// Builds a study from the records of one pass over a case file, in the
// order a pass reads them.
class StudyBuilder {
public:
    // After the header line: whether its field 5 held a positive number
    // (the record's fields are those of the header line then).
    void headerRead(const CaseData& data);
    void variableRead(const Text& nameField, float factor, std::int64_t factorOffset, std::size_t factorLength);
    void variablesRead(const CaseData& data);
    // After a set is read; the record's model rows are refitted here.
    void setRead(CaseData& data);
    void caseEnded();

    Study take() { return std::move(study_); }

private:
    Study study_;
    StudyCase current_;
    Text leftOutWhy_;
    std::int64_t setsOfCase_ = 0;
};

}  // namespace calibration
