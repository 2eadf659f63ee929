#include "report/resultswriter.h"

#include <cmath>
#include <vector>

#include "caseinput/factoredsum.h"
#include "caseinput/round3.h"
#include "engine/engine.h"

namespace {

// A row of a set's lines: its label and the record's row it shows.
struct LabelledRow {
    const char* label;
    std::vector<Single> CaseData::*values;
};

// The rows from the nominal values to the direction cosines, in report order.
const LabelledRow kValueRows[] = {
    {" Nominal values Xn(i)", &CaseData::nominal}, {"         MEAN/NOMINAL", &CaseData::modelBias},
    {"               C.O.V.", &CaseData::modelCov}, {"Checking points X*(i)", &CaseData::xStar},
    {"             ALPHA(i)", &CaseData::alpha},
};

// The bracketed rows of the values at the checking point, in report order.
const LabelledRow kBracketedRows[] = {
    {"[          cdf(X*(i)) ", &CaseData::cdfAtCheck}, {"[          pdf(X*(i)) ", &CaseData::pdfAtCheck},
    {"[Shape parameter k(i) ", &CaseData::shapeK},     {"[Scale parameter u(i) ", &CaseData::scaleU},
    {"[Normalized means mu* ", &CaseData::muStar},     {"[Normalized s.d. sig* ", &CaseData::sigStar},
};

}  // namespace

void ResultsWriter::title() { report_.sharedLine(data_.caseTitle); }

void ResultsWriter::caseHeader() {
    const CaseData& d = data_;
    report_.line("");
    if (d.mode == kAnalysis)
        report_.line(spaces(21) + "ANALYSIS - find BETA for a given Xn(1)");
    else
        report_.line(spaces(21) + "DESIGN - find Xn(1) for a given BETA =" + maskNumber("##.##", d.targetBeta));
    report_.line("");
    report_.line(" VARIABLE IN G( ) = 0" + perVariable("_ _ _ _ \\  \\", 1, d.varCount, [&d](std::size_t i) {
                     return substring(d.varName[i], 1, 4);
                 }));
    report_.line("         DISTRIBUTION" + perVariable("_ _ \\    \\", 1, d.varCount, [&d](std::size_t i) {
                     return substring(d.distName[i], 1, 6);
                 }));
    if (d.factorsGiven) valueRow("      PARTIAL FACTORS", d.partialFactor);
    report_.line("");
}

// The cdf and pdf rows do not depend on nominal(1), so they are found
// before any line is written; the design value is the mean of the final
// model over its MEAN/NOMINAL.
float ResultsWriter::setLines() {
    checkingPointDensities();
    const Single designNominal =
        data_.mode == kAnalysis ? data_.nominal[1]
                                : toSingle(static_cast<extended>(data_.meanValue[1]) / data_.modelBias[1]);
    return writeSet(designNominal);
}

float ResultsWriter::writeSet(Single designNominal) {
    if (!data_.solverMessage.empty()) report_.line(data_.solverMessage);
    float phiC = calibratedFactor();
    if (calibrated())
        report_.line("      PARTIAL FACTORS  <u>" + maskNumber("##.###", phiC) + "</u>" +
                     perVariable("_ _ ##.###", 2, data_.varCount,
                                 [this](std::size_t i) { return data_.partialFactor[i]; }));
    for (const LabelledRow& row : kValueRows) valueRow(row.label, data_.*row.values);
    mainResult(designNominal);
    report_.line("");
    for (const LabelledRow& row : kBracketedRows) bracketedRow(row.label, data_.*row.values);
    ratioLine();
    if (calibrated()) phiCLine(phiC);
    report_.line("==");
    report_.line("");
    return calibrated() ? phiC : NAN;
}

void ResultsWriter::caseEnd() { report_.line(kSeparatorLine); }

bool ResultsWriter::calibrated() const { return data_.typeCode == kCalibrationType && data_.factorsGiven; }

// phiC: the factored loads over the nominal resistance the set ends with,
// rounded like an input; 0 without factors.
float ResultsWriter::calibratedFactor() const {
    if (!data_.factorsGiven) return 0.0f;
    return round3(toSingle(static_cast<extended>(factoredSum(data_)) / data_.nominal[1]));
}

void ResultsWriter::valueRow(const Text& label, const std::vector<Single>& row) {
    report_.line(label + perVariable("_ _ ##.###", 1, data_.varCount, [&row](std::size_t i) { return row[i]; }));
}

void ResultsWriter::bracketedRow(const Text& label, const std::vector<Single>& row) {
    report_.line(label + perVariable("###.####", 1, data_.varCount, [&row](std::size_t i) { return row[i]; }) +
                 " ]");
}

// BETA in ANALYSIS mode; in DESIGN mode the design value of Xn(1), with the
// partial factors it implies.
void ResultsWriter::mainResult(Single designNominal) {
    if (data_.mode == kAnalysis) {
        report_.line(spaces(18) + "***** BETA =<b>" + maskNumber("##.##", data_.beta) + "</b> *****");
        return;
    }
    data_.nominal[1] = designNominal;
    report_.line(" NEW? PARTIAL FACTORS" +
                 perVariable("_ _ ##.###", 1, data_.varCount, [this](std::size_t i) {
                     return static_cast<extended>(data_.xStar[i]) / data_.nominal[i];
                 }));
    report_.line(spaces(18) + "**** Xn(1) =<b>" + maskNumber("##.###", data_.nominal[1]) + "</b> ****");
}

// Every variable evaluated once more at its final checking point; the calls
// also leave the shape, scale, mu* and sig* rows the report shows.
void ResultsWriter::checkingPointDensities() {
    for (int i = 1; i <= data_.varCount; ++i) {
        std::size_t slot = static_cast<std::size_t>(i);
        data_.varIndex = static_cast<float>(i);
        equivalentNormal(data_);
        data_.cdfAtCheck[slot] = data_.cdfValue;
        data_.pdfAtCheck[slot] = data_.pdfValue;
    }
}

void ResultsWriter::ratioLine() {
    report_.line(maskNumber("[X_*(1)/Xn(1) _=##.####", static_cast<extended>(data_.xStar[1]) / data_.nominal[1]) +
                 maskNumber(",###.####", data_.nominal[1]) +
                 maskNumber(" _= Xn(1)_,  BETA _=##.####", data_.beta) + " ]");
}

void ResultsWriter::phiCLine(float phiC) {
    report_.line(spaces(22) + maskNumber("[##.####", phiC) +
                 maskNumber(" _=PHIc_,PHIc/#.##", data_.partialFactor[1]) +
                 maskNumber("_=##.####", static_cast<extended>(phiC) / data_.partialFactor[1]) + " ]");
}
