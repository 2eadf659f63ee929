#include "pages/valuestats.h"

#include <cmath>

void ValueStats::add(double value) {
    if (!std::isfinite(value)) {
        ++notFinite_;
        return;
    }
    if (finite_ == 0 || value < minimum_) minimum_ = value;
    if (finite_ == 0 || value > maximum_) maximum_ = value;
    sum_ += value;
    ++finite_;
}

double ValueStats::minimum() const { return finite_ > 0 ? minimum_ : NAN; }
double ValueStats::maximum() const { return finite_ > 0 ? maximum_ : NAN; }
// The values come in file order, so the sum and the mean are the same bytes
// on every run.
double ValueStats::mean() const { return finite_ > 0 ? sum_ / static_cast<double>(finite_) : NAN; }
