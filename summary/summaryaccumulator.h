#pragma once
// Collects what the summary page shows, set by set in file order, in memory
// bounded whatever the number of sets: the statistics are exact over all
// sets; the charts keep a bounded number of points each (thinnedpoints.h).
// Charts are kept for the first kChartedCases cases only, rows of the
// statistics table for the first kTabledCases; the cases after those are
// gathered into one aggregate row, so that neither memory nor the page grows
// with the number of cases.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pages/thinnedpoints.h"
#include "pages/valuestats.h"
#include "summary/summarymodel.h"

constexpr std::size_t kChartedCases = 200;
constexpr std::size_t kTabledCases = 1000;
constexpr std::size_t kCasePointBound = 1000;
constexpr std::size_t kOverallPointBound = 5000;

// A chart's points with the ranges of every set's finite values, so that
// the axes are the same whatever the thinning. The value axes span the sets
// that can be trusted (no message, or agreeing with the exact check) and the
// exact values, so that one wild value of a set that did not settle does not
// flatten the rest; where no set can be trusted they span every set.
struct ChartData {
    explicit ChartData(std::size_t bound) : points(bound) {}
    ThinnedPoints points;
    ValueStats x, y, second;       // y includes the drawn exact values
    ValueStats trustedY, trustedSecond;
    std::int64_t yLeftOut = 0;     // sets not drawn: x or y not finite
    std::int64_t secondLeftOut = 0;

    void add(const ChartPoint& point, bool trusted);
    const ValueStats& yAxis() const { return trustedY.finiteCount() > 0 ? trustedY : y; }
    const ValueStats& secondAxis() const { return trustedSecond.finiteCount() > 0 ? trustedSecond : second; }
};

// Two indexes differ by more than this where the page counts them apart.
constexpr double kIndexGap = 0.05;

// The statistics of sets of one mode.
struct SetStatistics {
    std::int64_t sets = 0, converged = 0, differing = 0;
    // ANALYSIS: BETA; DESIGN: PHIc. Over all sets and over converged sets.
    ValueStats mainAll, mainConverged;
    // DESIGN: PHIc / partial factor(1).
    ValueStats scaledAll, scaledConverged;

    void add(const SummarySet& set, SummaryMode mode);
};

struct CaseRecord : SetStatistics {
    explicit CaseRecord(const SummaryCase& header)
        : header(header), chart(kCasePointBound), indexes(kCasePointBound) {}

    SummaryCase header;
    bool charted = false;
    bool xIsRatio = false;  // the chart's x is Xn(2)/Xn(1), not the set number
    ChartData chart;
    ChartData indexes;  // with --pf: the integrated index (y) against FORM's (x)
};

// The cases after the first kTabledCases, as one row: their number and the
// statistics of their ANALYSIS and of their DESIGN sets apart.
struct RestOfCases {
    std::int64_t cases = 0, analysisCases = 0, designCases = 0;
    SetStatistics analysis, design;
};

class SummaryAccumulator {
public:
    explicit SummaryAccumulator(bool byRatio) : byRatio_(byRatio), overall_(kOverallPointBound) {}

    void beginCase(const SummaryCase& header);
    void addSet(const SummarySet& set);  // a set of the case begun last

    // The first kTabledCases cases, then the rest together.
    const std::vector<CaseRecord>& cases() const { return cases_; }
    const RestOfCases& rest() const { return rest_; }
    std::int64_t caseCount() const { return static_cast<std::int64_t>(cases_.size()) + rest_.cases; }
    const ChartData& overall() const { return overall_; }  // every ANALYSIS set's BETA by position
    std::int64_t sets() const { return sets_; }
    std::int64_t converged() const { return converged_; }
    std::int64_t differing() const { return differing_; }
    std::int64_t checked() const { return checked_; }  // sets whose agreement is known
    // With --pf: the sets with both indexes, and those whose indexes differ by more than kIndexGap.
    std::int64_t indexed() const { return indexed_; }
    std::int64_t indexesApart() const { return indexesApart_; }
    bool byRatio() const { return byRatio_; }

private:
    bool byRatio_;
    std::vector<CaseRecord> cases_;
    RestOfCases rest_;
    SummaryMode restMode_ = SummaryMode::analysis;  // of the case under way, once past the tabled ones
    ChartData overall_;
    std::int64_t sets_ = 0, converged_ = 0, differing_ = 0, checked_ = 0;
    std::int64_t indexed_ = 0, indexesApart_ = 0;

    void addIndexes(CaseRecord* record, const SummarySet& set);
};
