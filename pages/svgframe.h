#pragma once
// What the pages' SVG charts share: the plot frame that maps values to page
// coordinates, and writers of the elements every chart draws (coordinate
// attributes, lines, texts, the grid, the frame, the chart's start and end).
#include <string>

#include "pages/axisticks.h"

namespace svg {

constexpr double kWidth = 760.0;
constexpr double kLeft = 72.0, kRight = 16.0;
constexpr double kBottom = 48.0;  // room for the x ticks and title
constexpr double kInset = 8.0;    // the axes' ends lie this far inside the frame

// Maps values to page coordinates inside one plot; the axes' ends lie a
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
};

// ` name="value"` with a coordinate value.
void attribute(std::string& page, const char* name, double value);
void line(std::string& page, const char* cssClass, double x1, double y1, double x2, double y2);
void text(std::string& page, const char* cssClass, double x, double y, const std::string& content);
// Ends an element whose start tag is open: empty, or holding its title
// (HTML text, which a browser shows as the element's tooltip).
void endElement(std::string& page, const char* name, const std::string& title);

// The chart's start tag, kWidth wide and `height` high, its caption the
// label a reader of the page is told.
void openChart(std::string& page, const char* cssClass, double height, const std::string& caption);
// The x axis' title under the plot, then the chart's end tag.
void closeChart(std::string& page, double height, const std::string& xLabel);

// A grid line at each y tick with its label left of the frame.
void yGrid(std::string& page, const Frame& frame);
// A grid line at each x tick, with its label under the frame where labelled.
void xGrid(std::string& page, const Frame& frame, bool labelled);
// The y axis' title, turned, left of the frame.
void yTitle(std::string& page, const Frame& frame, const std::string& label);
void frameRect(std::string& page, const Frame& frame);
// The target's line across the frame at `value`.
void targetLine(std::string& page, const Frame& frame, double value);

}  // namespace svg
