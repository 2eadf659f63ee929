/*
 * Takes the local time and turns it into zero-padded texts through one shared helper.
 */
#include "runtime/clock.h"

#include <cstdio>

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm when = {};
    localtime_r(&now, &when);
    return when;
}

namespace {

Text threeNumbers(const char* layout, int a, int b, int c) {
    char text[64];
    std::snprintf(text, sizeof text, layout, a, b, c);
    return text;
}

}  // namespace

Text dateText(const std::tm& when) {
    // tm_mon counts from 0 and tm_year from 1900: 2 and 124 print as 03 and 2024.
    return threeNumbers("%02d-%02d-%04d", when.tm_mon + 1, when.tm_mday, when.tm_year + 1900);
}

Text timeText(const std::tm& when) { return threeNumbers("%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec); }
