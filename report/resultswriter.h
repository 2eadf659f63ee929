#pragma once
// The results section of the report: per case its title and header, per set
// the engine's results with the quantities derived from them and the case's
// separator. The lines of a case's
// items are formatted into a buffer of lines, which the analysis pass writes
// in file order.
#include "caseinput/casedata.h"
#include "report/reportfile.h"

class ResultsWriter {
public:
    ResultsWriter(PendingLines& report, CaseData& data) : report_(report), data_(data) {}

    void title();       // the title line as read
    void caseHeader();  // mode line, VARIABLE, DISTRIBUTION and, when given, PARTIAL FACTORS
    // The lines of one set, after solveReliability. In DESIGN mode it sets
    // nominal(1) to meanValue(1) / modelBias(1); it calls equivalentNormal
    // once per variable for the cdf and pdf rows. Gives phiC where the set's
    // lines show it (the PHIc line), NaN where they do not.
    float setLines();
    // The lines of one set from values the record already holds, however
    // they were found: the message (when not empty), every row with its
    // mask, and phiC from nominal(1) as the record holds it. In DESIGN mode
    // nominal(1) is set to designNominal before the NEW? PARTIAL FACTORS
    // row, for that row and every later one. Gives phiC as setLines does.
    float writeSet(Single designNominal);
    void caseEnd();

private:
    bool calibrated() const;  // typeCode 1 with every factor given
    float calibratedFactor() const;
    void valueRow(const Text& label, const std::vector<Single>& row);
    void bracketedRow(const Text& label, const std::vector<Single>& row);
    void mainResult(Single designNominal);
    void checkingPointDensities();
    void ratioLine();
    void phiCLine(float phiC);

    PendingLines& report_;
    CaseData& data_;
};
