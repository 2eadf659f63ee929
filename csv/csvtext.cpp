/*
 * Formats text, singles, doubles and flags as CSV fields; both number functions take the word for
 * a non-finite value from one shared helper and leave finite values to std::to_chars, which
 * ignores the locale, so the decimal mark stays a point.
 */
#include "csv/csvtext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int kDoubleDigits = 10;

// The words every reader of CSV numbers takes for the values no digits show;
// empty for a finite value.
const char* nonFiniteWord(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return "";
}

}  // namespace

Text csvText(const Text& field) {
    if (field.find_first_of(",\"\r\n") == Text::npos) return field;
    Text quoted = "\"";
    for (const char c : field) {
        // An inner quote is written twice, so a lone quote becomes four with the enclosing pair.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

Text csvSingle(float value) {
    if (!std::isfinite(value)) return nonFiniteWord(value);
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return Text(buffer, result.ptr);
}

Text csvDouble(double value) {
    if (!std::isfinite(value)) return nonFiniteWord(value);
    char buffer[40];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kDoubleDigits);
    return Text(buffer, result.ptr);
}

Text csvBool(bool value) { return value ? "true" : "false"; }
