#include "pages/svgchart.h"

#include <algorithm>
#include <cstdio>

#include "pages/pagetext.h"
#include "pages/svgframe.h"

namespace {

constexpr double kLegend = 30.0;  // room above the first panel
constexpr double kPanelHeight = 200.0;
constexpr double kPanelGap = 26.0;

// Where a value stands against the value axis: 1 above its high end, -1
// below its low end, 0 on it.
int sideOf(const svg::Frame& frame, double value) { return value > frame.y.high ? 1 : value < frame.y.low ? -1 : 0; }

// The height a value is drawn at: on the axis, or at the frame's edge.
double drawnY(const svg::Frame& frame, double value) {
    const int beyond = sideOf(frame, value);
    return beyond > 0 ? frame.top : beyond < 0 ? frame.bottom : frame.py(value);
}

// A marker drawn beyond the value axis, for its outward mark.
struct Beyond {
    double x;
    int side;
};

void append(std::string& page, std::initializer_list<const char*> pieces) {
    for (const char* piece : pieces) page += piece;
}

void circle(std::string& page, double x, double y, const std::string& title = {}) {
    page += "<circle";
    svg::attribute(page, "cx", x);
    svg::attribute(page, "cy", y);
    page += " r=\"2.5\"";
    svg::endElement(page, "circle", title);
}

// A path that starts at (x, y) moved by (dx, dy) and goes on as `rest`.
void marker(std::string& page, double x, double y, double dx, double dy, const char* rest,
            const std::string& title = {}) {
    page += "<path d=\"M";
    appendCoordinate(page, x + dx);
    page += ',';
    appendCoordinate(page, y + dy);
    append(page, {rest, "\""});
    svg::endElement(page, "path", title);
}

void triangle(std::string& page, double x, double y, const std::string& title = {}) {
    marker(page, x, y, 0.0, -4.5, "l4,7h-8z", title);
}
void diamond(std::string& page, double x, double y, const std::string& title = {}) {
    marker(page, x, y, 0.0, -5.0, "l5,5l-5,5l-5,-5z", title);
}

// An arrow just outside the frame's edge, pointing away from the axis.
void outwardMark(std::string& page, const svg::Frame& frame, const Beyond& beyond) {
    if (beyond.side > 0) marker(page, beyond.x, frame.top, 0.0, -9.0, "l3.5,6h-7z");
    else marker(page, beyond.x, frame.bottom, 0.0, 9.0, "l3.5,-6h-7z");
}

// The title of a marker drawn beyond the axis: what it shows and its value.
std::string beyondTitle(const char* what, const std::string& label, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.6g", value);
    return what + label + " " + number + ", beyond the axis";
}

// The diagonal y = x over the values both axes span.
void diagonal(std::string& page, const svg::Frame& frame) {
    const double low = std::max(frame.x.low, frame.y.low);
    const double high = std::min(frame.x.high, frame.y.high);
    if (low < high) svg::line(page, "target", frame.px(low), frame.py(low), frame.px(high), frame.py(high));
}

// The legend; its line is the target BETA, or the diagonal of equal values.
void legend(std::string& page, bool target, bool equal) {
    page += "<g class=\"legend\">\r\n";
    circle(page, svg::kLeft + 6.0, 14.0);
    svg::text(page, "legend-text", svg::kLeft + 14.0, 18.0, "set");
    page += "<g class=\"message\">";
    triangle(page, svg::kLeft + 56.0, 14.0);
    page += "</g>";
    svg::text(page, "legend-text", svg::kLeft + 64.0, 18.0, "set with a message");
    page += "<g class=\"exact\">";
    diamond(page, svg::kLeft + 210.0, 14.0);
    page += "</g>";
    svg::text(page, "legend-text", svg::kLeft + 220.0, 18.0, "exact FORM value where it differs");
    if (target || equal) {
        svg::line(page, "legend-target", svg::kLeft + 470.0, 14.0, svg::kLeft + 500.0, 14.0);
        svg::text(page, "legend-text", svg::kLeft + 506.0, 18.0, target ? "target BETA" : "equal values");
    }
    page += "</g>\r\n";
}

// The value a panel draws of a point, NaN when it has none.
double panelValue(const ChartPanel& panel, const ChartPoint& point) {
    return std::isfinite(point.x) ? (panel.secondValue ? point.second : point.y) : NAN;
}

// Draws a marker at its value, or at the frame's edge with its value in its
// title where the value lies beyond the axis.
template <typename Draw>
void place(std::string& page, const svg::Frame& frame, double x, double value, const char* what,
           const std::string& label, std::vector<Beyond>& beyond, Draw draw) {
    const int side = sideOf(frame, value);
    draw(page, x, drawnY(frame, value), side != 0 ? beyondTitle(what, label, value) : std::string());
    if (side != 0) beyond.push_back({x, side});
}

std::size_t points(std::string& page, const svg::Frame& frame, const ChartPanel& panel,
                   const std::vector<ChartPoint>& all) {
    std::vector<Beyond> beyond;
    page += "<g class=\"sets\">\r\n";
    for (const ChartPoint& point : all) {
        const double value = panelValue(panel, point);
        if (!point.message && std::isfinite(value))
            place(page, frame, frame.px(point.x), value, "", panel.yLabel, beyond, circle);
    }
    page += "</g>\r\n<g class=\"message\">\r\n";
    for (const ChartPoint& point : all) {
        const double value = panelValue(panel, point);
        if (point.message && std::isfinite(value))
            place(page, frame, frame.px(point.x), value, "set with a message: ", panel.yLabel, beyond,
                  triangle);
    }
    page += "</g>\r\n<g class=\"exact\">\r\n";
    if (!panel.secondValue)
        for (const ChartPoint& point : all)
            if (point.differs && std::isfinite(point.x) && std::isfinite(point.exact))
                place(page, frame, frame.px(point.x), point.exact, "exact ", panel.yLabel, beyond, diamond);
    page += "</g>\r\n<g class=\"beyond\">\r\n";
    for (const Beyond& mark : beyond) outwardMark(page, frame, mark);
    page += "</g>\r\n";
    return beyond.size();
}

std::size_t panelBody(std::string& page, const svg::Frame& frame, const ChartPanel& panel, bool last,
                      const std::vector<ChartPoint>& all) {
    append(page, {"<g class=\"panel ", panel.name.c_str(), "\">\r\n"});
    svg::xGrid(page, frame, last);
    svg::yGrid(page, frame);
    svg::yTitle(page, frame, panel.yLabel);
    svg::frameRect(page, frame);
    if (std::isfinite(panel.target)) svg::targetLine(page, frame, panel.target);
    if (panel.diagonal) diagonal(page, frame);
    const std::size_t beyond = points(page, frame, panel, all);
    page += "</g>\r\n";
    return beyond;
}

}  // namespace

std::size_t appendChart(std::string& page, const ChartLayout& layout, const std::vector<ChartPoint>& all) {
    const double panels = static_cast<double>(layout.panels.size());
    const double height = kLegend + panels * kPanelHeight + (panels - 1.0) * kPanelGap + svg::kBottom;
    svg::openChart(page, "chart", height, layout.caption);
    bool target = false;
    bool equal = false;
    for (const ChartPanel& panel : layout.panels) {
        target = target || std::isfinite(panel.target);
        equal = equal || panel.diagonal;
    }
    legend(page, target, equal);
    double top = kLegend;
    std::size_t beyond = 0;
    for (std::size_t i = 0; i < layout.panels.size(); ++i) {
        const svg::Frame frame{top, top + kPanelHeight, layout.xTicks, layout.panels[i].yTicks};
        beyond += panelBody(page, frame, layout.panels[i], i + 1 == layout.panels.size(), all);
        top += kPanelHeight + kPanelGap;
    }
    svg::closeChart(page, height, layout.xLabel);
    return beyond;
}
