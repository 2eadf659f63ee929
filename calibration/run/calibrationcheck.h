#pragma once
// The check of veskalor's calibration (--calibrate) before any output of a
// run is opened: the weights file not among the run's outputs, the case
// file's study read through the case reader, the factors planned, the
// weights read, and the sets whose solve fails at the start factors left
// out. What the check read is kept for the run, with the case file's size
// and digest, so that the run calibrates what was checked and can tell
// whether the case file changed since.
#include <functional>
#include <vector>

#include "calibration/calibration.h"
#include "calibration/filedigest.h"
#include "calibration/request.h"
#include "report/filenumbers.h"
#include "textlayer/filetable.h"

struct CheckedCalibration {
    calibration::Study study;
    calibration::FactorPlan plan;
    std::vector<double> weights;  // 0 for the sets left out
    std::vector<calibration::FailingSet> failing;
    std::vector<double> chi;  // the load ratio of each set
    calibration::FileDigest caseFile;  // as the check read it
};

// What the check needs of the run beside the request.
struct CheckSetting {
    // The names of every output of the run on a case file.
    std::function<std::vector<Text>(const Text& caseFileName)> outputNamesFor;
    int threads = 1;  // for the solves at the start factors
};

// Checks the calibration of the case file open under the number; the
// weights file is opened under kWeightsFile, read and closed again. Why the
// calibration is refused (a usage error), or the empty text.
Text checkCalibration(FileTable& files, int caseFile, const Text& caseFileName,
                      const calibration::CalibrationRequest& request, const CheckSetting& setting,
                      CheckedCalibration& checked);

// "case C set S: status" for a set left out.
Text failingSetText(const calibration::Study& study, const calibration::FailingSet& failing);

// The study of the case file open under the number, read from its start as
// the analysis pass reads it.
calibration::Study readStudy(FileTable& files, int caseFile);

// The case file's size and digest, read from its start.
calibration::FileDigest caseFileDigest(FileTable& files, int caseFile);

// Every case file of the runs checked before any run begins; false, with
// the one line of the first refusal told, when a calibration is refused. A
// file that cannot be opened is left for its run to tell. Each run checks
// its own case file again, on the file it holds to the end.
bool checkCalibrationRuns(const std::vector<Text>& commandTexts, const calibration::CalibrationRequest& request,
                          const CheckSetting& setting);

// Called in each run once its calibration is checked, before the run opens
// an output; tests change the inputs there. None by default.
void setAfterCalibrationCheck(std::function<void()> hook);
void afterCalibrationCheck();
