#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Rounding of input values to three decimals, the one way the programs round:
// the value, held as a single, is rendered through the mask "_ ##.###" and the
// text is read back. So rounding follows the mask formatter exactly (ties to
// even on the single's exact value: 0.0005 held as 0.000500000024 gives 0.001),
// and a value too wide for the mask keeps all its integer digits.
// Magnitudes from 0.001 to below 16384 are rounded without the text, to the
// same single.
float round3(float value);
// round3 the long way for every value, through the mask's text; for checking
// the short way against it.
float round3ByMask(float value);

// round3 with its recent results kept. Case files repeat their values (they
// are typed with three decimals or fewer), and each round3 renders a text
// and reads it back; a kept result is round3's own. A value's slot is chosen
// by its bits and holds one value at a time. For one thread at a time.
class Round3Memo {
public:
    Round3Memo();
    float operator()(float value);

private:
    // Enough slots that the distinct values of a large generated file mostly
    // keep theirs; a slot is 8 bytes, so the table stays within the cache.
    static constexpr int kSlotBits = 14;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    // Every slot starts holding the value of bits 0 (+0) with its round3.
    struct Slot {
        std::uint32_t bits;
        float rounded;
    };
    std::vector<Slot> slots_;
};
