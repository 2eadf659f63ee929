#pragma once
// fosmcalc's loops count with 16-bit integers:
// `for (std::int16_t j : countRange(1, n))` runs j = 1, 2, ... n, and none
// when n is below the first value. The bound itself ends the loop, so a bound
// of 32767 ends it instead of wrapping the counter.
#include <cstdint>

namespace fosm {

class CountRange {
public:
    class Iterator {
    public:
        explicit Iterator(std::int32_t value) : value_(value) {}
        std::int16_t operator*() const { return static_cast<std::int16_t>(value_); }
        Iterator& operator++() {
            ++value_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return value_ != other.value_; }

    private:
        std::int32_t value_;  // 32 bits only so that one past 32767 exists
    };

    CountRange(std::int16_t first, std::int16_t bound) : first_(first), bound_(bound) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(bound_ < first_ ? first_ : std::int32_t{bound_} + 1); }

private:
    std::int16_t first_;
    std::int16_t bound_;
};

inline CountRange countRange(std::int16_t first, std::int16_t bound) { return CountRange(first, bound); }

}  // namespace fosm
