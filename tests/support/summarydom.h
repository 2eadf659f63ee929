#pragma once
// Reading the summary page's charts back from the page text or from the DOM
// that a browser serialises: a case's section, and in it a panel's ticks,
// target line and points, with the values that the points' heights stand for
// on the panel's own axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// The text from `start` up to `end` (or to the text's end), "" without `start`.
inline std::string regionOf(const std::string& text, const std::string& start, const std::string& end,
                            std::size_t from = 0) {
    const std::size_t at = text.find(start, from);
    if (at == std::string::npos) return "";
    const std::size_t stop = text.find(end, at + start.size());
    return text.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
}

inline std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// Every start tag beginning with `open` (such as "<circle"), whole.
inline std::vector<std::string> tagsOf(const std::string& text, const std::string& open) {
    std::vector<std::string> tags;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
        tags.push_back(text.substr(at, text.find('>', at) - at + 1));
    return tags;
}

inline double numberAttribute(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? NAN : std::strtod(tag.c_str() + at + name.size() + 3, nullptr);
}

// A marker of a chart: its start tag, and the text of the title it holds
// ("" for an empty element).
struct Marker {
    std::string tag, title;
};

inline std::vector<Marker> markersOf(const std::string& text, const std::string& open) {
    std::vector<Marker> markers;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t close = text.find('>', at);
        Marker marker{text.substr(at, close - at + 1), ""};
        if (text.compare(close + 1, 7, "<title>") == 0)
            marker.title = text.substr(close + 8, text.find("</title>", close) - close - 8);
        markers.push_back(marker);
    }
    return markers;
}

// The value a title gives: "... LABEL value, beyond the axis".
inline double titleValue(const std::string& title) {
    const std::size_t end = title.find(", beyond the axis");
    if (end == std::string::npos) return NAN;
    return std::strtod(title.c_str() + title.rfind(' ', end) + 1, nullptr);
}

inline std::string caseSectionOf(const std::string& page, int number) {
    return regionOf(page, "<section class=\"case\" id=\"case-" + std::to_string(number) + "\"", "</section>");
}

struct PanelView {
    std::vector<double> tickValues, tickYs;
    double targetY = NAN;
    // The values the markers' heights stand for, or their titles give where
    // they lie beyond the axis.
    std::vector<double> sets, messages, exacts;
    std::vector<double> beyondYs;  // the heights of the markers drawn beyond the axis
    std::size_t outwardMarks = 0;
    double frameTop = NAN, frameBottom = NAN;

    // The height of a value on the axis, from the first and last tick.
    double yOf(double value) const {
        return tickYs.front() + (value - tickValues.front()) / (tickValues.back() - tickValues.front()) *
                                    (tickYs.back() - tickYs.front());
    }
    double valueAt(double y) const {
        return tickValues.front() + (y - tickYs.front()) / (tickYs.back() - tickYs.front()) *
                                        (tickValues.back() - tickValues.front());
    }
};

// The panel of the given class ("beta", "xn1", "phic") in a section.
inline PanelView panelOf(const std::string& section, const std::string& name) {
    std::string panel = regionOf(section, "<g class=\"panel " + name + "\"", "</svg>");
    panel = panel.substr(0, panel.find("<g class=\"panel", 1));
    PanelView view;
    for (std::size_t at = panel.find("<text class=\"ytick\""); at != std::string::npos;
         at = panel.find("<text class=\"ytick\"", at + 1)) {
        const std::size_t close = panel.find('>', at);
        view.tickYs.push_back(numberAttribute(panel.substr(at, close - at), "y"));
        view.tickValues.push_back(std::strtod(panel.c_str() + close + 1, nullptr));
    }
    if (view.tickYs.size() < 2) return view;
    for (const std::string& line : tagsOf(panel, "<line class=\"target\"")) view.targetY = numberAttribute(line, "y1");
    for (const std::string& frame : tagsOf(panel, "<rect class=\"frame\"")) {
        view.frameTop = numberAttribute(frame, "y");
        view.frameBottom = view.frameTop + numberAttribute(frame, "height");
    }
    auto add = [&](const Marker& marker, double y, std::vector<double>& values) {
        if (marker.title.empty()) {
            values.push_back(view.valueAt(y));
            return;
        }
        values.push_back(titleValue(marker.title));
        view.beyondYs.push_back(y);
    };
    for (const Marker& circle : markersOf(regionOf(panel, "<g class=\"sets\"", "</g>"), "<circle"))
        add(circle, numberAttribute(circle.tag, "cy"), view.sets);
    // A marker path starts at its top point: "M x,y" with y 4.5 (triangle)
    // or 5 (diamond) above the value.
    auto tops = [&](const std::string& group, double offset, std::vector<double>& values) {
        for (const Marker& path : markersOf(regionOf(panel, "<g class=\"" + group + "\"", "</g>"), "<path")) {
            const std::size_t comma = path.tag.find(',', path.tag.find("d=\"M"));
            add(path, std::strtod(path.tag.c_str() + comma + 1, nullptr) + offset, values);
        }
    };
    tops("message", 4.5, view.messages);
    tops("exact", 5.0, view.exacts);
    view.outwardMarks = tagsOf(regionOf(panel, "<g class=\"beyond\"", "</g>"), "<path").size();
    return view;
}

// The values drawn on a panel are the expected ones, in any order, each to a
// tenth of the panel's pixel.
inline void expectDrawnValues(std::vector<double> drawn, std::vector<double> expected, const PanelView& panel) {
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(drawn.size(), expected.size());
    const double pixel = std::fabs(panel.valueAt(1.0) - panel.valueAt(0.0));
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], expected[i], 0.1 * pixel) << i;
}
