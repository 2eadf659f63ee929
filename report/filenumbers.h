#pragma once
// The numbers under which a veskalor run holds its files, one enum so that
// no two files share one. Each output's row in the output table
// (veskalor/outputtable.cpp) names its number.
enum RunFileNumber : int {
    kCaseFile = 3,
    kReportFile,
    kSetsCsvFile,
    kVariablesCsvFile,
    kSummaryFile,
    kFactorsCsvFile,
    kCalibrationCsvFile,
    kCalibrationPageFile,
    kCalibratedCaseFile,
    kWeightsFile,  // the calibration's weights: an input, read before the outputs open
    kExactReportFile,
};
