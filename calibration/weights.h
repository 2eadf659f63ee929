#pragma once
// The weights of the design situations: 1 for every set, or as a CSV file
// gives them, with the header row "case,set,weight" and one row per case
// (set empty: every set of the case) or per set; a set's own row wins over
// its case's row. A weight of 0 leaves the set out.
#include <vector>

#include "calibration/linereader.h"
#include "calibration/study.h"
#include "textlayer/textops.h"

namespace calibration {

// The weight of every set of study.sets from the file's bytes, read as a
// stream (lines end in CR LF, LF or CR; a UTF-8 byte order mark and blank
// lines at the end are ignored), or the empty vector with why the file is
// refused: no header row, a row longer than 1000 bytes or not three fields,
// a case or set that is not a whole number or does not exist in the study,
// a row given twice, a weight that is negative or not a finite decimal
// number, every weight 0. What is held follows the study's cases and sets,
// as each row names one of them once. fileName names the weights file in
// the messages.
std::vector<double> readWeights(const ReadBytes& read, const Study& study, const Text& fileName, Text& refusal);

}  // namespace calibration
