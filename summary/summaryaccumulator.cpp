#include "summary/summaryaccumulator.h"

#include <cmath>

void ChartData::add(const ChartPoint& point) {
    const bool xFinite = std::isfinite(point.x);
    if (xFinite) x.add(point.x);
    if (xFinite && std::isfinite(point.y)) y.add(point.y);
    else ++yLeftOut;
    if (xFinite && std::isfinite(point.second)) second.add(point.second);
    else ++secondLeftOut;
    if (point.differs && xFinite && std::isfinite(point.exact)) y.add(point.exact);
    points.add(point);
}

void SummaryAccumulator::beginCase(const SummaryCase& header) {
    cases_.emplace_back(header);
    CaseRecord& record = cases_.back();
    record.charted = cases_.size() <= kChartedCases;
    record.xIsRatio = byRatio_ && header.mode == SummaryMode::analysis && header.variables.size() >= 2;
}

void SummaryAccumulator::addSet(const SummarySet& set) {
    CaseRecord& record = cases_.back();
    const bool analysis = record.header.mode == SummaryMode::analysis;
    const bool differs = set.agreement == Agreement::differs;
    ++sets_;
    ++record.sets;
    converged_ += set.converged;
    record.converged += set.converged;
    differing_ += differs;
    checked_ += set.agreement != Agreement::unknown;
    record.differing += differs;

    const double main = analysis ? set.beta : set.phic;
    record.mainAll.add(main);
    if (set.converged) record.mainConverged.add(main);
    if (!analysis) {
        const double scaled = static_cast<double>(set.phic) / set.factor1;
        record.scaledAll.add(scaled);
        if (set.converged) record.scaledConverged.add(scaled);
    }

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
    if (record.charted) {
        point.x = record.xIsRatio ? static_cast<double>(set.ratio) : static_cast<double>(set.setNumber);
        record.chart.add(point);
    }
    if (analysis) {
        point.x = static_cast<double>(set.position);
        overall_.add(point);
    }
}
