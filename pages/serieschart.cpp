#include "pages/serieschart.h"

#include <algorithm>

#include "pages/htmltext.h"
#include "pages/pagetext.h"

namespace {

constexpr double kWidth = 760.0;
constexpr double kLeft = 72.0, kRight = 16.0;
constexpr double kLegendRow = 18.0;
constexpr double kPlotHeight = 240.0;
constexpr double kBottom = 48.0;  // room for the x ticks and title
constexpr double kInset = 8.0;    // the axes' ends lie this far inside the frame
constexpr std::size_t kLegendBytes = 48;  // of a label the legend shows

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

struct Frame {
    double top, bottom;
    const AxisTicks& x;
    const AxisTicks& y;
    double left() const { return kLeft; }
    double right() const { return kWidth - kRight; }
    double px(double value) const {
        return left() + kInset + (value - x.low) / (x.high - x.low) * (right() - left() - 2.0 * kInset);
    }
    double py(double value) const {
        return bottom - kInset - (value - y.low) / (y.high - y.low) * (bottom - top - 2.0 * kInset);
    }
};

void attribute(std::string& page, const char* name, double value) {
    page += ' ';
    page += name;
    page += "=\"";
    appendCoordinate(page, value);
    page += '"';
}

void line(std::string& page, const char* cssClass, double x1, double y1, double x2, double y2) {
    page += std::string("<line class=\"") + cssClass + "\"";
    attribute(page, "x1", x1);
    attribute(page, "y1", y1);
    attribute(page, "x2", x2);
    attribute(page, "y2", y2);
    page += "/>\r\n";
}

void text(std::string& page, const char* cssClass, double x, double y, const std::string& content) {
    page += std::string("<text class=\"") + cssClass + "\"";
    attribute(page, "x", x);
    attribute(page, "y", y);
    page += ">" + content + "</text>\r\n";
}

void marker(std::string& page, const Look& look, double x, double y) {
    const std::string style = std::string(" style=\"fill:") + look.colour + "\"/>\r\n";
    if (look.marker == Marker::circle) {
        page += "<circle";
        attribute(page, "cx", x);
        attribute(page, "cy", y);
        page += " r=\"3\"" + style;
        return;
    }
    static const char* const kShapes[] = {"", "m-3,-3h6v6h-6z", "m0,-4l4,7h-8z", "m0,-4.5l4.5,4.5l-4.5,4.5l-4.5,-4.5z"};
    page += "<path d=\"M";
    appendCoordinate(page, x);
    page += ',';
    appendCoordinate(page, y);
    page += std::string(kShapes[static_cast<int>(look.marker)]) + "\"" + style;
}

// The series' line, broken where a point is not drawn, then its markers.
void seriesBody(std::string& page, const Frame& frame, const ChartSeries& series, const Look& look) {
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
        if (std::isfinite(p.x) && std::isfinite(p.y)) marker(page, look, frame.px(p.x), frame.py(p.y));
    page += "</g>\r\n";
}

std::string legendLabel(const std::string& label) {
    return htmlText(label.size() > kLegendBytes ? label.substr(0, kLegendBytes) + "..." : label);
}

// The legend's entries, left to right in rows; the height it takes.
double legend(std::string& page, const SeriesLayout& layout, const std::vector<ChartSeries>& series) {
    page += "<g class=\"legend\">\r\n";
    double x = kLeft, y = 14.0;
    const auto place = [&](std::size_t bytes) {
        const double width = 24.0 + 6.5 * static_cast<double>(std::min(bytes, kLegendBytes + 3));
        if (x > kLeft && x + width > kWidth - kRight) {
            x = kLeft;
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
        text(page, "legend-text", at + 14.0, y + 4.0, legendLabel(series[s].label));
        page += "</g>\r\n";
    }
    if (std::isfinite(layout.target)) {
        const double at = place(layout.targetLabel.size() + 4);
        line(page, "legend-target", at, y, at + 24.0, y);
        text(page, "legend-text", at + 30.0, y + 4.0, layout.targetLabel);
    }
    page += "</g>\r\n";
    return y + kLegendRow;
}

void axes(std::string& page, const Frame& frame, const SeriesLayout& layout) {
    for (std::size_t i = 0; i < frame.y.values.size(); ++i) {
        const double y = frame.py(frame.y.values[i]);
        line(page, "grid", frame.left(), y, frame.right(), y);
        text(page, "ytick", frame.left() - 6.0, y, frame.y.labels[i]);
    }
    for (std::size_t i = 0; i < frame.x.values.size(); ++i) {
        const double x = frame.px(frame.x.values[i]);
        line(page, "grid", x, frame.top, x, frame.bottom);
        text(page, "xtick", x, frame.bottom + 16.0, frame.x.labels[i]);
    }
    page += "<text class=\"axis-title\" transform=\"translate(16,";
    appendCoordinate(page, (frame.top + frame.bottom) / 2.0);
    page += ") rotate(-90)\">" + layout.yLabel + "</text>\r\n";
    page += "<rect class=\"frame\"";
    attribute(page, "x", frame.left());
    attribute(page, "y", frame.top);
    attribute(page, "width", frame.right() - frame.left());
    attribute(page, "height", frame.bottom - frame.top);
    page += "/>\r\n";
}

}  // namespace

void appendSeriesChart(std::string& page, const SeriesLayout& layout, const std::vector<ChartSeries>& series) {
    std::string legendPart;
    const double top = legend(legendPart, layout, series) + 4.0;
    const double height = top + kPlotHeight + kBottom;
    page += "<svg class=\"chart series-chart\" xmlns=\"http://www.w3.org/2000/svg\"";
    attribute(page, "width", kWidth);
    attribute(page, "height", height);
    page += " viewBox=\"0 0 ";
    appendCoordinate(page, kWidth);
    page += ' ';
    appendCoordinate(page, height);
    page += "\" role=\"img\" aria-label=\"" + layout.caption + "\">\r\n" + legendPart;
    const Frame frame{top, top + kPlotHeight, layout.xTicks, layout.yTicks};
    axes(page, frame, layout);
    if (std::isfinite(layout.target))
        line(page, "target", frame.left(), frame.py(layout.target), frame.right(), frame.py(layout.target));
    for (std::size_t s = 0; s < series.size(); ++s) seriesBody(page, frame, series[s], lookOf(s));
    text(page, "axis-title x-title", (kLeft + kWidth - kRight) / 2.0, height - 10.0, layout.xLabel);
    page += "</svg>\r\n";
}
