/*
 * Rounds values by way of text and remembers results by bit pattern.
 */
#include "caseinput/round3.h"

#include <cstring>

#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

float round3(float value) { return toSingle(textToNumber(maskNumber("_ ##.###", value))); }

// A first lookup of +0 matches at once, so its result must already be right.
Round3Memo::Round3Memo() : slots_(kSlots, Slot{0, round3(0.0f)}) {}

float Round3Memo::operator()(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The product's top 14 bits give an index from 0 to 16383.
    Slot& slot = slots_[(bits * 0x9E3779B1u) >> (32 - kSlotBits)];
    if (slot.bits != bits) slot = {bits, round3(value)};
    return slot.rounded;
}
