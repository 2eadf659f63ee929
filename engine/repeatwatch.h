#pragma once
// Notices when a sequence of states repeats exactly: every distinct state is
// kept and found again through a small hash table, so a cycle is seen as
// soon as it closes. For sequences of up to kMaxStates states of one width.
#include <cstdint>
#include <vector>

class RepeatWatch {
public:
    static constexpr int kMaxStates = 256;

    // Forgets every state; the next one is the first.
    void restart() { position_ = 0; }

    // Takes the next state of the sequence; returns the distance back to the
    // latest equal state (the period), or 0 when there is none (or the watch
    // is full). Positions count every state taken, so the distances stay
    // right as the sequence goes on around its cycle.
    int periodOf(const std::vector<float>& state);

private:
    static constexpr std::uint32_t kSlots = 2 * kMaxStates;  // a power of two
    std::vector<float> states_;     // the distinct states, one after the other
    std::vector<int> positions_;    // where in the sequence each was last seen
    std::vector<int> slots_;        // hash table of indices into positions_
    int position_ = 0;              // of the next state in the sequence
    std::size_t width_ = 0;
};
