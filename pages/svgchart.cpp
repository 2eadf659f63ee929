#include "pages/svgchart.h"

#include <algorithm>
#include <cstdio>

#include "pages/pagetext.h"

namespace {

constexpr double kWidth = 760.0;
constexpr double kLeft = 72.0, kRight = 16.0;
constexpr double kLegend = 30.0;       // room above the first panel
constexpr double kPanelHeight = 200.0;
constexpr double kPanelGap = 26.0;
constexpr double kBottom = 48.0;       // room for the x ticks and title
constexpr double kInset = 8.0;         // the axes' ends lie this far inside the frame

// Maps values to page coordinates inside one panel; the axes' ends lie a
// little inside the frame, so that no point sits on it.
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
    // Where a value stands against the value axis: 1 above its high end, -1
    // below its low end, 0 on it.
    int side(double value) const { return value > y.high ? 1 : value < y.low ? -1 : 0; }
    // The height a value is drawn at: on the axis, or at the frame's edge.
    double drawnY(double value) const {
        const int beyond = side(value);
        return beyond > 0 ? top : beyond < 0 ? bottom : py(value);
    }
};

// A marker drawn beyond the value axis, for its outward mark.
struct Beyond {
    double x;
    int side;
};

void append(std::string& page, std::initializer_list<const char*> pieces) {
    for (const char* piece : pieces) page += piece;
}

// "name="value"" with a coordinate value.
void attribute(std::string& page, const char* name, double value) {
    page += ' ';
    page += name;
    page += "=\"";
    appendCoordinate(page, value);
    page += '"';
}

void line(std::string& page, const char* cssClass, double x1, double y1, double x2, double y2) {
    append(page, {"<line class=\"", cssClass, "\""});
    attribute(page, "x1", x1);
    attribute(page, "y1", y1);
    attribute(page, "x2", x2);
    attribute(page, "y2", y2);
    page += "/>\r\n";
}

void text(std::string& page, const char* cssClass, double x, double y, const std::string& content) {
    append(page, {"<text class=\"", cssClass, "\""});
    attribute(page, "x", x);
    attribute(page, "y", y);
    append(page, {">", content.c_str(), "</text>\r\n"});
}

// Ends an element whose start tag is open: empty, or holding its title.
void endElement(std::string& page, const char* name, const std::string& title) {
    if (title.empty()) {
        page += "/>\r\n";
        return;
    }
    append(page, {"><title>", title.c_str(), "</title></", name, ">\r\n"});
}

void circle(std::string& page, double x, double y, const std::string& title = {}) {
    page += "<circle";
    attribute(page, "cx", x);
    attribute(page, "cy", y);
    page += " r=\"2.5\"";
    endElement(page, "circle", title);
}

// A path that starts at (x, y) moved by (dx, dy) and goes on as `rest`.
void marker(std::string& page, double x, double y, double dx, double dy, const char* rest,
            const std::string& title = {}) {
    page += "<path d=\"M";
    appendCoordinate(page, x + dx);
    page += ',';
    appendCoordinate(page, y + dy);
    append(page, {rest, "\""});
    endElement(page, "path", title);
}

void triangle(std::string& page, double x, double y, const std::string& title = {}) {
    marker(page, x, y, 0.0, -4.5, "l4,7h-8z", title);
}
void diamond(std::string& page, double x, double y, const std::string& title = {}) {
    marker(page, x, y, 0.0, -5.0, "l5,5l-5,5l-5,-5z", title);
}

