#include "pages/serieschart.h"

#include <algorithm>

#include "pages/htmltext.h"
#include "pages/pagetext.h"
#include "pages/svgframe.h"

namespace {

constexpr double kLegendRow = 18.0;
constexpr double kPlotHeight = 240.0;
constexpr std::size_t kLegendBytes = 48;  // of a label the legend shows
constexpr double kMarkRow = 15.0;    // a row of the marks' labels
constexpr double kLabelWidth = 6.5;  // about, per byte of a label

// Colour-blind safe colours (Okabe and Ito), without the target's green.
const char* const kColours[] = {"#0072b2", "#d55e00", "#cc79a7", "#e69f00", "#56b4e9", "#000000", "#999999"};
constexpr std::size_t kColourCount = sizeof kColours / sizeof kColours[0];
enum class Marker { circle, square, triangle, diamond };
constexpr std::size_t kMarkerCount = 4;
static_assert(kColourCount * kMarkerCount == kSeriesLooks, "every look is a colour and a marker");

struct Look {
    const char* colour;
    Marker marker;
};

// Colour and marker both change from one series to the next; as their
// counts have no common factor, no two of the first kSeriesLooks look alike.
Look lookOf(std::size_t series) {
    return {kColours[series % kColourCount], static_cast<Marker>(series % kMarkerCount)};
}

void marker(std::string& page, const Look& look, double x, double y, const std::string& title = {}) {
    const std::string style = std::string(" style=\"fill:") + look.colour + "\"";
    if (look.marker == Marker::circle) {
        page += "<circle";
        svg::attribute(page, "cx", x);
        svg::attribute(page, "cy", y);
        page += " r=\"3\"" + style;
        svg::endElement(page, "circle", title);
        return;
    }
    static const char* const kShapes[] = {"", "m-3,-3h6v6h-6z", "m0,-4l4,7h-8z", "m0,-4.5l4.5,4.5l-4.5,4.5l-4.5,-4.5z"};
    page += "<path d=\"M";
    appendCoordinate(page, x);
    page += ',';
    appendCoordinate(page, y);
    page += std::string(kShapes[static_cast<int>(look.marker)]) + "\"" + style;
    svg::endElement(page, "path", title);
}

// The series' line, broken where a point is not drawn, then its markers.
void seriesBody(std::string& page, const svg::Frame& frame, const ChartSeries& series, const Look& look) {
    page += "<g class=\"series\">\r\n";
    std::string points;
    const auto endLine = [&] {
        if (points.empty()) return;
        page += "<polyline class=\"series-line\" points=\"" + points + "\" style=\"fill:none;stroke:" + look.colour +
                "\"/>\r\n";
        points.clear();
    };
    for (const SeriesPoint& p : series.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            endLine();
            continue;
        }
        if (!points.empty()) points += ' ';
        appendCoordinate(points, frame.px(p.x));
        points += ',';
        appendCoordinate(points, frame.py(p.y));
    }
    endLine();
    for (const SeriesPoint& p : series.points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) marker(page, look, frame.px(p.x), frame.py(p.y), p.title);
    page += "</g>\r\n";
}

std::string legendLabel(const std::string& label) {
    return htmlText(label.size() > kLegendBytes ? label.substr(0, kLegendBytes) + "..." : label);
}

// The legend's entries, left to right in rows; the height it takes.
double legend(std::string& page, const SeriesLayout& layout, const std::vector<ChartSeries>& series) {
    page += "<g class=\"legend\">\r\n";
    double x = svg::kLeft, y = 14.0;
    const auto place = [&](std::size_t bytes) {
        const double width = 24.0 + kLabelWidth * static_cast<double>(std::min(bytes, kLegendBytes + 3));
        if (x > svg::kLeft && x + width > svg::kWidth - svg::kRight) {
            x = svg::kLeft;
            y += kLegendRow;
        }
        const double at = x;
        x += width;
        return at;
    };
    for (std::size_t s = 0; s < series.size(); ++s) {
        const double at = place(series[s].label.size());
        page += "<g class=\"legend-entry\">";
        marker(page, lookOf(s), at + 6.0, y);
        svg::text(page, "legend-text", at + 14.0, y + 4.0, legendLabel(series[s].label));
        page += "</g>\r\n";
    }
    if (std::isfinite(layout.target)) {
        const double at = place(layout.targetLabel.size() + 4);
        svg::line(page, "legend-target", at, y, at + 24.0, y);
        svg::text(page, "legend-text", at + 30.0, y + 4.0, layout.targetLabel);
    }
    page += "</g>\r\n";
    return y + kLegendRow;
}

// The rows of the marks' labels: each in the first row where it starts
// right of the label before it ends; none where there are no marks.
std::vector<std::size_t> markRows(const SeriesLayout& layout, const svg::Frame& frame) {
    std::vector<double> rowEnds;
    std::vector<std::size_t> rows;
    for (const ChartMark& mark : layout.marks) {
        const double at = frame.px(mark.x);
        std::size_t row = 0;
        while (row < rowEnds.size() && at < rowEnds[row] + 8.0) ++row;
        if (row == rowEnds.size()) rowEnds.push_back(0.0);
        rowEnds[row] = at + kLabelWidth * static_cast<double>(mark.label.size());
        rows.push_back(row);
    }
    return rows;
}

// Each mark's dotted line across the plot and its label above the plot,
// `band` high, in its row.
void marks(std::string& page, const SeriesLayout& layout, const svg::Frame& frame,
           const std::vector<std::size_t>& rows, double band) {
    if (layout.marks.empty()) return;
    const auto rowTop = [&](std::size_t m) { return frame.top - band + kMarkRow * static_cast<double>(rows[m]); };
    page += "<g class=\"marks\" style=\"stroke:#555;stroke-dasharray:2 3\">\r\n";
    for (std::size_t m = 0; m < layout.marks.size(); ++m) {
        const double x = frame.px(layout.marks[m].x);
        svg::line(page, "mark", x, rowTop(m) + 2.0, x, frame.bottom);
    }
    page += "</g>\r\n<g class=\"mark-labels\">\r\n";
    for (std::size_t m = 0; m < layout.marks.size(); ++m)
        svg::text(page, "mark-label", frame.px(layout.marks[m].x) + 3.0, rowTop(m) + kMarkRow - 3.0,
                  layout.marks[m].label);
    page += "</g>\r\n";
}

}  // namespace

void appendSeriesChart(std::string& page, const SeriesLayout& layout, const std::vector<ChartSeries>& series) {
    std::string legendPart;
    // Where x lies on the page does not depend on the plot's height.
    const std::vector<std::size_t> rows = markRows(layout, {0.0, kPlotHeight, layout.xTicks, layout.yTicks});
    const double band =
        rows.empty() ? 0.0 : kMarkRow * static_cast<double>(*std::max_element(rows.begin(), rows.end()) + 1);
    const double top = legend(legendPart, layout, series) + 4.0 + band;
    const double height = top + kPlotHeight + svg::kBottom;
    svg::openChart(page, "chart series-chart", height, layout.caption);
    page += legendPart;
    const svg::Frame frame{top, top + kPlotHeight, layout.xTicks, layout.yTicks};
    svg::yGrid(page, frame);
    svg::xGrid(page, frame, true);
    svg::yTitle(page, frame, layout.yLabel);
    svg::frameRect(page, frame);
    if (std::isfinite(layout.target)) svg::targetLine(page, frame, layout.target);
    marks(page, layout, frame, rows, band);
    for (std::size_t s = 0; s < series.size(); ++s) seriesBody(page, frame, series[s], lookOf(s));
    svg::closeChart(page, height, layout.xLabel);
}
