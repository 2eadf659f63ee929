#pragma once
// Numbers as the summary and the calibration pages write them.
#include <string>

// A chart coordinate: one decimal.
void appendCoordinate(std::string& page, double value);
// A value of a table: `decimals` decimals (exponent form beyond 1e6); "-"
// when it is not a finite number.
std::string tableNumber(double value, int decimals);
