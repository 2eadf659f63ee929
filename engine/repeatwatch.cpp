#include "repeatwatch.h"

#include <cstring>

int RepeatWatch::periodOf(const std::vector<float>& state) {
    ++distance_;
    if (state.size() == saved_.size() &&
        std::memcmp(state.data(), saved_.data(), state.size() * sizeof(float)) == 0)
        return distance_;
    if (distance_ == power_) {
        saved_ = state;
        power_ = power_ * 2;
        distance_ = 0;
    }
    return 0;
}
