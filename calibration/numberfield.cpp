#include "calibration/numberfield.h"

#include <cmath>
#include <cstdlib>

namespace calibration {

bool finiteNumber(const Text& text, double& value) {
    if (text.empty() || text.find_first_of(" \t\r\nxX") != Text::npos) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // A number too small for a normal double is read as its nearest, as any
    // other; one too large is not finite.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace calibration
