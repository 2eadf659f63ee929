#pragma once
// Values for the fuzz targets taken from the input bytes: any extended value
// the arithmetic can hold (normals, subnormals, zeros of both signs,
// infinities, not-a-number), the edge values named outright, singles, and
// texts.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "textlayer/extended.h"

namespace fuzzsupport {

// Reads the fuzz input front to back; past its end every read gives zeros.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(std::size_t count) {
        const std::size_t n = count < size_ - at_ ? count : size_ - at_;
        std::string taken(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return taken;
    }
    std::string rest() { return bytes(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The 80-bit value of ten input bytes (significand, then sign and exponent),
// with the explicit leading bit set as the exponent requires, so every
// pattern is a value the arithmetic can produce.
inline extended extendedFrom(ByteReader& in) {
    unsigned char raw[sizeof(extended)] = {};
    for (int i = 0; i < 10; ++i) raw[i] = in.byte();
    const bool biased = (raw[8] | (raw[9] & 0x7f)) != 0;
    raw[7] = biased ? (raw[7] | 0x80) : (raw[7] & 0x7f);
    extended value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

inline float singleFrom(ByteReader& in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | in.byte();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Edge values the formatter and the conversions must take.
inline extended edgeValue(std::uint8_t index) {
    static const extended edges[] = {
        0.0L,
        -0.0L,
        std::numeric_limits<extended>::quiet_NaN(),
        -std::numeric_limits<extended>::quiet_NaN(),
        std::numeric_limits<extended>::infinity(),
        -std::numeric_limits<extended>::infinity(),
        LDBL_MAX,
        -LDBL_MAX,
        LDBL_MIN,
        -LDBL_MIN,
        std::numeric_limits<extended>::denorm_min(),
        -std::numeric_limits<extended>::denorm_min(),
        FLT_MAX,
        FLT_MIN,
        std::numeric_limits<float>::denorm_min(),
        0.5L,
        -0.5L,
        0.0005L,
        -0.0005L,
        0.125L,
        0.875L,
        99.996L,
        999999.9995L,
        1e17L,
        1e18L,
        1e19L,
        0x1p127L,
        static_cast<float>(1.005),
        static_cast<float>(0.0005),
        static_cast<float>(2.0015),
    };
    return edges[index % (sizeof edges / sizeof edges[0])];
}

// Bit-for-bit equality of two extended values (so -0 differs from +0).
inline bool sameBits(extended a, extended b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace fuzzsupport
