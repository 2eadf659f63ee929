#pragma once
// The messages a solve leaves in solverMessage. The report's message line
// writes them one after another, with nothing between: the checking-point
// message of the last cycle, the BETA message, the DESIGN search's message,
// each at most once and in this order.
#include <vector>

#include "textlayer/textops.h"

extern const char* const kBetaMessage;
extern const char* const kSearchMessage;

// The messages of a message line, in order; none for an empty line.
std::vector<Text> solverMessages(const Text& line);
