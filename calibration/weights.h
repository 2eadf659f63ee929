#pragma once
// The weights of the design situations: 1 for every set, or as a CSV file
// gives them, with the header row "case,set,weight" and one row per case
// (set empty: every set of the case) or per set; a set's own row wins over
// its case's row. A weight of 0 leaves the set out.
#include <vector>

#include "calibration/study.h"
#include "textlayer/textops.h"

namespace calibration {

// The weight of every set of study.sets from the file's bytes (lines end in
// CR LF or LF), or the empty vector with why the file is refused: no header
// row, a row that is not three fields, a case or set that is not a whole
// number or does not exist in the study, a row given twice, a weight that
// is negative or not a finite number, every weight 0. fileName names the
// weights file in the messages.
std::vector<double> readWeights(const Text& bytes, const Study& study, const Text& fileName, Text& refusal);

}  // namespace calibration
