#pragma once
// What a study's calibration computes with: per situation its design
// combinations (each equation with each variable action leading in turn,
// Turkstra's rule), each a list of the loads it carries with the factors
// that multiply them; per situation and chi a design point with the
// characteristic values of its actions (permanent 1 - chi, variable chi,
// split by the shares) and, per Turkstra mode, the loads of its limit state.
#include <cstdint>
#include <limits>
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/resistancefit.h"
#include "study/studyfile.h"

namespace study {

constexpr int kNoLeading = -1;  // chi = 0: only permanent actions, no combination

// A load of a combination: its slot (in the situation's actions) times the
// product of the factors (in StudyFile::factors).
struct Part {
    std::size_t slot = 0;
    std::vector<std::size_t> factors;
};

struct Combination {
    std::size_t equation = 0;      // in StudyFile::equations
    int leading = kNoLeading;      // the slot of the leading action
    std::vector<Part> parts;
};

struct SituationPlan {
    std::vector<Combination> combinations;  // equation by equation, each leading action in turn
    exactform::ResistanceFit resistance;
    std::size_t divisor = 0;  // in StudyFile::factors
};

// One Turkstra mode of a design point: the leading action's slot and the
// loads of the limit state z R - sum of the loads (the leading action's
// leading model, the others' accompanying ones; actions of value 0 left out).
struct Mode {
    int leading = kNoLeading;
    std::vector<std::size_t> slots;              // the loads' slots, in the situation's order
    std::vector<exactform::Variable> loads;      // their models at their characteristic values
};

struct DesignPoint {
    std::size_t situation = 0;
    std::size_t chiIndex = 0;
    double chi = 0;
    double weight = 1;
    double target = 3.8;
    std::vector<double> values;  // per slot: the characteristic value (total 1)
    std::vector<Mode> modes;
};

struct StudyPlan {
    std::vector<SituationPlan> situations;
    std::vector<DesignPoint> points;  // situation by situation, chi in the file's order
    std::vector<std::size_t> free;    // the free factors, in StudyFile::factors
};

// The plan, or why the study is refused: a term whose factor name resolves
// for no action it stands for, a free factor that appears in no design
// combination or only together with another free factor (only their product
// is defined), a study whose divisors are free in every situation together
// with a factor of every load (scale-invariant), a design point whose
// equations carry none of its loads, no weight above 0.
Text planStudy(const StudyFile& study, const Text& fileName, StudyPlan& plan);

// Every factor's value with the free ones at x.
std::vector<double> factorValues(const StudyFile& study, const StudyPlan& plan, const std::vector<double>& x);

// The design combination of a point at the factors: z = divisor * the
// largest over the combinations of the sum of their factored loads (the
// first of equal ones).
struct Design {
    double z = std::numeric_limits<double>::quiet_NaN();
    std::size_t combination = 0;  // in the situation's combinations
};
Design designOf(const StudyPlan& plan, const DesignPoint& point, const std::vector<double>& factors);

// The effective factor of the slot's load in the combination: the sum over
// its parts of that load of the products of their factors.
double effectiveFactor(const Combination& combination, std::size_t slot, const std::vector<double>& factors);

}  // namespace study
