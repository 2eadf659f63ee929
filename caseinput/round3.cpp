#include "caseinput/round3.h"

#include <cmath>
#include <cstring>

#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

namespace {

// The quick way, for magnitudes from 0.001 to below 16384. There the mask
// shows the single's exact value rounded half to even at the third decimal
// (its value times 1000 is exact in double, and no value there lies closer to
// a half than the formatter's digits resolve), and the text read back is
// those thousandths divided by 1000, once, in extended.
constexpr float kQuickLow = 0.001f;
constexpr float kQuickHigh = 16384.0f;

bool quickRound3(float value, float& rounded) {
    const float magnitude = std::fabs(value);
    if (!(magnitude >= kQuickLow && magnitude < kQuickHigh)) return false;
    const double thousandths = std::nearbyint(static_cast<double>(magnitude) * 1000.0);
    const extended back = static_cast<extended>(thousandths) / 1000.0L;
    rounded = toSingle(value < 0.0f ? -back : back);
    return true;
}

}  // namespace

float round3ByMask(float value) { return toSingle(textToNumber(maskNumber("_ ##.###", value))); }

float round3(float value) {
    float rounded;
    return quickRound3(value, rounded) ? rounded : round3ByMask(value);
}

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
