/*
 * Keeps one status line on a terminal, rewritten in place as a run proceeds: update draws over the
 * previous text, and clear wipes it, leaving the cursor at the start of an empty line.
 */
#include "textlayer/progressline.h"

#include <unistd.h>

#include <string>

#include "textlayer/console.h"

namespace {

const auto kQuietStart = std::chrono::seconds(1);
const auto kRewriteGap = std::chrono::milliseconds(100);
const char kEraseLine[] = "\r\x1b[K";  // to the line's start, then erase to its end

}  // namespace

ProgressLine::ProgressLine(const Text& fileName, int descriptor, Clock::time_point start)
    : fileName_(fileName), descriptor_(descriptor), terminal_(::isatty(descriptor) == 1), start_(start) {}

void ProgressLine::update(std::int64_t caseNumber, const Text& caseCount, std::int64_t setsDone,
                          Clock::time_point now) {
    // The rewrite gap counts only while a line is shown, so the first update after clear draws at
    // once.
    if (!terminal_ || now - start_ < kQuietStart || (shown_ && now - lastShown_ < kRewriteGap)) return;
    // At least 1 here, because earlier updates have returned above, so the rate below cannot
    // divide by zero.
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const long long rate = static_cast<long long>(static_cast<double>(setsDone) / seconds);
    descriptorWrite(descriptor_, kEraseLine + fileName_ + ": case " + std::to_string(caseNumber) + " of " +
                                     caseCount + ", " + std::to_string(setsDone) + " sets done, " +
                                     std::to_string(rate) + " sets/s");
    shown_ = true;
    lastShown_ = now;
}

void ProgressLine::clear() {
    if (!shown_) return;
    descriptorWrite(descriptor_, kEraseLine);
    shown_ = false;
}
