#pragma once
// Minimum, mean and maximum over the finite values of a series, kept as the
// values arrive, with the number of values that were not finite.
#include <cstdint>

class ValueStats {
public:
    void add(double value);

    std::int64_t finiteCount() const { return finite_; }
    std::int64_t notFiniteCount() const { return notFinite_; }
    // NaN while no finite value has come.
    double minimum() const;
    double mean() const;
    double maximum() const;

private:
    std::int64_t finite_ = 0;
    std::int64_t notFinite_ = 0;
    double minimum_ = 0.0, maximum_ = 0.0;
    double sum_ = 0.0;
};
