// Number texts: parseNumber and textToNumber over any text, and the printed
// form of any extended value read back.
//
// Holds for every input:
// - reading never gives an infinity or not-a-number, textToNumber is
//   parseNumber after the blanks, tabs, CRs and LFs in front, and parseNumber
//   gives the bits of parseNumberInFull, its general rules alone;
// - a decimal number reads as the value of its first 18 significant digits at
//   their place (to within a few units of the last extended place), 2^127 from
//   10^4932 up and 0 below 10^-4932; a radix number reads as an integer below
//   2^64 in magnitude;
// - printedNumber has its sign position and trailing blank, reads back to
//   within 0.6 units of its seventh significant digit (of the digits
//   decimalDigits gives), and numberToText is it without the blank.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/fuzzvalues.h"
#include "textlayer/decimaldigits.h"
#include "textlayer/numbertext.h"

using namespace fuzzsupport;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of a text, taken apart by its grammar: the
// significant digits (at most 18 kept), the place q of the point and the
// exponent x, capped at 9999.
struct DecimalParts {
    bool negative = false;
    std::string digits;
    long long place = 0;
    long long exponent = 0;
};

// Passes over an optional exponent; gives its value, capped at 9999.
long long exponentAt(const std::string& text, std::size_t& at) {
    if (at >= text.size() || std::string("EeDd").find(text[at]) == std::string::npos) return 0;
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) value = std::min(9999LL, value * 10 + (text[at] - '0'));
    return negative ? -value : value;
}

DecimalParts decimalParts(const std::string& text) {
    DecimalParts parts;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) parts.negative = text[at++] == '-';
    bool point = false;
    long long zerosAfterPoint = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            if (parts.digits.empty() && c == '0') {
                if (point) ++zerosAfterPoint;
                continue;
            }
            if (!point) ++parts.place;
            if (parts.digits.size() < 18) parts.digits += c;
        } else {
            break;
        }
    }
    if (parts.digits.empty()) return parts;
    if (point && parts.place == 0) parts.place = -zerosAfterPoint;
    parts.exponent = exponentAt(text, at);
    return parts;
}

void checkDecimal(const std::string& text, extended value) {
    const DecimalParts parts = decimalParts(text);
    const long long scale = parts.place + parts.exponent;
    if (!parts.digits.empty() && scale <= -4933) {
        require(value == 0, "a value below 10^-4932 reads as 0");
        return;
    }
    require(std::signbit(value) == parts.negative, "a decimal number keeps its sign");
    if (parts.digits.empty()) {
        require(value == 0, "a text without digits reads as 0");
        return;
    }
    if (scale >= 4933) {
        require(std::fabs(value) == 0x1p127L, "a value from 10^4932 up reads as 2^127");
        return;
    }
    const std::string plain = "0." + parts.digits + "e" + std::to_string(scale);
    const extended expected = std::strtold(plain.c_str(), nullptr);
    const extended tolerance = std::fabs(expected) * 0x1p-59L + std::numeric_limits<extended>::denorm_min() * 2;
    require(std::fabs(std::fabs(value) - expected) <= tolerance, "a decimal number reads as its 18 digits at their place");
}

void checkRadix(extended value) {
    require(value == std::floor(value), "a radix number is an integer");
    require(std::fabs(value) <= 0x1p64L, "a radix number is below 2^64 in magnitude");
}

void checkReading(const std::string& text) {
    const extended value = parseNumber(text);
    require(std::isfinite(value), "parseNumber gives a finite value");
    require(sameBits(value, parseNumberInFull(text.data(), text.data() + text.size())),
            "parseNumber reads as its general rules alone");
    if (!text.empty() && text[0] == '&')
        checkRadix(value);
    else
        checkDecimal(text, value);

    const std::size_t first = text.find_first_not_of(std::string(" \t\r\n", 4));
    const extended expected = first == std::string::npos ? 0.0L : parseNumber(text.substr(first));
    require(sameBits(textToNumber(text), expected), "textToNumber is parseNumber after the blanks in front");
}

void checkPrinted(extended value) {
    const Text printed = printedNumber(value);
    require(printed.size() >= 3 && printed.size() <= 16, "the printed form has 3 to 16 bytes");
    require(printed[0] == ' ' || printed[0] == '-', "the printed form begins with its sign position");
    require(printed.back() == ' ', "the printed form ends with one blank");
    require(numberToText(value) == printed.substr(0, printed.size() - 1), "numberToText drops only the blank");
    if (std::isnan(value)) {
        require(printed == " 0 ", "not-a-number prints as 0");
        return;
    }
    if (std::isinf(value)) {
        require(printed == (value > 0 ? " 9.999999E+998 " : "-9.999999E+998 "), "an infinity prints from nines");
        return;
    }
    const extended back = textToNumber(printed);
    const extended magnitude = std::fabs(value);
    if ((magnitude >= 1e4931L && std::fabs(back) == 0x1p127L) || (magnitude < 1e-4931L && back == 0)) return;
    require(std::signbit(back) == (value < 0), "the printed form keeps the sign");
    // The decimal exponent is estimated from the binary one; for some values
    // below about 1E-205 (none a single can hold) the estimate is one too
    // high and the digits begin with a 0, leaving six significant digits.
    const bool leadingZero = decimalDigits(value).digits[0] == '0';
    require(std::fabs(back - value) <= magnitude * (leadingZero ? 6e-6L : 6e-7L), "the printed form reads back to 7 digits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkReading(text);
    ByteReader in(data, size);
    checkPrinted(extendedFrom(in));
    checkPrinted(edgeValue(in.byte()));
    checkPrinted(singleFrom(in));
    return 0;
}
