/*
 * Finds a state's slot by hashing its bits and probing linearly, then confirms the match by
 * comparing bytes, so a not-a-number matches itself while 0 and -0 stay distinct.
 */
#include "engine/repeatwatch.h"

#include <cstring>

namespace {

// FNV-1a over the bits of the state.
std::uint32_t hashOf(const std::vector<float>& state) {
    std::uint32_t hash = 2166136261u;
    for (float value : state) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 16777619u;
    }
    return hash;
}

}  // namespace

int RepeatWatch::periodOf(const std::vector<float>& state) {
    if (position_ == 0) {
        slots_.assign(kSlots, -1);
        states_.clear();
        positions_.clear();
        width_ = state.size();
    }
    if (position_ >= kMaxStates || state.size() != width_) return 0;
    const int position = position_++;
    const std::size_t bytes = width_ * sizeof(float);
    std::uint32_t slot = hashOf(state) & (kSlots - 1);
    // An empty slot always ends the probe, since at most 256 distinct states are kept in 512
    // slots.
    for (; slots_[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
        const std::size_t stored = static_cast<std::size_t>(slots_[slot]);
        if (std::memcmp(states_.data() + stored * width_, state.data(), bytes) == 0) {
            const int period = position - positions_[stored];
            // Equal states at positions 3, 7 and 11 give 4 and 4, not 4 and 8, because the latest
            // position replaces the older one.
            positions_[stored] = position;
            return period;
        }
    }
    slots_[slot] = static_cast<int>(positions_.size());
    positions_.push_back(position);
    states_.insert(states_.end(), state.begin(), state.end());
    return 0;
}
