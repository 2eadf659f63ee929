#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Rounding of input values to three decimals, the one way the programs round:
// the value, held as a single, is rendered through the mask "_ ##.###" and the
// text is read back. So rounding follows the mask formatter exactly (ties to
// even on the single's exact value: 0.0005 held as 0.000500000024 gives 0.001),
// and a value too wide for the mask keeps all its integer digits.
float round3(float value);

// round3 with its recent results kept. Case files repeat their values (they
// are typed with three decimals or fewer), and each round3 renders a text
// and reads it back; a kept result is round3's own. A value's slot is chosen
// by its bits and holds one value at a time. For one thread at a time.
class Round3Memo {
public:
    Round3Memo() : slots_(kSlots) {}
    float operator()(float value);

private:
    static constexpr int kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    struct Slot {
        std::uint32_t bits = 0;
        float rounded = 0.0f;
        bool filled = false;
    };
    std::vector<Slot> slots_;
};
