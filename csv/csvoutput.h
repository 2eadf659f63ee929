#pragma once
// veskalor's CSV files beside the report: NAME.csv, one row per set with the
// exact FORM check, and NAME-variables.csv, one row per set and variable.
// Each is an output of the analysis pass: a set's rows are formatted on the
// worker that solved it and written a set at a time, in file order, so that
// each file is at every moment complete up to the last set written.
#include <string_view>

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

// What both files share: the header line, the position in the file, and a
// set's rows written with their key in front, in one write.
class CsvFile : public PassOutput {
protected:
    CsvFile(FileTable& files, int fileNumber) : files_(files), fileNumber_(fileNumber), out_(files, fileNumber) {}
    void writeHeaderLine(std::string_view header) { files_.writeLine(fileNumber_, header); }
    // Moves the position on past the item; where the file then stands.
    const PassPosition& advance(const PassItem& item);
    // The set's rows, each with `key` in front.
    void writeKeyed(const Text& key, const PendingLines& lines);

private:
    FileTable& files_;
    int fileNumber_;
    LineOutput out_;
    PassPosition position_;
    PendingLines rows_;  // a set's rows with their keys, kept for the next set
    Text row_;
};

class SetsCsv : public CsvFile {
public:
    // probabilities: the columns of the probabilities beyond FORM too (--pf).
    SetsCsv(FileTable& files, int fileNumber, bool probabilities)
        : CsvFile(files, fileNumber), probabilities_(probabilities) {}
    void writeHeader();
    bool readsSetResults() const override { return true; }
    bool readsProbabilities() const override { return probabilities_; }
    void format(const PassItem& item, PendingLines& lines) override;
    void write(const PassItem& item, const PendingLines& lines) override;

private:
    bool probabilities_;
};

class VariablesCsv : public CsvFile {
public:
    VariablesCsv(FileTable& files, int fileNumber) : CsvFile(files, fileNumber) {}
    void writeHeader();
    void format(const PassItem& item, PendingLines& lines) override;
    void write(const PassItem& item, const PendingLines& lines) override;
};
