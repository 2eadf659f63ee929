#pragma once
// Collects what the summary page shows, set by set in file order, in memory
// bounded whatever the number of sets: the statistics are exact over all
// sets; the charts keep a bounded number of points each (thinnedpoints.h).
// Charts are kept for the first kChartedCases cases only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "summary/summarymodel.h"
#include "summary/thinnedpoints.h"
#include "summary/valuestats.h"

constexpr std::size_t kChartedCases = 200;
constexpr std::size_t kCasePointBound = 1000;
constexpr std::size_t kOverallPointBound = 5000;

// A chart's points with the ranges of every set's finite values, so that
// the axes are the same whatever the thinning.
struct ChartData {
    explicit ChartData(std::size_t bound) : points(bound) {}
    ThinnedPoints points;
    ValueStats x, y, second;       // y includes the drawn exact values
    std::int64_t yLeftOut = 0;     // sets not drawn: x or y not finite
    std::int64_t secondLeftOut = 0;

    void add(const ChartPoint& point);
};

struct CaseRecord {
    explicit CaseRecord(const SummaryCase& header) : header(header), chart(kCasePointBound) {}

    SummaryCase header;
    std::int64_t sets = 0, converged = 0, differing = 0;
    // ANALYSIS: BETA; DESIGN: PHIc. Over all sets and over converged sets.
    ValueStats mainAll, mainConverged;
    // DESIGN: PHIc / partial factor(1).
    ValueStats scaledAll, scaledConverged;
    bool charted = false;
    bool xIsRatio = false;  // the chart's x is Xn(2)/Xn(1), not the set number
    ChartData chart;
};

class SummaryAccumulator {
public:
    explicit SummaryAccumulator(bool byRatio) : byRatio_(byRatio), overall_(kOverallPointBound) {}

    void beginCase(const SummaryCase& header);
    void addSet(const SummarySet& set);  // a set of the case begun last

    const std::vector<CaseRecord>& cases() const { return cases_; }
    const ChartData& overall() const { return overall_; }  // every ANALYSIS set's BETA by position
    std::int64_t sets() const { return sets_; }
    std::int64_t converged() const { return converged_; }
    std::int64_t differing() const { return differing_; }
    std::int64_t checked() const { return checked_; }  // sets whose agreement is known
    bool byRatio() const { return byRatio_; }

private:
    bool byRatio_;
    std::vector<CaseRecord> cases_;
    ChartData overall_;
    std::int64_t sets_ = 0, converged_ = 0, differing_ = 0, checked_ = 0;
};
