/*
 * Accepts a text only if strtod consumes all of it without a range error.
 */
#include "calibration/numberfield.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace calibration {

bool finiteNumber(const Text& text, double& value) {
    // strtod skips leading blanks by itself, so they are refused beforehand.
    if (text.empty() || text.find_first_of(" \t\r\n") != Text::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace calibration
