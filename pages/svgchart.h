#pragma once
// A chart as inline SVG: one or more panels stacked on one x axis, each with
// its y axis, grid, an optional target line and the points: ordinary sets as
// circles, sets with a message as triangles of another colour, and where a
// set differs from its exact value, a hollow diamond at the exact value; a
// panel may draw the diagonal y = x in the target line's style.
#include <cmath>
#include <string>
#include <vector>

#include "pages/axisticks.h"
#include "pages/thinnedpoints.h"

struct ChartPanel {
    std::string name;    // the panel's class, e.g. "beta"
    std::string yLabel;  // the axis title, plain text of our own
    AxisTicks yTicks;
    double target = NAN;       // a horizontal line where finite
    bool secondValue = false;  // draws ChartPoint::second, without exact markers
    bool diagonal = false;     // a line y = x where the axes share values (one index against another)
};

struct ChartLayout {
    std::string caption;  // what the chart shows, for the legend's reader
    std::string xLabel;
    AxisTicks xTicks;
    std::vector<ChartPanel> panels;
};

// A marker whose value lies beyond its panel's axis is drawn at the frame's
// edge, with an arrow outside the frame pointing away and its value in its
// title; the number of such markers is returned.
std::size_t appendChart(std::string& page, const ChartLayout& layout, const std::vector<ChartPoint>& points);
