#pragma once
// The one case record of veskalor: the current case and set, the engine's
// rows and the report's rows. It is owned by the driver and never cleared:
// what a case or set does not overwrite keeps its earlier value.
#include <cstdint>
#include <vector>
#include "caseinput/distributioncodes.h"
#include "caseinput/linesplitter.h"
#include "textlayer/extended.h"
#include "textlayer/textops.h"

// The mode a case header selects.
enum CaseMode : std::int16_t { kAnalysis = 1, kDesign = 2 };

// The type codes that mean something: 1 reports the calibrated resistance
// factor, 7 derives the nominal resistance of a set from the partial factors.
enum TypeCode : std::int16_t { kCalibrationType = 1, kDerivedResistanceType = 7 };

struct CaseData {
    CaseData();

    // Grows every per-variable row so that slots 1 .. count exist. Rows never
    // shrink and always hold at least 4 slots; new slots start at 0 (sign -1).
    void ensureSlots(int count);
    int slots() const;  // the highest slot every row holds

    // Case header.
    SharedText caseTitle = std::make_shared<const Text>();  // shared with the items that show it
    Text modeWord;
    std::int16_t mode = 0;      // a CaseMode
    std::int16_t varCount = 0;
    std::int16_t typeCode = 0;  // a TypeCode or any other value
    std::int16_t setCount = 0;
    Single targetBeta = 0.0f;
    bool factorsGiven = true;
    Fields field;

    // Per-variable rows, indexed 1 .. slots(); index 0 is unused.
    std::vector<Text> varName;    // field 1 lower-cased, its first character upper-cased
    std::vector<Text> nameField;  // field 1 as the case file holds it
    std::vector<Text> distName;
    std::vector<Text> distField;  // field 2 as the case file holds it
    std::vector<std::int16_t> distCode;  // a DistributionCode; any other is NORMAL
    std::vector<Single> bias;
    std::vector<Single> cov;
    std::vector<Single> partialFactor;
    std::vector<Single> nominal;
    std::vector<Single> sign;

    // Engine rows: distribution models and equivalent normals.
    std::vector<Single> modelBias;
    std::vector<Single> modelCov;
    std::vector<Single> meanValue;
    std::vector<Single> scaleU;
    std::vector<Single> shapeK;
    std::vector<Single> muStar;
    std::vector<Single> sigStar;
    // Engine rows: the FORM solution.
    std::vector<Single> alpha;
    std::vector<Single> xStar;
    std::vector<Single> xStarPrev;

    // Report rows.
    std::vector<Single> cdfAtCheck;
    std::vector<Single> pdfAtCheck;

    // Engine scalars.
    Single varIndex = 0.0f;  // the current variable, shared by driver and engine
    Single beta = 0.0f;
    Single betaPrev = 0.0f;
    Single cdfValue = 0.0f;
    Single pdfValue = 0.0f;
    Text solverMessage;
    static constexpr Single gammaZero = 0.0f;  // selects the complete Gamma function
    bool updateRejected = false;   // equivalentNormal kept the previous mu*, sig*
    bool skipRepeatedStates = true;  // the solver may skip ahead once its state repeats
    bool skipClampedTails = true;    // GAMMA and WEIBUL may skip their cdf and pdf where both are clamped
    int trialIterations = 0;  // iterations of the last trial, skipped ones included
    int trialsRun = 0;        // trials of the last solve (1 in ANALYSIS mode), skipped ones included
    long long solveIterations = 0;  // iterations the last solve computed, skipped ones not counted
};
