#pragma once
// veskalor's calibration run in process, for the calibration's tests: the
// whole command line with its status, standard error and output, the rows
// of a CSV file it writes, and a fresh folder per test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/csvreader.h"
#include "tests/support/runsupport.h"
#include "tests/support/veskalorline.h"
#include "veskalor/veskalor.h"

// Each test file has its own copy, as veskalor.h names a runVeskalor too.
namespace {

// veskalor's whole command line with the arguments; status and standard
// error, and its standard output in `output` when given.
inline RunResult runVeskalor(std::vector<std::string> arguments, std::string* output = nullptr) {
    return runVeskalorLine(std::move(arguments), output);
}

// The rows of a CSV file by column name.
inline std::vector<std::map<std::string, std::string>> records(const std::string& path) { return csvRecords(readCsv(path)); }

inline std::map<std::string, double> calibratedFactors(const std::string& path) {
    std::map<std::string, double> factors;
    for (const auto& row : records(path)) factors[row.at("name")] = std::stod(row.at("calibrated"));
    return factors;
}

class Calibration : public InRunFolder {};

}  // namespace
