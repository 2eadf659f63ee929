#pragma once
// A chart as inline SVG of one or more series against one x axis: each
// series its own colour and marker with a line through its points in the
// order given (a marker may hold a title), an optional dashed target line,
// labelled marks at values of x (a dotted line across the plot, its label
// in a band above it), and a legend of the series (and the target) only,
// each entry labelled with the series' text.
#include <cmath>
#include <string>
#include <vector>

#include "pages/axisticks.h"

struct SeriesPoint {
    double x = 0.0;
    double y = 0.0;  // a point whose x or y is not finite is not drawn and breaks the line
    std::string title;  // HTML text: the marker's title where not empty
};

// A labelled mark at a value of x.
struct ChartMark {
    double x = 0.0;
    std::string label;  // HTML text
};

struct ChartSeries {
    std::string label;  // bytes as given (a case's title, say): the legend shows them as text
    std::vector<SeriesPoint> points;
};

struct SeriesLayout {
    std::string caption;  // what the chart shows, plain text of our own
    std::string xLabel, yLabel;
    AxisTicks xTicks, yTicks;  // covering every finite point
    double target = NAN;       // a dashed horizontal line where finite
    std::string targetLabel;
    std::vector<ChartMark> marks;  // in order of x
};

// The number of distinct looks (colour and marker) before they repeat.
constexpr std::size_t kSeriesLooks = 28;

void appendSeriesChart(std::string& page, const SeriesLayout& layout, const std::vector<ChartSeries>& series);
