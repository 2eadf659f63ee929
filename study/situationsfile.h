#pragma once
// NAME-situations.txt: the study at its rounded factors as a case file of
// type-1 ANALYSIS cases, one per situation, Turkstra mode and design
// combination (a mode's chi values split where the design combination
// changes), its sets the chi values with Xn(1) = z and the loads'
// characteristic values scaled to a total of 1000, the resistance's factor
// 1/divisor and each load's effective factor in the design combination.
// Beside the text, each set's index as veskalor's exact check computes it
// from the record the case reader makes of those lines.
#include <cstdint>
#include <vector>

#include "study/studyobjective.h"
#include "study/studyplan.h"
#include "textlayer/textops.h"

namespace study {

constexpr double kWrittenTotal = 1000;  // the characteristic load of every set

// A design point as the written file holds it.
struct WrittenPoint {
    float xn1 = 0;                 // Xn(1) as the reader holds it (total 1000)
    std::vector<double> modeBeta;  // per mode: the exact check's index of its set
    double beta = 0;               // the smallest over the modes
    std::size_t governing = 0;
};

struct SituationsFile {
    Text text;  // CR LF line ends
    std::int64_t cases = 0;
    std::vector<WrittenPoint> points;  // per design point of the plan
};

// designs: per design point, its design at the rounded factors. The sets
// are checked on the threads given, with the same results on any number.
SituationsFile situationsFile(const StudyFile& study, const StudyPlan& plan, const std::vector<double>& factors,
                              const std::vector<Design>& designs, int threads);

}  // namespace study
