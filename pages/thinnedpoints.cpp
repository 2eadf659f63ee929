/*
 * Thins points by a doubling stride as they arrive, then by evenly spaced positions when a chart
 * asks for fewer.
 */
#include "pages/thinnedpoints.h"

void StridedPoints::add(const ChartPoint& point) {
    if (seen_++ % stride_ != 0) return;
    kept_.push_back(point);
    if (kept_.size() <= capacity_) return;
    // The kept points are those at multiples of the stride; doubling it keeps
    // every other one of them.
    stride_ *= 2;
    std::size_t to = 0;
    for (std::size_t from = 0; from < kept_.size(); from += 2) kept_[to++] = kept_[from];
    kept_.resize(to);
}

std::vector<ChartPoint> StridedPoints::sample(std::size_t count) const {
    if (count >= kept_.size()) return kept_;
    std::vector<ChartPoint> chosen;
    chosen.reserve(count);
    // Integer division spreads the picks: 4 of 10 kept points gives indexes 0, 2, 5 and 7.
    for (std::size_t i = 0; i < count; ++i) chosen.push_back(kept_[i * kept_.size() / count]);
    return chosen;
}

std::vector<ChartPoint> ThinnedPoints::drawn(std::size_t limit) const {
    std::vector<ChartPoint> flagged = flagged_.sample(limit);
    // The subtraction cannot wrap below zero, because sample returned at most limit flagged
    // points.
    std::vector<ChartPoint> points = ordinary_.sample(limit - flagged.size());
    points.insert(points.end(), flagged.begin(), flagged.end());
    return points;
}
