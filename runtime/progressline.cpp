#include "runtime/progressline.h"

#include <unistd.h>

#include <string>

#include "runtime/console.h"

namespace {

const auto kQuietStart = std::chrono::seconds(1);
const auto kRewriteGap = std::chrono::milliseconds(100);
const char kEraseLine[] = "\r\x1b[K";  // to the line's start, then erase to its end

// The terminal on which a line is shown (-1: none), for SIGTERM's handler.
volatile sig_atomic_t gShownOn = -1;

// Erases the line that is shown, then lets the signal end the program as it
// would have (the handler was reset to the default on entry). Only
// async-signal-safe calls.
extern "C" void eraseLineAndEnd(int number) {
    const int fd = gShownOn;
    if (fd >= 0) {
        const ssize_t written = ::write(fd, kEraseLine, sizeof kEraseLine - 1);
        static_cast<void>(written);
    }
    ::raise(number);
}

}  // namespace

ProgressLine::ProgressLine(const Text& fileName, int descriptor, Clock::time_point start)
    : fileName_(fileName), descriptor_(descriptor), terminal_(::isatty(descriptor) == 1), start_(start) {
    if (!terminal_) return;
    // A SIGTERM that is ignored stays so; one that would end the program
    // erases the line first.
    if (::sigaction(SIGTERM, nullptr, &previousTermination_) != 0 || previousTermination_.sa_handler != SIG_DFL) return;
    struct sigaction erase = {};
    erase.sa_handler = eraseLineAndEnd;
    erase.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&erase.sa_mask);
    handlesTermination_ = ::sigaction(SIGTERM, &erase, nullptr) == 0;
}

ProgressLine::~ProgressLine() {
    clear();
    if (handlesTermination_) ::sigaction(SIGTERM, &previousTermination_, nullptr);
}

void ProgressLine::update(std::int64_t caseNumber, const Text& caseCount, std::int64_t setsDone,
                          Clock::time_point now) {
    if (!terminal_ || now - start_ < kQuietStart || (shown_ && now - lastShown_ < kRewriteGap)) return;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const long long rate = static_cast<long long>(static_cast<double>(setsDone) / seconds);
    gShownOn = descriptor_;
    descriptorWrite(descriptor_, kEraseLine + fileName_ + ": case " + std::to_string(caseNumber) + " of " +
                                     caseCount + ", " + std::to_string(setsDone) + " sets done, " +
                                     std::to_string(rate) + " sets/s");
    shown_ = true;
    lastShown_ = now;
}

void ProgressLine::clear() {
    if (!shown_) return;
    descriptorWrite(descriptor_, kEraseLine);
    gShownOn = -1;
    shown_ = false;
}
