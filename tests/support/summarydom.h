#pragma once
// Reading the summary page's charts back from the page text or from the DOM
// that a browser serialises: a case's section, and in it a panel's ticks,
// target line and points, with the values that the points' heights stand for
// on the panel's own axis.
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

inline std::string caseSectionOf(const std::string& page, int number) {
    return regionOf(page, "<section class=\"case\" id=\"case-" + std::to_string(number) + "\"", "</section>");
}

struct PanelView {
    std::vector<double> tickValues, tickYs;
    double targetY = NAN;
    std::vector<double> sets, messages, exacts;  // the values the markers' heights stand for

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
    for (const std::string& circle : tagsOf(regionOf(panel, "<g class=\"sets\"", "</g>"), "<circle"))
        view.sets.push_back(view.valueAt(numberAttribute(circle, "cy")));
    // A marker path starts at its top point: "M x,y" with y 4.5 (triangle)
    // or 5 (diamond) above the value.
    auto tops = [&](const std::string& group, double offset, std::vector<double>& values) {
        for (const std::string& path : tagsOf(regionOf(panel, "<g class=\"" + group + "\"", "</g>"), "<path")) {
            const std::size_t comma = path.find(',', path.find("d=\"M"));
            values.push_back(view.valueAt(std::strtod(path.c_str() + comma + 1, nullptr) + offset));
        }
    };
    tops("message", 4.5, view.messages);
    tops("exact", 5.0, view.exacts);
    return view;
}
