/*
 * Builds the chi part of the calibration page as HTML appended to one string: a diagram of all
 * cases together, a chart per case, and a table. Sets are found through each case's firstSet and
 * setCount, which index result.rows and result.designs alike. The two kinds of chart take their
 * points from setsByChi, which orders and thins them, and their axes from layoutOver; the table
 * walks the rows directly. Each section has a limit on what it shows and adds a note when the
 * study exceeds it.
 */
#include "calibration/run/chicharts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "pages/htmltext.h"
#include "pages/pagetext.h"
#include "pages/serieschart.h"
#include "summary/summaryaccumulator.h"

namespace {

using calibration::Calibration;
using calibration::SetRow;
using calibration::Study;
using calibration::StudyCase;

// The diagram draws about this many sets at most, as the summary's overall chart does.
constexpr std::size_t kDiagramPoints = 4000;
// The table of BETA per case and chi is shown up to this size.
constexpr std::size_t kTableCases = 12;
constexpr std::size_t kTableRatios = 40;

// The text goes into the page as it is, so callers must pass HTML with any names already escaped.
void note(std::string& page, const std::string& text) { page += "<p class=\"note\">" + text + "</p>\r\n"; }

// The sets of a case in order of chi (those without a chi last), at most
// `bound` of them, evenly spread.
std::vector<std::size_t> setsByChi(const StudyCase& c, const Calibration& result, std::size_t bound) {
    std::vector<std::size_t> sets(c.setCount);
    // A case's sets are one contiguous run of study-wide indexes: firstSet 40 with setCount 3
    // gives 40, 41, 42.
    std::iota(sets.begin(), sets.end(), c.firstSet);
    std::stable_sort(sets.begin(), sets.end(), [&](std::size_t a, std::size_t b) {
        const double x = result.rows[a].chi, y = result.rows[b].chi;
        // The finite tests keep this a valid ordering when chi is not a number: a finite chi comes
        // before a non-finite one, and two non-finite ones count as equal, so the stable sort
        // leaves them in study order. A bare x < y would make not-a-number equal to every value
        // and break the sort's requirements.
        return std::isfinite(x) && (!std::isfinite(y) || x < y);
    });
    if (sets.size() <= bound || bound == 0) return sets;
    std::vector<std::size_t> spread;
    // Integer steps that always include the first and last set: 10 sets with bound 4 give
    // positions 0, 3, 6 and 9. The divisor is bound - 1, so a case that needs thinning requires a
    // bound of at least 2.
    for (std::size_t k = 0; k < bound; ++k) spread.push_back(sets[k * (sets.size() - 1) / (bound - 1)]);
    return spread;
}

// The span of the finite values added so far; not-a-number in low and high means that none has
// come yet.
struct Range {
    double low = NAN, high = NAN;
    void add(double v) {
        if (!std::isfinite(v)) return;
        // The test is needed because std::min(NAN, v) returns its first argument, so the first
        // value would never replace the initial not-a-number.
        low = std::isfinite(low) ? std::min(low, v) : v;
        high = std::isfinite(high) ? std::max(high, v) : v;
    }
    // With no finite value the axis runs from 0 to 1, so that a chart without points still has
    // valid ticks.
    AxisTicks ticks() const { return std::isfinite(low) ? chooseTicks(low, high) : chooseTicks(0.0, 1.0); }
};

SeriesLayout layoutOver(const std::vector<ChartSeries>& series, const std::string& caption, const std::string& yLabel,
                        double target, const std::string& targetLabel) {
    Range x, y;
    // The target counts towards the y range so that its line falls inside the plot even when every
    // point lies to one side of it.
    y.add(target);
    for (const ChartSeries& s : series)
        for (const SeriesPoint& p : s.points)
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                // A point counts only when both coordinates are finite; otherwise a set without a
                // chi could stretch the y axis for a point that has no place on the x axis.
                x.add(p.x);
                y.add(p.y);
            }
    SeriesLayout layout;
    layout.caption = caption;
    layout.xLabel = "chi, the variable loads' share of the loads";
    layout.yLabel = yLabel;
    layout.xTicks = x.ticks();
    layout.yTicks = y.ticks();
    layout.target = target;
    layout.targetLabel = targetLabel;
    return layout;
}

