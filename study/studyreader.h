#pragma once
// The study file's reader: TOML (toml++) into a StudyFile, every item
// checked as it is read. A mistake is refused with one line that names the
// file, the line and the key ("'s.toml' line 12: situations[1].chi: 1.2 is
// outside 0..1").
#include <vector>

#include "calibration/factorplan.h"
#include "study/studyfile.h"
#include "textlayer/textops.h"

namespace study {

// Reads the file's bytes (at most kMaxStudyBytes); the empty text, or why
// it is refused. fileName names the file in the messages. The requests of
// --calibrate free the factors so named (a request without bounds keeps the
// file's bounds, or takes 0.01:100).
Text readStudyFile(const Text& bytes, const Text& fileName, const std::vector<calibration::FactorRequest>& requests,
                   StudyFile& study);

}  // namespace study