// An arrow just outside the frame's edge, pointing away from the axis.
void outwardMark(std::string& page, const Frame& frame, const Beyond& beyond) {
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
void diagonal(std::string& page, const Frame& frame) {
    const double low = std::max(frame.x.low, frame.y.low);
    const double high = std::min(frame.x.high, frame.y.high);
    if (low < high) line(page, "target", frame.px(low), frame.py(low), frame.px(high), frame.py(high));
}

// The legend; its line is the target BETA, or the diagonal of equal values.
void legend(std::string& page, bool target, bool equal) {
    page += "<g class=\"legend\">\r\n";
    circle(page, kLeft + 6.0, 14.0);
    text(page, "legend-text", kLeft + 14.0, 18.0, "set");
    page += "<g class=\"message\">";
    triangle(page, kLeft + 56.0, 14.0);
    page += "</g>";
    text(page, "legend-text", kLeft + 64.0, 18.0, "set with a message");
    page += "<g class=\"exact\">";
    diamond(page, kLeft + 210.0, 14.0);
    page += "</g>";
    text(page, "legend-text", kLeft + 220.0, 18.0, "exact FORM value where it differs");
    if (target || equal) {
        line(page, "legend-target", kLeft + 470.0, 14.0, kLeft + 500.0, 14.0);
        text(page, "legend-text", kLeft + 506.0, 18.0, target ? "target BETA" : "equal values");
    }
    page += "</g>\r\n";
}

void yAxis(std::string& page, const Frame& frame, const ChartPanel& panel) {
    for (std::size_t i = 0; i < panel.yTicks.values.size(); ++i) {
        const double y = frame.py(panel.yTicks.values[i]);
        line(page, "grid", frame.left(), y, frame.right(), y);
        text(page, "ytick", frame.left() - 6.0, y, panel.yTicks.labels[i]);
    }
    page += "<text class=\"axis-title\" transform=\"translate(16,";
    appendCoordinate(page, (frame.top + frame.bottom) / 2.0);
    append(page, {") rotate(-90)\">", panel.yLabel.c_str(), "</text>\r\n"});
}

void xGrid(std::string& page, const Frame& frame, bool labelled) {
    for (std::size_t i = 0; i < frame.x.values.size(); ++i) {
        const double x = frame.px(frame.x.values[i]);
        line(page, "grid", x, frame.top, x, frame.bottom);
        if (labelled) text(page, "xtick", x, frame.bottom + 16.0, frame.x.labels[i]);
    }
}

// The value a panel draws of a point, NaN when it has none.
double panelValue(const ChartPanel& panel, const ChartPoint& point) {
    return std::isfinite(point.x) ? (panel.secondValue ? point.second : point.y) : NAN;
}

// Draws a marker at its value, or at the frame's edge with its value in its
// title where the value lies beyond the axis.
template <typename Draw>
void place(std::string& page, const Frame& frame, double x, double value, const char* what, const std::string& label,
           std::vector<Beyond>& beyond, Draw draw) {
    const int side = frame.side(value);
    draw(page, x, frame.drawnY(value), side != 0 ? beyondTitle(what, label, value) : std::string());
    if (side != 0) beyond.push_back({x, side});
}

std::size_t points(std::string& page, const Frame& frame, const ChartPanel& panel,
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

std::size_t panelBody(std::string& page, const Frame& frame, const ChartPanel& panel, bool last,
                      const std::vector<ChartPoint>& all) {
    append(page, {"<g class=\"panel ", panel.name.c_str(), "\">\r\n"});
    xGrid(page, frame, last);
    yAxis(page, frame, panel);
    page += "<rect class=\"frame\"";
    attribute(page, "x", frame.left());
    attribute(page, "y", frame.top);
    attribute(page, "width", frame.right() - frame.left());
    attribute(page, "height", frame.bottom - frame.top);
    page += "/>\r\n";
    if (std::isfinite(panel.target)) line(page, "target", frame.left(), frame.py(panel.target), frame.right(), frame.py(panel.target));
    if (panel.diagonal) diagonal(page, frame);
    const std::size_t beyond = points(page, frame, panel, all);
    page += "</g>\r\n";
    return beyond;
}

}  // namespace

std::size_t appendChart(std::string& page, const ChartLayout& layout, const std::vector<ChartPoint>& all) {
    const double panels = static_cast<double>(layout.panels.size());
    const double height = kLegend + panels * kPanelHeight + (panels - 1.0) * kPanelGap + kBottom;
    page += "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\"";
    attribute(page, "width", kWidth);
    attribute(page, "height", height);
    page += " viewBox=\"0 0 ";
    appendCoordinate(page, kWidth);
    page += ' ';
    appendCoordinate(page, height);
    append(page, {"\" role=\"img\" aria-label=\"", layout.caption.c_str(), "\">\r\n"});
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
        const Frame frame{top, top + kPanelHeight, layout.xTicks, layout.panels[i].yTicks};
        beyond += panelBody(page, frame, layout.panels[i], i + 1 == layout.panels.size(), all);
        top += kPanelHeight + kPanelGap;
    }
    text(page, "axis-title x-title", (kLeft + kWidth - kRight) / 2.0, height - 10.0, layout.xLabel);
    page += "</svg>\r\n";
    return beyond;
}
