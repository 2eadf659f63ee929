#include "repeatwatch.h"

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
    if (count_ == 0) {
        slots_.assign(kSlots, -1);
        states_.clear();
        width_ = state.size();
    }
    if (count_ >= kMaxStates || state.size() != width_) return 0;
    const std::size_t bytes = width_ * sizeof(float);
    std::uint32_t slot = hashOf(state) & (kSlots - 1);
    for (; slots_[slot] >= 0; slot = (slot + 1) & (kSlots - 1)) {
        const float* earlier = states_.data() + static_cast<std::size_t>(slots_[slot]) * width_;
        if (std::memcmp(earlier, state.data(), bytes) == 0) return count_ - slots_[slot];
    }
    slots_[slot] = count_;
    states_.insert(states_.end(), state.begin(), state.end());
    ++count_;
    return 0;
}
