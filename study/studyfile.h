#pragma once
// A code calibration study as its file states it: the partial factors, the
// resistances and actions with their probability models, the design
// equations as sums of factored terms, and the design situations with their
// load ratios chi. Every item keeps the line it was given on, so that a
// later check can name it.
#include <cstdint>
#include <vector>

#include "calibration/objective.h"
#include "calibration/request.h"
#include "exactform/resistancefit.h"
#include "textlayer/textops.h"

namespace study {

// A probability model relative to a characteristic value: the distribution
// (as a case file names it), MEAN/characteristic and C.O.V.
struct ModelSpec {
    Text word;  // the canonical six-letter word a case file reads: NORMAL, LOGNOR, ...
    exactform::ResistanceFit fit;  // family, bias, C.O.V., and the shape FRECHET and WEIBULL keep
    std::int64_t line = 0;
};

struct FactorSpec {
    Text name;
    double value = 1;  // the start of a free factor, the value of a fixed one
    bool free = false;
    double lower = 0, upper = 0;
    std::int64_t line = 0;
};

struct ResistanceSpec {
    Text name;
    ModelSpec model;
    std::size_t divisor = 0;  // in StudyFile::factors: gamma_M
    std::int64_t line = 0;
};

struct Binding {
    Text name;           // the name the equations use, such as psi_0
    std::size_t factor;  // in StudyFile::factors
};

struct ActionSpec {
    Text name;
    bool variable = false;
    ModelSpec permanent;  // a permanent action's model
    ModelSpec leading;    // a variable action's extreme over the reference period
    ModelSpec accompanying;  // its value at an arbitrary point in time
    std::vector<Binding> bindings;
    std::int64_t line = 0;
};

// One term of an equation: a product of factors and one action. A factor
// name is looked up through the bindings of the action the term stands for
// first, then among the study's factors.
struct Term {
    enum class Stands { action, leading, accompanying };
    Stands stands = Stands::action;
    std::size_t action = 0;  // in StudyFile::actions, where stands is action
    std::vector<Text> factorNames;
    Text text;
    std::int64_t line = 0;
};

struct EquationSpec {
    Text name;
    std::vector<Term> terms;
    std::int64_t line = 0;
};

struct SituationSpec {
    Text name;
    std::size_t resistance = 0;        // in StudyFile::resistances
    std::vector<std::size_t> actions;  // in StudyFile::actions, in the file's order
    std::vector<std::size_t> equations;
    std::vector<double> chi;
    // Per action of the situation: its share of the variable part (variable
    // actions) or of the permanent part (permanent actions).
    std::vector<double> shares;
    std::vector<double> weights;  // one per chi
    double target = 3.8;
    std::int64_t line = 0;
};

struct StudyFile {
    Text title;
    double target = 3.8;
    calibration::ObjectiveKind objective = calibration::ObjectiveKind::symmetric;
    calibration::IndexKind index = calibration::IndexKind::form;  // the index each mode's BETA is
    std::vector<FactorSpec> factors;
    std::vector<ResistanceSpec> resistances;
    std::vector<ActionSpec> actions;
    std::vector<EquationSpec> equations;
    std::vector<SituationSpec> situations;
};

// A study file is read whole; beyond this it is refused.
constexpr std::size_t kMaxStudyBytes = std::size_t{16} << 20;

// At most this many actions per situation (each a variable of its cases in
// the written situations file, and each variable action a Turkstra mode).
constexpr std::size_t kMaxActions = 16;

}  // namespace study
