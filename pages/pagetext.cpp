/*
 * Formats doubles with snprintf for charts and tables.
 */
#include "pages/pagetext.h"

#include <cmath>
#include <cstdio>

void appendCoordinate(std::string& page, double value) {
    char text[32];
    // Adding 0.0 turns -0.0 into 0.0, dropping its sign.
    const int length = std::snprintf(text, sizeof text, "%.1f", value + 0.0);
    page.append(text, static_cast<std::size_t>(length));
}

std::string tableNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    // The size is tested before rounding: 999999.96 with one decimal gives 1000000.0.
    std::snprintf(text, sizeof text, std::fabs(value) < 1e6 ? "%.*f" : "%.*e", decimals, value + 0.0);
    return text;
}
