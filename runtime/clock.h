#pragma once
// The local date and time as the report header shows them. A run reads the
// clock once and forms both texts from that one reading, so the date and the
// time always belong together (two readings taken across midnight would pair
// one day's date with the next day's time).
#include <ctime>

#include "textlayer/textops.h"

std::tm localNow();  // one reading of the local clock

Text dateText(const std::tm& when);  // MM-DD-YYYY
Text timeText(const std::tm& when);  // HH:MM:SS