void diagram(std::string& page, const Study& study, const Calibration& result, const std::string& chiRule) {
    page += "<section class=\"diagram\">\r\n<h2>Reliability diagram</h2>\r\n";
    const std::size_t drawn = std::min(study.cases.size(), kSeriesLooks);
    // The point budget is shared evenly: 3 cases get 4000 / 3 = 1333 sets each. The inner maximum
    // avoids dividing by zero in a study without cases, and the outer one keeps the bound at the 2
    // that setsByChi needs for thinning.
    const std::size_t perCase = std::max<std::size_t>(2, kDiagramPoints / std::max<std::size_t>(drawn, 1));
    std::vector<ChartSeries> series;
    for (std::size_t c = 0; c < drawn; ++c) {
        ChartSeries s;
        s.label = study.cases[c].title;
        // Subtracting each row's own target lets cases with different targets share the one target
        // line at 0.
        for (const std::size_t set : setsByChi(study.cases[c], result, perCase))
            s.points.push_back({result.rows[set].chi, result.rows[set].betaRounded - result.rows[set].target, {}});
        series.push_back(std::move(s));
    }
    appendSeriesChart(page, layoutOver(series, "BETA less the target at the rounded factors against chi, by case",
                                       "BETA - target, rounded factors", 0.0, "target"),
                      series);
    note(page, chiRule);
    if (study.cases.size() > drawn)
        note(page, "The diagram draws the first " + std::to_string(drawn) + " of the " +
                       std::to_string(study.cases.size()) + " cases taking part.");
    page += "</section>\r\n";
}

// A study's charts: each point titled with its design at its factors, and
// a mark at each chi where the design combination at the rounded factors
// changes (and at the first).
void markDesigns(std::vector<ChartSeries>& series, SeriesLayout& layout, const std::vector<std::size_t>& sets,
                 const Calibration& result) {
    // points[k] of every series must belong to sets[k], and the series must stand in the order of
    // the designs array: start, calibrated, rounded. caseCharts builds them that way from the same
    // list of sets.
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const std::array<calibration::PointDesign, 3>& designs = result.designs[sets[k]];
        for (std::size_t s = 0; s < series.size(); ++s) {
            SeriesPoint& point = series[s].points[k];
            point.title = htmlText(series[s].label + " factors, chi " + tableNumber(point.x, 3) + ": BETA " +
                                   tableNumber(point.y, 4) + " (" + designs[s].governing + "), designed by " +
                                   designs[s].combination);
        }
        const Text& combination = designs[2].combination;
        // Compares neighbours in chi order among the drawn sets only. Combinations A, A, B, B, A
        // give marks at the first, third and fifth set, so a combination that returns is marked
        // again.
        if (k == 0 || combination != result.designs[sets[k - 1]][2].combination)
            layout.marks.push_back({result.rows[sets[k]].chi, htmlText(combination)});
    }
}

void caseCharts(std::string& page, const Study& study, const Calibration& result) {
    const std::size_t charted = std::min(study.cases.size(), kChartedCases);
    for (std::size_t c = 0; c < charted; ++c) {
        const StudyCase& sc = study.cases[c];
        const std::string id = std::to_string(sc.number);
        page += "<section class=\"case\" id=\"case-" + id + "\">\r\n<h2>Case " + id + "</h2>\r\n<p class=\"title\">" +
                htmlText(sc.title) + "</p>\r\n";
        // A case can take part without having any sets; it keeps its heading and gets a note
        // instead of an empty chart. The section must be closed here because the loop moves on.
        if (sc.setCount == 0) {
            note(page, "The case has no sets.");
            page += "</section>\r\n";
            continue;
        }
        std::vector<ChartSeries> series{{"start", {}}, {"calibrated", {}}, {"rounded", {}}};
        const std::vector<std::size_t> sets = setsByChi(sc, result, kCasePointBound);
        for (const std::size_t set : sets) {
            const SetRow& row = result.rows[set];
            series[0].points.push_back({row.chi, row.start.beta, {}});
            series[1].points.push_back({row.chi, row.calibrated.beta, {}});
            series[2].points.push_back({row.chi, row.betaRounded, {}});
        }
        SeriesLayout layout = layoutOver(series, "BETA of the case's sets against chi at the start, calibrated "
                                                 "and rounded factors", "BETA", sc.targetBeta, "target BETA");
        // The designs list may be empty as a whole, and markDesigns indexes it by set, so this
        // test has to come first.
        if (!result.designs.empty()) markDesigns(series, layout, sets, result);
        appendSeriesChart(page, layout, series);
        if (!result.designs.empty())
            note(page, "Each label above the plot names the design combination at the rounded factors from the chi "
                       "where it begins; each point's title names the combination that designs it at its factors "
                       "and the Turkstra mode whose BETA it is.");
        if (sc.setCount > kCasePointBound)
            note(page, "The chart draws " + std::to_string(kCasePointBound) + " of " + std::to_string(sc.setCount) +
                           " sets, evenly spread over chi.");
        page += "</section>\r\n";
    }
    if (study.cases.size() > charted)
        note(page, "Cases after the first " + std::to_string(charted) + " taking part have no chart of their own.");
}

