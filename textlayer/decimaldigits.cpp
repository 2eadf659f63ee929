#include "textlayer/decimaldigits.h"

#include <cmath>
#include <cstring>
#include <limits>
#include "textlayer/scalebypoweroften.h"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the binary exponent is read from the x87 layout: significand, then sign and exponent");

// The power-of-two exponent e2 of a finite nonzero magnitude, 2^e2 <= a <
// 2^(e2+1), read from its bits: the biased exponent, or for a subnormal the
// place of the significand's highest set bit.
int binaryExponent(extended magnitude) {
    std::uint64_t significand;
    std::uint16_t biasedExponent;
    std::memcpy(&significand, &magnitude, sizeof significand);
    std::memcpy(&biasedExponent, reinterpret_cast<const char*>(&magnitude) + 8, sizeof biasedExponent);
    biasedExponent &= 0x7FFF;
    if (biasedExponent != 0) return biasedExponent - 16383;
    return -16382 - 63 + (63 - __builtin_clzll(significand));
}

// floor(numerator / 65536) for either sign.
int floorDiv65536(int numerator) {
    return numerator >= 0 ? numerator / 65536 : -((65535 - numerator) / 65536);
}

// "00" to "99": two digit characters per lookup.
struct DigitPairs {
    char pairs[200];
    constexpr DigitPairs() : pairs{} {
        for (int i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Writes n (below 10^9) as 9 digit characters with leading zeros.
void writeNineDigits(std::uint32_t n, char* digits) {
    digits[0] = static_cast<char>('0' + n / 100000000u);
    n %= 100000000u;
    for (int i = 7; i >= 1; i -= 2) {
        std::memcpy(digits + i, kDigitPairs.pairs + 2 * (n % 100), 2);
        n /= 100;
    }
}

// Writes n (below 10^18) as 18 digit characters with leading zeros; two
// halves of nine digits keep the divisions in 32 bits.
void writeEighteenDigits(std::uint64_t n, char* digits) {
    writeNineDigits(static_cast<std::uint32_t>(n / 1000000000u), digits);
    writeNineDigits(static_cast<std::uint32_t>(n % 1000000000u), digits + 9);
}

}  // namespace

DecimalDigits decimalDigits(extended value) {
    DecimalDigits result;
    // Zeros of either sign and not-a-number values: 0.000... x 10^1.
    if (value != value || value == 0) {
        std::memset(result.digits, '0', sizeof result.digits);
        return result;
    }
    result.negative = value < 0;
    const extended magnitude = std::fabs(value);
    // Infinities: nineteen 9s at the exponent 999.
    if (magnitude > std::numeric_limits<extended>::max()) {
        std::memset(result.digits, '9', sizeof result.digits);
        result.exponent = 999;
        return result;
    }
    // Estimate the decimal exponent from the binary one, scale the magnitude
    // to an 18-digit integer N, and correct an estimate that was one too low.
    // An estimate one too high (only below about 10^-205) leaves N with 17
    // digits, and its 18 digits begin with "0".
    int estimate = floorDiv65536(binaryExponent(magnitude) * 19728);
    extended scaled = std::rint(scaleByPowerOfTen(magnitude, 17 - estimate));
    if (scaled >= 1e18L) {
        scaled = std::rint(scaled / 10);
        ++estimate;
    }
    // N < 10^18: exact in a signed 64-bit integer.
    writeEighteenDigits(static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled)), result.digits);
    result.digits[18] = '0';
    result.exponent = static_cast<std::int16_t>(estimate + 1);
    return result;
}
