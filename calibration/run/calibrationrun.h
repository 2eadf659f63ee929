#pragma once
// veskalor's calibration of partial factors (--calibrate): the design
// situations of the case file read through the case reader, checked before
// any output is opened, calibrated once the report's passes are done, and
// the four outputs beside the report: NAME-factors.csv,
// NAME-calibration.csv, NAME-calibration.html and NAME-calibrated.txt.
#include <vector>

#include "calibration/request.h"
#include "calibration/study.h"
#include "runtime/runwarnings.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"

// The study of the case file open under the number, read from its start as
// the analysis pass reads it.
calibration::Study readStudy(FileTable& files, int caseFile);

// The weights file's bytes, read whole before any output of a run is
// opened (so that a weights file among a run's outputs is read as it was);
// the empty name for none, why where it cannot be read.
struct WeightsInput {
    Text name;
    Text bytes;
    Text why;
};
WeightsInput readWeightsInput(const Text& name);

// Every case file of the runs read through the reader, and the factors,
// the weights and the study checked, before any run begins; false, with the
// one line of the first refusal told, when the calibration is refused. A
// file that cannot be read is left for its run to tell.
bool checkCalibrationRuns(const std::vector<Text>& commandTexts, const calibration::CalibrationRequest& request);

class CalibrationRun {
public:
    // Reads the weights file, before the run opens its outputs.
    CalibrationRun(const Text& caseFileName, const calibration::CalibrationRequest& request);

    // Once the report's passes are done, with the case file still open:
    // reads the study again, calibrates on the given threads, writes the
    // outputs and the lines of standard output. The run's trouble, or the
    // empty text.
    struct Setting {
        Text runDate, runTime;
        int threads;
    };
    Text run(FileTable& files, int caseFile, RunWarnings& warnings, const Setting& setting);

private:
    Text caseFileName_;
    const calibration::CalibrationRequest& request_;
    WeightsInput weights_;
};
