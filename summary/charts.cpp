/*
 * Turns the ranges and thinned points of a ChartData into charts appended to the page's HTML. Each
 * chart function fills a ChartLayout with captions and axis ticks, hands it to appendChart with
 * the points to draw, and passes the count that returns to the note on points beyond the axis.
 * Notes on left-out and thinned sets follow where they apply. Axis ranges come from the
 * statistics, not from the points drawn, so a smaller limit changes how many points appear but not
 * the scale.
 */
#include "summary/charts.h"

#include <algorithm>

#include "pages/svgchart.h"

namespace {

AxisTicks ticksOf(const ValueStats& values, bool wholeNumbers, double alsoShow = NAN) {
    double low = values.minimum(), high = values.maximum();
    if (std::isfinite(alsoShow)) {
        low = std::isfinite(low) ? std::min(low, alsoShow) : alsoShow;
        high = std::isfinite(high) ? std::max(high, alsoShow) : alsoShow;
    }
    if (!std::isfinite(low)) return chooseTicks(0.0, 1.0, wholeNumbers);
    return chooseTicks(low, high, wholeNumbers);
}

// The text goes into the page as it stands, so a caller has to escape anything that could hold
// markup.
void note(std::string& page, const std::string& text) { page += "<p class=\"note\">" + text + "</p>\r\n"; }

void leftOutNote(std::string& page, std::int64_t count, const std::string& what) {
    if (count == 1) note(page, "1 set is not drawn: its " + what + " is not a finite number.");
    if (count > 1) note(page, std::to_string(count) + " sets are not drawn: their " + what + " is not a finite number.");
}

void beyondNote(std::string& page, std::size_t count) {
    if (count == 0) return;
    note(page, (count == 1 ? std::string("1 point lies") : std::to_string(count) + " points lie") +
                   " beyond the value axis, which spans the sets without a message or that agree with the exact"
                   " value: drawn at the edge of the chart with an arrow, each gives its value in its title.");
}

// The sampled case is tested first because the other note promises that every flagged set is
// drawn, which no longer holds once the flagged sets themselves are sampled. With 2500 sets, none
// flagged, and a limit of 1000, the second note says 1000 of 2500; at or below the limit nothing
// is written.
void thinningNotes(std::string& page, const ThinnedPoints& points, std::size_t limit) {
    const std::string drawn = std::to_string(std::min<std::int64_t>(points.seen(), static_cast<std::int64_t>(limit)));
    if (points.flaggedSampled(limit))
        note(page, std::to_string(points.flaggedSeen()) +
                       " sets have a message or differ from the exact value, more than the chart draws: it draws an "
                       "even sample of " + drawn + " of them.");
    else if (points.seen() > static_cast<std::int64_t>(limit))
        note(page, "The chart draws " + drawn + " of " + std::to_string(points.seen()) +
                       " sets, evenly thinned; every set with a message or that differs from the exact value is drawn.");
}

}  // namespace

void appendCaseChart(std::string& page, const CaseRecord& record, std::size_t limit) {
    const ChartData& data = record.chart;
    ChartLayout layout;
    layout.xLabel = record.xIsRatio ? "Xn(2)/Xn(1)" : "Set number";
    layout.xTicks = ticksOf(data.x, !record.xIsRatio);
    if (record.header.mode == SummaryMode::analysis) {
        layout.caption = "BETA of every set";
        // The target goes to the ticks as well as to the panel, so that it lies within the axis
        // even when every BETA is on one side of it.
        layout.panels.push_back({"beta", "BETA", ticksOf(data.yAxis(), false, record.header.targetBeta),
                                 record.header.targetBeta, false});
    } else {
        layout.caption = "Design value Xn(1) and PHIc of every set";
        layout.panels.push_back({"xn1", "Xn(1)", ticksOf(data.yAxis(), false), NAN, false});
        layout.panels.push_back({"phic", "PHIc", ticksOf(data.secondAxis(), false), NAN, true});
    }
    // The chart is written while the argument is evaluated, so it precedes its note although
    // beyondNote is the outer call.
    beyondNote(page, appendChart(page, layout, data.points.drawn(limit)));
    // ChartData::add counts a set as left out when either coordinate is not finite. A ratio can be
    // the cause, a set number cannot, so only ratio charts name x in the note.
    const std::string x = record.xIsRatio ? " or Xn(2)/Xn(1)" : "";
    if (record.header.mode == SummaryMode::analysis) {
        leftOutNote(page, data.yLeftOut, "BETA" + x);
    } else {
        leftOutNote(page, data.yLeftOut, "Xn(1)");
        leftOutNote(page, data.secondLeftOut, "PHIc");
    }
    thinningNotes(page, data.points, limit);
}

void appendIndexChart(std::string& page, const CaseRecord& record, std::size_t limit) {
    const ChartData& data = record.indexes;
    // Has to come before the ticks: they are chosen here without the fallback of ticksOf, and an
    // empty chart has no finite range to give.
    if (data.points.seen() == 0) {
        note(page, "No set has both FORM's and the integrated index.");
        return;
    }
    ChartLayout layout;
    layout.caption = "BETA of the integrated failure probability against FORM's BETA";
    layout.xLabel = "FORM's BETA";
    // Both axes span the values of both indexes, so that the diagonal is one.
    const ValueStats& y = data.yAxis();
    // FORM's values from 3.0 to 4.2 and integrated ones from 2.8 to 4.1 give both axes 2.8 to 4.2.
    const AxisTicks ticks = chooseTicks(std::min(data.x.minimum(), y.minimum()),
                                        std::max(data.x.maximum(), y.maximum()), false);
    layout.xTicks = ticks;
    ChartPanel panel{"beta-integral", "BETA integrated", ticks, NAN, false};
    panel.diagonal = true;
    layout.panels.push_back(panel);
    beyondNote(page, appendChart(page, layout, data.points.drawn(limit)));
    thinningNotes(page, data.points, limit);
}

void appendOverallChart(std::string& page, const ChartData& overall) {
    ChartLayout layout;
    layout.caption = "BETA of every ANALYSIS set by its position in the file";
    layout.xLabel = "Position of the set in the file";
    layout.xTicks = ticksOf(overall.x, true);
    layout.panels.push_back({"beta", "BETA", ticksOf(overall.yAxis(), false), NAN, false});
    // The limit is the bound of the kept points itself, so all that the thinning kept may be
    // drawn.
    beyondNote(page, appendChart(page, layout, overall.points.drawn(overall.points.bound())));
    leftOutNote(page, overall.yLeftOut, "BETA");
    thinningNotes(page, overall.points, overall.points.bound());
}
