#pragma once
// The points of a chart in bounded memory, however many sets a run has. A
// set with a message or whose exact value differs is flagged: flagged points
// are kept apart from the others and are all drawn while there are no more
// of them than the chart draws; the others fill the rest, evenly spread.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;       // the first panel's value
    double second = 0.0;  // the second panel's value (DESIGN: PHIc)
    double exact = 0.0;   // the exact value, drawn where the set differs
    bool message = false;
    bool differs = false;

    bool flagged() const { return message || differs; }
};

// Every point of a sequence, then every 2nd, 4th, ...: once more than twice
// `bound` are kept, the stride doubles and every other kept point goes, so
// that at least `bound` stay (or all there were).
class StridedPoints {
public:
    explicit StridedPoints(std::size_t bound) : capacity_(2 * bound) {}
    void add(const ChartPoint& point);
    std::int64_t seen() const { return seen_; }
    // At most `count` of the kept points, evenly spread, in order.
    std::vector<ChartPoint> sample(std::size_t count) const;

private:
    std::size_t capacity_;
    std::int64_t seen_ = 0;
    std::int64_t stride_ = 1;
    std::vector<ChartPoint> kept_;
};

class ThinnedPoints {
public:
    explicit ThinnedPoints(std::size_t bound) : ordinary_(bound), flagged_(bound), bound_(bound) {}
    void add(const ChartPoint& point) { (point.flagged() ? flagged_ : ordinary_).add(point); }

    std::int64_t seen() const { return ordinary_.seen() + flagged_.seen(); }
    std::int64_t flaggedSeen() const { return flagged_.seen(); }
    std::size_t bound() const { return bound_; }

    // At most `limit` points (limit <= bound): the ordinary ones first, then
    // the flagged ones, so that those are drawn on top.
    std::vector<ChartPoint> drawn(std::size_t limit) const;
    // Whether drawn(limit) leaves out some of the flagged points.
    bool flaggedSampled(std::size_t limit) const { return flagged_.seen() > static_cast<std::int64_t>(limit); }

private:
    StridedPoints ordinary_;
    StridedPoints flagged_;
    std::size_t bound_;
};
