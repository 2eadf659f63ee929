#pragma once
// Notices the first time a sequence of states repeats exactly: every state
// is kept and found again through a small hash table, so a cycle is seen as
// soon as it closes. For sequences of up to kMaxStates states of one width.
#include <cstdint>
#include <vector>

class RepeatWatch {
public:
    static constexpr int kMaxStates = 256;

    // Forgets every state; the next one is the first.
    void restart() { count_ = 0; }

    // Records the state; returns the distance back to an equal earlier
    // state (the period), or 0 when there is none (or the watch is full).
    int periodOf(const std::vector<float>& state);

private:
    static constexpr std::uint32_t kSlots = 2 * kMaxStates;  // a power of two
    std::vector<float> states_;
    std::vector<int> slots_;
    int count_ = 0;
    std::size_t width_ = 0;
};
