/*
 * Sorts each incoming set into the statistics and charts it belongs to. beginCase either opens a
 * CaseRecord or, past the tabled cases, only counts the case and remembers its mode; addSet then
 * relies on that state to find where the set goes. A set updates the run's totals, its case or the
 * rest, the case's chart if charted, the overall chart if ANALYSIS, and the index comparison.
 */
#include "summary/summaryaccumulator.h"

#include <cmath>

namespace {

void addValue(ValueStats& all, ValueStats& trusted, double value, bool isTrusted) {
    all.add(value);
    if (isTrusted) trusted.add(value);
}

}  // namespace

// A value enters an axis range only if x is finite too. An exact value that differs counts as
// trusted even when its set is not, so the axis always reaches it.
void ChartData::add(const ChartPoint& point, bool trusted) {
    const bool xFinite = std::isfinite(point.x);
    if (xFinite) x.add(point.x);
    if (xFinite && std::isfinite(point.y)) addValue(y, trustedY, point.y, trusted);
    else ++yLeftOut;
    if (xFinite && std::isfinite(point.second)) addValue(second, trustedSecond, point.second, trusted);
    else ++secondLeftOut;
    if (point.differs && xFinite && std::isfinite(point.exact)) addValue(y, trustedY, point.exact, true);
    points.add(point);
}

void SetStatistics::add(const SummarySet& set, SummaryMode mode) {
    ++sets;
    converged += set.converged;
    differing += set.agreement == Agreement::differs;
    const double main = mode == SummaryMode::analysis ? set.beta : set.phic;
    mainAll.add(main);
    if (set.converged) mainConverged.add(main);
    if (mode == SummaryMode::design) {
        // PHIc 0.72 with factor 0.9 gives 0.8.
        const double scaled = static_cast<double>(set.phic) / set.factor1;
        scaledAll.add(scaled);
        if (set.converged) scaledConverged.add(scaled);
    }
}

void SummaryAccumulator::beginCase(const SummaryCase& header) {
    if (cases_.size() >= kTabledCases) {
        ++rest_.cases;
        restMode_ = header.mode;
        ++(header.mode == SummaryMode::analysis ? rest_.analysisCases : rest_.designCases);
        return;
    }
    cases_.emplace_back(header);
    CaseRecord& record = cases_.back();
    // The size already includes the new case, so case 200 is charted and case 201 is not.
    record.charted = cases_.size() <= kChartedCases;
    record.xIsRatio = byRatio_ && header.mode == SummaryMode::analysis && header.variables.size() >= 2;
}

// Needs a beginCase first: with no case begun, back() would be called on an empty vector. Once one
// case has gone to the rest, all later sets go there too.
void SummaryAccumulator::addSet(const SummarySet& set) {
    CaseRecord* record = rest_.cases == 0 ? &cases_.back() : nullptr;
    const SummaryMode mode = record ? record->header.mode : restMode_;
    const bool analysis = mode == SummaryMode::analysis;
    const bool differs = set.agreement == Agreement::differs;
    ++sets_;
    converged_ += set.converged;
    differing_ += differs;
    checked_ += set.agreement != Agreement::unknown;
    if (record) record->add(set, mode);
    else (analysis ? rest_.analysis : rest_.design).add(set, mode);

    const bool trusted = set.message.empty() || set.agreement == Agreement::agrees;
    ChartPoint point;
    point.message = !set.message.empty();
    point.differs = differs;
    if (analysis) {
        point.y = set.beta;
        point.second = NAN;
        point.exact = set.exactBeta;
    } else {
        point.y = set.xn1;
        point.second = set.phic;
        point.exact = set.exactXn1;
    }
    // The same point serves two charts, so x is set anew before each add: the ratio or set number
    // here, the position in the file below.
    if (record && record->charted) {
        point.x = record->xIsRatio ? static_cast<double>(set.ratio) : static_cast<double>(set.setNumber);
        record->chart.add(point, trusted);
    }
    if (analysis) {
        point.x = static_cast<double>(set.position);
        overall_.add(point, trusted);
    }
    // The run's index counts include sets of uncharted cases; the null record only skips the
    // drawing.
    addIndexes(record && record->charted ? record : nullptr, set);
}

void SummaryAccumulator::addIndexes(CaseRecord* record, const SummarySet& set) {
    if (!std::isfinite(set.formBeta) || !std::isfinite(set.integralBeta)) return;
    ++indexed_;
    // Indexes 3.60 and 3.52 are 0.08 apart and count; 3.60 and 3.57 do not.
    indexesApart_ += std::fabs(set.integralBeta - set.formBeta) > kIndexGap;
    if (!record) return;
    ChartPoint point;
    point.x = set.formBeta;
    point.y = set.integralBeta;
    point.second = NAN;
    point.exact = NAN;
    point.message = !set.message.empty();
    record->indexes.add(point, true);
}
