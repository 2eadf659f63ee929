#pragma once
// A small direct-mapped table of recent results of a pure function, keyed
// by the bits of its arguments, so that an input (not-a-number included)
// finds exactly the value it would compute. The engine asks for the same
// values over and over: Gamma(k) of a gamma variable in every iteration,
// the shape of a FRECHE or WEIBUL model in every set of a case.
#include <array>
#include <cstdint>
#include <cstring>

#include "textlayer/extended.h"

template <typename Value, std::size_t Size = 16>
class RecentValues {
public:
    // The value kept for key, computing and keeping it with compute() when
    // the key's slot holds another key.
    template <typename Compute>
    Value get(std::uint64_t key, Compute compute) {
        Slot& slot = slots_[(key ^ (key >> 17) ^ (key >> 37)) % Size];
        if (!slot.filled || slot.key != key) {
            slot.value = compute();
            slot.key = key;
            slot.filled = true;
        }
        return slot.value;
    }

private:
    struct Slot {
        bool filled = false;
        std::uint64_t key = 0;
        Value value{};
    };
    std::array<Slot, Size> slots_{};
};

// The bits of a single, for use in a key.
inline std::uint64_t bitsOf(Single value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
