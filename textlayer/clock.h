#pragma once
// The local date and time as the report header shows them.
#include <ctime>

#include "textops.h"

Text dateText();  // MM-DD-YYYY, local time
Text timeText();  // HH:MM:SS, local time

// The same layouts for a given broken-down time.
Text dateTextOf(const std::tm& when);
Text timeTextOf(const std::tm& when);