// BETA at the rounded factors by chi (three decimals) and case; the lowest
// where a case has several sets of one chi.
void betaTable(std::string& page, const Study& study, const Calibration& result) {
    page += "<section class=\"by-chi\">\r\n<h2>BETA by case and chi</h2>\r\n";
    std::map<double, std::vector<double>> byChi;  // chi rounded to three decimals -> BETA per case
    // Only the first kTableCases cases are gathered. That is enough even for a larger study, since
    // the number of cases alone then rules the table out below.
    for (std::size_t c = 0; c < study.cases.size() && c < kTableCases; ++c)
        for (std::size_t s = study.cases[c].firstSet; s < study.cases[c].firstSet + study.cases[c].setCount; ++s) {
            const SetRow& row = result.rows[s];
            if (!std::isfinite(row.chi)) continue;
            // Rounding merges nearby ratios into one row: 0.3331 and 0.3334 both become 333 /
            // 1000. Dividing the same whole number by 1000 gives identical doubles, so they are
            // safe as map keys.
            std::vector<double>& cells = byChi[std::round(row.chi * 1000) / 1000];
            // Sizes a new row with empty cells; on a row already made it changes nothing, so
            // values found earlier stay.
            cells.resize(std::min(study.cases.size(), kTableCases), NAN);
            // A BETA that is not a number never displaces one already in the cell, because
            // std::min then returns its first argument.
            cells[c] = std::isnan(cells[c]) ? row.betaRounded : std::min(cells[c], row.betaRounded);
        }
    // The number of distinct ratios is known only after the rows are gathered, so the limits are
    // tested here. Exactly 12 cases and 40 ratios still get a table.
    if (study.cases.size() > kTableCases || byChi.size() > kTableRatios) {
        note(page, "Too many cases or values of chi for a table here: NAME-calibration.csv holds BETA of every set "
                   "with its chi.");
        page += "</section>\r\n";
        return;
    }
    page += "<table class=\"by-chi\">\r\n<tr><th>chi</th>";
    // The limit above has held, so there are as many headings as cells in each row.
    for (const StudyCase& c : study.cases) page += "<th>Case " + std::to_string(c.number) + "</th>";
    page += "</tr>\r\n";
    for (const auto& [chi, betas] : byChi) {
        page += "<tr><td class=\"num\">" + tableNumber(chi, 3) + "</td>";
        for (const double beta : betas) page += "<td class=\"num\">" + tableNumber(beta, 4) + "</td>";
        page += "</tr>\r\n";
    }
    page += "</table>\r\n";
    note(page, "BETA at the rounded factors; where a case has several sets of one chi, the lowest.");
    page += "</section>\r\n";
}

}  // namespace

void appendChiCharts(std::string& page, const Study& study, const Calibration& result,
                     const std::string& chiRule) {
    diagram(page, study, result, chiRule);
    caseCharts(page, study, result);
    betaTable(page, study, result);
}

// Returns HTML: the names are escaped here, so the page can insert the sentence unchanged. Two
// loads Q and W are listed as 'Q', 'W'.
std::string chiRuleOf(const std::vector<Text>& chiLoads) {
    if (chiLoads.empty())
        return "chi counts the last variable of each case as its variable load (--chi names others).";
    std::string names;
    for (const Text& name : chiLoads) names += (names.empty() ? "" : ", ") + htmlText("'" + name + "'");
    return "chi counts the loads named " + names + " (--chi) as variable.";
}
