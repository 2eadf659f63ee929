#pragma once
// The warnings of one run: "program: warning: message" lines on standard
// error. They change neither the exit status nor any output byte. Of each
// kind the first ten are told as they come; the rest are counted and told in
// one line at the end of the run.
#include <map>

#include "textlayer/textops.h"

class RunWarnings {
public:
    explicit RunWarnings(const Text& program) : program_(program) {}

    // Tells the warning, or counts it once ten of its kind have been told.
    // The kind is a short description that the count line names.
    void warn(const Text& kind, const Text& message);

    // Tells, per kind with warnings beyond the first ten, how many more
    // there were; then starts counting afresh.
    void finish();

private:
    Text program_;
    std::map<Text, long long> count_;  // per kind, every warning so far
};
