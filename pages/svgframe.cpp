/*
 * Builds a chart as SVG text appended to one page string. openChart leaves the svg element open,
 * the other writers add elements inside it, and closeChart ends it, so calls must come in that
 * order; what is written later is painted on top. Grid and target lines take their positions from
 * the Frame's px and py.
 */
#include "pages/svgframe.h"

#include "pages/pagetext.h"

namespace svg {

namespace {

// "<name class="cssClass"", the start tag left open for its attributes.
void startTag(std::string& page, const char* name, const char* cssClass) {
    page += '<';
    page += name;
    page += " class=\"";
    page += cssClass;
    page += '"';
}

}  // namespace

// The leading space lets calls follow an open start tag, or one another, directly.
void attribute(std::string& page, const char* name, double value) {
    page += ' ';
    page += name;
    page += "=\"";
    appendCoordinate(page, value);
    page += '"';
}

void line(std::string& page, const char* cssClass, double x1, double y1, double x2, double y2) {
    startTag(page, "line", cssClass);
    attribute(page, "x1", x1);
    attribute(page, "y1", y1);
    attribute(page, "x2", x2);
    attribute(page, "y2", y2);
    page += "/>\r\n";
}

// The content is appended as it stands, so it must already be HTML text with its markup characters
// escaped.
void text(std::string& page, const char* cssClass, double x, double y, const std::string& content) {
    startTag(page, "text", cssClass);
    attribute(page, "x", x);
    attribute(page, "y", y);
    page += '>';
    page += content;
    page += "</text>\r\n";
}

// The name must match the start tag the caller left open, as a title makes it the end tag's name
// too.
void endElement(std::string& page, const char* name, const std::string& title) {
    if (title.empty()) {
        page += "/>\r\n";
        return;
    }
    page += "><title>";
    page += title;
    page += "</title></";
    page += name;
    page += ">\r\n";
}

void openChart(std::string& page, const char* cssClass, double height, const std::string& caption) {
    startTag(page, "svg", cssClass);
    page += " xmlns=\"http://www.w3.org/2000/svg\"";
    attribute(page, "width", kWidth);
    attribute(page, "height", height);
    // The viewBox repeats the width and height, so one chart unit is one CSS pixel at the natural
    // size.
    page += " viewBox=\"0 0 ";
    appendCoordinate(page, kWidth);
    page += ' ';
    appendCoordinate(page, height);
    page += "\" role=\"img\" aria-label=\"";
    page += caption;
    page += "\">\r\n";
}

void closeChart(std::string& page, double height, const std::string& xLabel) {
    // Centred on the plot, not on the page: (72 + 760 - 16) / 2 = 408.
    text(page, "axis-title x-title", (kLeft + kWidth - kRight) / 2.0, height - 10.0, xLabel);
    page += "</svg>\r\n";
}

void yGrid(std::string& page, const Frame& frame) {
    for (std::size_t i = 0; i < frame.y.values.size(); ++i) {
        const double y = frame.py(frame.y.values[i]);
        line(page, "grid", frame.left(), y, frame.right(), y);
        // Labels are matched to values by index, so each value needs its label.
        text(page, "ytick", frame.left() - 6.0, y, frame.y.labels[i]);
    }
}

void xGrid(std::string& page, const Frame& frame, bool labelled) {
    for (std::size_t i = 0; i < frame.x.values.size(); ++i) {
        const double x = frame.px(frame.x.values[i]);
        line(page, "grid", x, frame.top, x, frame.bottom);
        if (labelled) text(page, "xtick", x, frame.bottom + 16.0, frame.x.labels[i]);
    }
}

void yTitle(std::string& page, const Frame& frame, const std::string& label) {
    // The text starts at the origin and turns about it; translate then moves that point to
    // mid-height, 130 for a frame from 30 to 230.
    page += "<text class=\"axis-title\" transform=\"translate(16,";
    appendCoordinate(page, (frame.top + frame.bottom) / 2.0);
    page += ") rotate(-90)\">";
    page += label;
    page += "</text>\r\n";
}

void frameRect(std::string& page, const Frame& frame) {
    page += "<rect class=\"frame\"";
    attribute(page, "x", frame.left());
    attribute(page, "y", frame.top);
    attribute(page, "width", frame.right() - frame.left());
    attribute(page, "height", frame.bottom - frame.top);
    page += "/>\r\n";
}

void targetLine(std::string& page, const Frame& frame, double value) {
    // py does not clamp, so the line stays inside the frame only for a value on the y axis.
    line(page, "target", frame.left(), frame.py(value), frame.right(), frame.py(value));
}

}  // namespace svg
