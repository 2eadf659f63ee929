// The accumulator in bounded memory: the charts thin their points but keep
// every flagged set (a message, or an exact value that differs) up to their
// bound, and a sample beyond it; the statistics stay exact over every set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "summary/summaryaccumulator.h"
#include "summary/tests/samplerun.h"

namespace {

// A set whose BETA follows a saw-tooth, with a message on every 997th set
// and a differing exact value on every 1499th.
SummarySet sawSet(long long number) {
    SummarySet set;
    set.setNumber = number;
    set.position = number;
    set.beta = 2.0f + static_cast<float>(number % 101) / 50.0f;
    set.message = number % 997 == 0 ? "BETA did not converge" : "";
    set.converged = set.message.empty();
    set.agreement = number % 1499 == 0 ? Agreement::differs : Agreement::agrees;
    set.exactBeta = set.beta - 0.25;
    return set;
}

TEST(Accumulator, ThinnedChartsKeepEveryFlaggedSetAndExactStatistics) {
    struct Case {
        long long sets;
        std::size_t limit;
    };
    for (const Case& row : {Case{100000, 1000}, Case{100000, 100}, Case{4321, 1000}, Case{999, 1000}}) {
        SCOPED_TRACE(testing::Message() << row.sets << " sets, " << row.limit << " drawn");
        SummaryAccumulator run(false);
        run.beginCase(sampleCase("saw", SummaryMode::analysis, 3.0f, 2));
        double sum = 0.0, sumConverged = 0.0;
        long long flagged = 0, converged = 0;
        for (long long n = 1; n <= row.sets; ++n) {
            const SummarySet set = sawSet(n);
            run.addSet(set);
            sum += set.beta;
            if (set.converged) sumConverged += set.beta, ++converged;
            flagged += !set.message.empty() || set.agreement == Agreement::differs;
        }
        const CaseRecord& record = run.cases().front();
        EXPECT_EQ(record.sets, row.sets);
        EXPECT_EQ(record.converged, converged);
        EXPECT_EQ(record.mainAll.finiteCount(), row.sets);
        EXPECT_EQ(record.mainAll.mean(), sum / static_cast<double>(row.sets));
        EXPECT_EQ(record.mainConverged.mean(), sumConverged / static_cast<double>(converged));
        EXPECT_EQ(record.mainAll.minimum(), 2.0);
        EXPECT_EQ(record.mainAll.maximum(), static_cast<double>(4.0f));

        const std::vector<ChartPoint> drawn = record.chart.points.drawn(row.limit);
        EXPECT_EQ(drawn.size(), std::min<std::size_t>(row.limit, static_cast<std::size_t>(row.sets)));
        const long long drawnFlagged = std::count_if(drawn.begin(), drawn.end(), [](const ChartPoint& p) { return p.flagged(); });
        EXPECT_EQ(drawnFlagged, std::min<long long>(flagged, static_cast<long long>(row.limit)));
        EXPECT_EQ(record.chart.points.flaggedSampled(row.limit), flagged > static_cast<long long>(row.limit));
        // The ordinary points spread over the whole run, not just its start.
        double last = 0.0;
        for (const ChartPoint& point : drawn)
            if (!point.flagged()) last = std::max(last, point.x);
        if (flagged < static_cast<long long>(row.limit)) {
            EXPECT_GT(last, 0.9 * static_cast<double>(row.sets));
        }
        // Every set counts in the chart's ranges, drawn or not.
        EXPECT_EQ(record.chart.x.maximum(), static_cast<double>(row.sets));
        // The overall chart holds the same sets within its own bound.
        EXPECT_EQ(run.overall().points.seen(), row.sets);
        EXPECT_EQ(run.overall().points.drawn(kOverallPointBound).size(),
                  std::min<std::size_t>(kOverallPointBound, static_cast<std::size_t>(row.sets)));
    }
}

TEST(Accumulator, MoreFlaggedSetsThanTheBoundGiveAnEvenSample) {
    SummaryAccumulator run(false);
    run.beginCase(sampleCase("all flagged", SummaryMode::analysis, 3.0f, 2));
    for (long long n = 1; n <= 3000; ++n) {
        SummarySet set = sawSet(n);
        set.message = "BETA did not converge";
        set.converged = false;
        run.addSet(set);
    }
    const ThinnedPoints& points = run.cases().front().chart.points;
    EXPECT_TRUE(points.flaggedSampled(kCasePointBound));
    const std::vector<ChartPoint> drawn = points.drawn(kCasePointBound);
    ASSERT_EQ(drawn.size(), kCasePointBound);
    EXPECT_LT(drawn.front().x, 10.0);
    EXPECT_GT(drawn.back().x, 2900.0);
}

TEST(Accumulator, StatisticsLeaveOutValuesThatAreNotFinite) {
    const SummaryAccumulator run = sampleRun();
    ASSERT_EQ(run.cases().size(), 3u);
    const CaseRecord& analysis = run.cases()[0];
    EXPECT_EQ(analysis.sets, 6);
    EXPECT_EQ(analysis.converged, 5);
    EXPECT_EQ(analysis.mainAll.finiteCount(), 4);
    EXPECT_EQ(analysis.mainAll.notFiniteCount(), 2);
    EXPECT_FLOAT_EQ(analysis.mainAll.mean(), (3.2 + 3.6 + 4.1 + 2.9) / 4.0);
    EXPECT_FLOAT_EQ(analysis.mainConverged.maximum(), 3.6);
    EXPECT_EQ(analysis.chart.yLeftOut, 2);
    // The differing set's exact value widens the axis.
    EXPECT_EQ(analysis.chart.y.minimum(), 2.5);

    const CaseRecord& design = run.cases()[1];
    EXPECT_FLOAT_EQ(design.mainAll.mean(), (0.80 + 0.82 + 0.79 + 0.85) / 4.0);
    EXPECT_FLOAT_EQ(design.scaledConverged.minimum(), 0.79 / 0.9);
    EXPECT_FLOAT_EQ(design.scaledConverged.maximum(), 0.85 / 0.9);
    EXPECT_EQ(run.sets(), 11);
    EXPECT_EQ(run.converged(), 9);
    EXPECT_EQ(run.differing(), 2);
    // DESIGN sets are not in the overall chart of BETA.
    EXPECT_EQ(run.overall().points.seen(), 7);
}

TEST(Accumulator, OnlyTheFirstCasesKeepCharts) {
    SummaryAccumulator run(true);
    long long position = 1;
    for (std::size_t i = 0; i < kChartedCases + 2; ++i) {
        run.beginCase(sampleCase("case", SummaryMode::analysis, 3.0f, i % 2 == 0 ? 2 : 1));
        addSampleSets(run, SummaryMode::analysis, kAnalysisSets, position);
    }
    for (std::size_t i = 0; i < run.cases().size(); ++i) {
        const CaseRecord& record = run.cases()[i];
        EXPECT_EQ(record.charted, i < kChartedCases) << i;
        EXPECT_EQ(record.chart.points.seen(), record.charted ? 6 : 0) << i;
        // Against the ratio only with two variables or more.
        EXPECT_EQ(record.xIsRatio, i % 2 == 0) << i;
        EXPECT_EQ(record.sets, 6) << i;
    }
}

}  // namespace
