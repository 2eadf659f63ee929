#pragma once
// A study read, planned and calibrated from a fixture, for the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/studycalibration.h"
#include "study/studyplan.h"
#include "study/studyreader.h"
#include "tests/support/runsupport.h"

struct LoadedStudy {
    study::StudyFile file;
    study::StudyPlan plan;
};

// The study of the bytes; why it is refused, or the empty text.
inline std::string loadStudy(const std::string& bytes, LoadedStudy& loaded,
                             const std::vector<calibration::FactorRequest>& requests = {}) {
    const std::string why = study::readStudyFile(bytes, "s.toml", requests, loaded.file);
    if (!why.empty()) return why;
    return study::planStudy(loaded.file, "s.toml", loaded.plan);
}
