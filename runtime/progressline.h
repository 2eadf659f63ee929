#pragma once
// A run's progress on one line of a terminal: the file, the case under way,
// the sets done and the sets per second. Shown only when the descriptor is a
// terminal and once the run has lasted a second, rewritten in place at most
// ten times a second, and cleared at the end, so that nothing of it is left
// on the screen or ever reaches a file or pipe. A run ended by SIGTERM (a
// kill) clears the line too, from the signal's handler, and then ends by the
// signal as it would have.
#include <signal.h>

#include <chrono>
#include <cstdint>

#include "textlayer/textops.h"

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressLine(const Text& fileName, int descriptor = 2, Clock::time_point start = Clock::now());
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Case caseNumber of caseCount is under way and setsDone sets are done.
    void update(std::int64_t caseNumber, const Text& caseCount, std::int64_t setsDone, Clock::time_point now = Clock::now());

    // Erases the line if it is shown.
    void clear();

private:
    Text fileName_;
    int descriptor_;
    bool terminal_;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    bool shown_ = false;
    bool handlesTermination_ = false;  // SIGTERM's handler is the line's while it lives
    struct sigaction previousTermination_ = {};
};
