#include "textlayer/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "textlayer/decimaldigits.h"
#include "textlayer/scalebypoweroften.h"

namespace {

// ---------------------------------------------------------------------------
// Reading decimal numbers

constexpr int kExponentCap = 9999;
constexpr int kSignificantDigits = 18;
constexpr long long kOverflowPlace = 4933;  // q + x from here on: 2^127
constexpr extended kOverflowValue = 0x1p127L;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The mantissa as read: its first 18 significant digits as an integer, how
// many significant digits it has, and the place of the point.
struct Mantissa {
    std::uint64_t leading = 0;     // M
    long long significant = 0;     // c
    long long pointPlace = 0;      // q: value = 0.s1s2...sc x 10^q
};

// Digits with at most one "."; leading zeros are passed over but, after the
// point, move the point's place.
const char* readMantissa(const char* p, const char* end, Mantissa& mantissa) {
    bool afterPoint = false;
    for (; p < end; ++p) {
        if (*p == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(*p)) break;
        const int digit = *p - '0';
        if (mantissa.significant == 0 && digit == 0) {
            if (afterPoint) --mantissa.pointPlace;
            continue;
        }
        if (mantissa.significant < kSignificantDigits)
            mantissa.leading = mantissa.leading * 10 + static_cast<std::uint64_t>(digit);
        ++mantissa.significant;
        if (!afterPoint) ++mantissa.pointPlace;
    }
    return p;
}

// "E", "e", "D" or "d", an optional sign and digits; capped at 9999. A letter
// without digits gives 0.
int readExponent(const char* p, const char* end) {
    if (p == end || (*p != 'E' && *p != 'e' && *p != 'D' && *p != 'd')) return 0;
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int exponent = 0;
    for (; p < end && isDigit(*p); ++p) {
        exponent = exponent * 10 + (*p - '0');
        if (exponent > kExponentCap) exponent = kExponentCap;
    }
    return negative ? -exponent : exponent;
}

extended parseDecimal(const char* p, const char* end) {
    // Sign, directly before the digits.
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const extended zero = negative ? -0.0L : 0.0L;
    Mantissa mantissa;
    p = readMantissa(p, end, mantissa);
    if (mantissa.significant == 0) return zero;  // no digit, or zeros only
    // Decide overflow and underflow before any scaling.
    const long long place = mantissa.pointPlace + readExponent(p, end);
    if (place >= kOverflowPlace) return negative ? -kOverflowValue : kOverflowValue;
    if (place <= -kOverflowPlace) return 0;  // unsigned, whatever the sign
    // M scaled by 10^k with one rounding.
    const long long used = std::min<long long>(mantissa.significant, kSignificantDigits);
    const extended magnitude =
        scaleByPowerOfTen(static_cast<extended>(mantissa.leading), static_cast<int>(place - used));
    return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// Reading radix numbers ("&H", "&O", "&B")

constexpr int kNotADigit = 99;  // above every base

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return kNotADigit;
}

enum class Suffix { none, ampersand, doubleAmpersand, question };

// The suffix after the digits as far as it matters for the sign: "&", "&&"
// or one of "?", "??", "???". A "%" suffix reads like none.
Suffix readSuffix(const char* p, const char* end) {
    if (p == end) return Suffix::none;
    if (*p == '&') return p + 1 < end && p[1] == '&' ? Suffix::doubleAmpersand : Suffix::ampersand;
    if (*p == '?') return Suffix::question;
    return Suffix::none;
}

// The base letter after "&"; any other character means octal and is read as
// the first digit.
int readBase(const char*& p, const char* end) {
    if (p == end) return 8;
    switch (*p) {
    case 'H':
    case 'h': ++p; return 16;
    case 'O':
    case 'o':
    case 'Q':
    case 'q': ++p; return 8;
    case 'B':
    case 'b': ++p; return 2;
    default: return 8;
    }
}

// Two's-complement readings of a 64-bit pattern as a signed value.
extended negativeOf(std::uint64_t complement) { return -static_cast<extended>(complement); }

// The sign rules of radix numbers: the 64th bit always makes the value
// negative ("?" suffixes: 0); otherwise 16-bit and 32-bit patterns with their
// top bit set are negative unless a leading "0" or the suffix says otherwise.
extended signedRadixValue(std::uint64_t value, bool firstDigitZero, Suffix suffix) {
    const bool top64 = (value >> 63) != 0;
    if (suffix == Suffix::question) return top64 ? 0 : static_cast<extended>(value);
    if (top64) return negativeOf(0 - value);
    if (firstDigitZero || suffix == Suffix::doubleAmpersand) return static_cast<extended>(value);
    if (value <= 0xFFFF && (value & 0x8000) != 0 && suffix != Suffix::ampersand)
        return negativeOf(0x10000 - value);
    if (value > 0xFFFF && value <= 0xFFFFFFFF && (value & 0x80000000u) != 0)
        return negativeOf(0x100000000u - value);
    return static_cast<extended>(value);
}

// p is just after the "&".
extended parseRadix(const char* p, const char* end) {
    const int base = readBase(p, end);
    if (p == end || digitValue(*p) >= base) return 0;
    const bool firstDigitZero = *p == '0';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; p < end && digitValue(*p) < base; ++p) {
        const auto digit = static_cast<std::uint64_t>(digitValue(*p));
        const auto b = static_cast<std::uint64_t>(base);
        if (value > (UINT64_MAX - digit) / b) overflow = true;
        value = value * b + digit;
    }
    const Suffix suffix = readSuffix(p, end);
    if (overflow) return 0;
    return signedRadixValue(value, firstDigitZero, suffix);
}

