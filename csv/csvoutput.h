#pragma once
// veskalor's CSV files beside the report: NAME.csv, one row per set with the
// exact FORM check, and NAME-variables.csv, one row per set and variable.
// Each is an output of the analysis pass: a set's rows are formatted on the
// worker that solved it and written a set at a time, in file order, so that
// each file is at every moment complete up to the last set written.
#include "report/passitem.h"
#include "textlayer/filetable.h"
#include "textlayer/lineoutput.h"

// Where the output stage stands in the file: the case and set numbers of
// the items it meets, and the title of the case as a CSV field, quoted once
// per case rather than for every set's row.
class PassPosition {
public:
    void advance(const PassItem& item);  // a case header begins a case; a set is counted in its case
    // "case,set," for the set met last.
    Text setKey() const;
    const Text& titleField() const { return titleField_; }

private:
    long long case_ = 0;
    long long set_ = 0;
    Text titleField_;
};

class SetsCsv : public PassOutput {
public:
    // probabilities: the columns of the probabilities beyond FORM too (--pf).
    SetsCsv(FileTable& files, int fileNumber, bool probabilities)
        : files_(files), fileNumber_(fileNumber), probabilities_(probabilities), out_(files, fileNumber) {}
    void writeHeader();
    bool readsSetResults() const override { return true; }
    bool readsProbabilities() const override { return probabilities_; }
    void format(const PassItem& item, PendingLines& lines) override;
    void write(const PassItem& item, const PendingLines& lines) override;

private:
    FileTable& files_;
    int fileNumber_;
    bool probabilities_;
    LineOutput out_;
    PassPosition position_;
    PendingLines rows_;  // a set's rows with their keys, kept for the next set
    Text row_;
};

class VariablesCsv : public PassOutput {
public:
    VariablesCsv(FileTable& files, int fileNumber) : files_(files), fileNumber_(fileNumber), out_(files, fileNumber) {}
    void writeHeader();
    void format(const PassItem& item, PendingLines& lines) override;
    void write(const PassItem& item, const PendingLines& lines) override;

private:
    FileTable& files_;
    int fileNumber_;
    LineOutput out_;
    PassPosition position_;
    PendingLines rows_;  // a set's rows with their keys, kept for the next set
    Text row_;
};
