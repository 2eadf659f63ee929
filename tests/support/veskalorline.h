#pragma once
// veskalor's whole command line run in the test's process, for the tests
// that link the program's library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runsupport.h"
#include "veskalor/veskalor.h"

// veskalor's command line with the arguments; status and standard error,
// and its standard output in `output` when given.
inline RunResult runVeskalorLine(std::vector<std::string> arguments, std::string* output = nullptr) {
    arguments.insert(arguments.begin(), "veskalor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const RunResult run =
        runCapturingStderr([&] { return runVeskalorCommandLine(static_cast<int>(arguments.size()), argv.data()); });
    const std::string written = testing::internal::GetCapturedStdout();
    if (output) *output = written;
    return run;
}