// The quick reading of the decimal numbers case files hold: an optional sign
// and at most 18 digits with at most one point and at most 7 digits after
// it, and no exponent letter after them. Their value is then the integer of
// all the digits divided by the exact 10^(digits after the point), which is
// what the full reading computes for them (its leading digits are all of
// them, and its power of ten is one of the exact small ones). False, with
// the value untouched, for every other text: the full reading takes it.
constexpr int kQuickDigits = 18;
constexpr int kQuickDecimals = 7;
constexpr extended kExactPowers[kQuickDecimals + 1] = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

bool quickDecimal(const char* p, const char* end, extended& value) {
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;  // -1 before the point
    for (; p < end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d <= 9) {
            digits = digits * 10 + d;
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (count == 0 || count > kQuickDigits || decimals > kQuickDecimals) return false;
    if (p < end && isExponentLetter(*p)) return false;
    if (digits == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    const extended magnitude = decimals > 0 ? static_cast<extended>(digits) / kExactPowers[decimals]
                                            : static_cast<extended>(digits);
    value = negative ? -magnitude : magnitude;
    return true;
}

extended parseNumberInFullAt(const char* p, const char* end) {
    if (p < end && *p == '&') return parseRadix(p + 1, end);
    return parseDecimal(p, end);
}

// ---------------------------------------------------------------------------
// The printed form

constexpr int kPrintedDigits = 7;

// Seven significant digits D = d1 ... dk (trailing zeros dropped) and the
// exponent E of 0.d1d2... x 10^E.
struct PrintedDigits {
    char digits[kPrintedDigits];
    int count = kPrintedDigits;  // k
    int exponent = 0;            // E
};

// The 8th digit alone decides the rounding of the 7th, ties to even.
void roundToSeven(PrintedDigits& printed, char eighth) {
    const bool up = eighth > '5' || (eighth == '5' && (printed.digits[6] - '0') % 2 == 1);
    if (!up) return;
    for (int i = kPrintedDigits - 1; i >= 0; --i) {
        if (printed.digits[i] != '9') {
            ++printed.digits[i];
            return;
        }
        printed.digits[i] = '0';
    }
    printed.digits[0] = '1';
    ++printed.exponent;
}

PrintedDigits printedDigits(extended value, const DecimalDigits& decimal) {
    PrintedDigits printed;
    for (int i = 0; i < kPrintedDigits; ++i) printed.digits[i] = decimal.digits[i];
    printed.exponent = decimal.exponent;
    if (!std::isinf(value)) roundToSeven(printed, decimal.digits[kPrintedDigits]);
    while (printed.count > 1 && printed.digits[printed.count - 1] == '0') --printed.count;
    return printed;
}

void appendDigits(Text& out, const char* digits, int count) {
    out.append(digits, static_cast<std::size_t>(count));
}

// d1, then "." and d2 ... dk when k > 1, then "E", the sign and the exponent.
void appendScientific(Text& out, const PrintedDigits& printed, char sign, int exponent) {
    out += printed.digits[0];
    if (printed.count > 1) {
        out += '.';
        appendDigits(out, printed.digits + 1, printed.count - 1);
    }
    out += 'E';
    out += sign;
    out += std::to_string(exponent);
}

// The body of the printed form for D x 10^p.
void appendBody(Text& out, const PrintedDigits& printed) {
    const int k = printed.count;
    const int p = printed.exponent - k;
    if (p >= 0 && k + p <= kPrintedDigits) {
        appendDigits(out, printed.digits, k);
        out.append(static_cast<std::size_t>(p), '0');
    } else if (p >= 0) {
        appendScientific(out, printed, '+', k + p - 1);
    } else if (-p <= kPrintedDigits) {
        if (k <= -p) {
            out += '.';
            out.append(static_cast<std::size_t>(-p - k), '0');
            appendDigits(out, printed.digits, k);
        } else {
            appendDigits(out, printed.digits, k + p);
            out += '.';
            appendDigits(out, printed.digits + k + p, -p);
        }
    } else {
        appendScientific(out, printed, '-', -p - k + 1);
    }
}

}  // namespace

extended parseNumber(const char* begin, const char* end) {
    extended value;
    if (quickDecimal(begin, end, value)) return value;
    return parseNumberInFullAt(begin, end);
}

extended parseNumber(const Text& text) { return parseNumber(text.data(), text.data() + text.size()); }

extended parseNumberInFull(const char* begin, const char* end) { return parseNumberInFullAt(begin, end); }

extended textToNumber(const Text& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    return parseNumber(p, end);
}

Text printedNumber(extended value) {
    // Zeros and not-a-number values: "0" with a blank sign.
    if (value != value || value == 0) return " 0 ";
    const DecimalDigits decimal = decimalDigits(value);
    Text out(1, decimal.negative ? '-' : ' ');
    appendBody(out, printedDigits(value, decimal));
    out += ' ';
    return out;
}

Text numberToText(extended value) {
    Text printed = printedNumber(value);
    printed.pop_back();
    return printed;
}
