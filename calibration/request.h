#pragma once
// What a calibration is asked: the factors it frees with their bounds, its
// objective and its weights file. Plain types only, so that the command
// line and the run carry a request without the calibration's machinery.
#include <vector>

#include "textlayer/textops.h"

namespace calibration {

constexpr double kDefaultLower = 0.01;
constexpr double kDefaultUpper = 100;
constexpr double kLeastLower = 0.0005;  // the smallest factor that three decimals still show

struct FactorRequest {
    Text name;
    double lower = kDefaultLower;
    double upper = kDefaultUpper;
};

// "NAME" or "NAME=LO:HI" (split at the last "="), with 0.0005 <= LO < HI
// and a value of three decimals (as a case file holds a factor) between
// them; the empty text, or why the option is refused (the option's text
// quoted, without the option's name, which the command line gives).
Text parseFactorRequest(const Text& option, FactorRequest& request);

enum class ObjectiveKind {
    symmetric,   // (BETA - target)^2
    asymmetric,  // c d + exp(-c d) - 1, d = BETA - target, c = kAsymmetry
};

// c of the asymmetric loss (Friis-Hansen and Sorensen), which the
// calibration page states too.
constexpr double kAsymmetry = 4.35;

// The index the objective takes of a set: FORM's, SORM's (Tvedt's) or that
// of the integrated failure probability, -Phi^-1(Pf) of each.
enum class IndexKind { form, sorm, integral };

struct CalibrationRequest {
    std::vector<FactorRequest> factors;  // none: no calibration
    ObjectiveKind objective = ObjectiveKind::symmetric;
    Text weightsFile;                    // empty: every set of weight 1
    // The names of the loads that chi counts as variable (--chi); none:
    // the last variable of each case.
    std::vector<Text> chiLoads;
    IndexKind index = IndexKind::form;
};

}  // namespace calibration
