#pragma once
// veskalor's calibration of partial factors (--calibrate): the design
// situations of the case file read through the case reader, checked before
// any output is opened, calibrated once the report's passes are done, and
// the four outputs beside the report: NAME-factors.csv,
// NAME-calibration.csv, NAME-calibration.html and NAME-calibrated.txt.
#include <vector>

#include "calibration/request.h"
#include "calibration/run/calibrationcheck.h"
#include "runtime/runwarnings.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"

class CalibrationRun {
public:
    CalibrationRun(const Text& caseFileName, const calibration::CalibrationRequest& request);

    // Before the run opens an output, on the case file it holds to the end:
    // reads and checks the study and the weights, and keeps them. Why the
    // calibration is refused, or the empty text.
    Text check(FileTable& files, int caseFile, const CheckSetting& setting);

    // Once the report's passes are done, with the case file still open:
    // calibrates the checked study on the given threads, and, when the case
    // file still holds what the check read, writes the outputs and the lines
    // of standard output. The run's trouble, or the empty text.
    struct Setting {
        Text runDate, runTime;
        int threads;
    };
    Text run(FileTable& files, int caseFile, RunWarnings& warnings, const Setting& setting);

private:
    Text caseFileName_;
    const calibration::CalibrationRequest& request_;
    CheckedCalibration checked_;
};
