#pragma once
// veskalor's run on a study file (--study, or a case-file argument ending in
// .toml): the file read once from the open input and checked before any
// output is opened (a mistake is a usage error, status 2; a file that
// cannot be opened status 1), the calibration, and its four outputs beside
// it: NAME-factors.csv, NAME-calibration.csv, NAME-calibration.html and
// NAME-situations.txt, with the factors, the range of BETA and the lowest
// point on standard output.
#include <optional>
#include <vector>

#include "calibration/factorplan.h"
#include "calibration/objective.h"
#include "calibration/request.h"
#include "runtime/startup.h"
#include "textlayer/textops.h"

struct StudyRunOptions {
    std::vector<calibration::FactorRequest> calibrate;  // factors freed beside the file's
    std::optional<calibration::ObjectiveKind> objective;  // in place of the file's
    std::optional<calibration::IndexKind> index;          // in place of the file's
    int threads = 0;  // 0: every CPU the process may use
};

// Whether the name is taken as a study file by its ending (".toml", any case).
bool isStudyFileName(const Text& name);

// The outputs of a study run, in the order it opens them.
std::vector<RunFile> studyOutputs(const Text& studyFileName);

// Reads and checks the study file as its run will; false, with the
// refusal told, where the study is refused. A file that cannot be opened is
// left to its run.
bool checkStudyFile(const Text& studyFileName, const StudyRunOptions& options);

// One whole run on the study file; the exit status.
int runStudy(const Text& studyFileName, const StudyRunOptions& options);
