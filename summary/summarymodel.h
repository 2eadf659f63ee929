#pragma once
// What the summary page is told about a run: per case its header and
// variables, per set the values that the report and the exact check give.
// Texts are the bytes as read from the case file.
#include <cmath>
#include <string>
#include <vector>

enum class SummaryMode { analysis, design };

struct SummaryVariable {
    std::string name;          // the whole name field
    std::string distribution;  // the six-character word the report shows
    float meanRatio = 0.0f;    // mean / nominal
    float cov = 0.0f;
    float factor = 0.0f;       // partial factor; 0 when not given
};

struct SummaryCase {
    std::string title;
    SummaryMode mode = SummaryMode::analysis;
    float targetBeta = 0.0f;
    std::vector<SummaryVariable> variables;
};

// Whether the report's value agrees with an exact FORM solve.
enum class Agreement { unknown, agrees, differs };

struct SummarySet {
    long long setNumber = 0;  // 1-based within its case
    long long position = 0;   // 1-based over every set of the file
    float beta = NAN;
    float xn1 = NAN;      // the design value (DESIGN) or the given Xn(1) (ANALYSIS)
    float phic = NAN;     // NaN where the report writes no PHIc
    float factor1 = NAN;  // partial factor(1)
    float ratio = NAN;    // Xn(2) / Xn(1); NaN with fewer than two variables
    bool converged = true;
    std::string message;  // the report's message line, "" when none
    double exactBeta = NAN;
    double exactXn1 = NAN;  // DESIGN: the nominal resistance that reaches the target exactly
    Agreement agreement = Agreement::unknown;
    // With --pf: FORM's exact index where the integral was taken (DESIGN:
    // at the exact root) and the index of the integrated failure probability.
    double formBeta = NAN;
    double integralBeta = NAN;
};
