#pragma once
// Notices when a sequence of states repeats exactly (Brent's cycle
// detection): one saved state, compared bit for bit with every new one and
// replaced at power-of-two distances, finds the period of a sequence that
// has entered a cycle within about twice its lead-in and period.
#include <vector>

class RepeatWatch {
public:
    explicit RepeatWatch(const std::vector<float>& first) : saved_(first) {}

    // The period once the state equals one seen before, else 0.
    int periodOf(const std::vector<float>& state);

private:
    std::vector<float> saved_;
    int power_ = 1;
    int distance_ = 0;
};
