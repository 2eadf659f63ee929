/*
 * Splits a message line by peeling the known endings off its back, the last written first, which
 * is why the collected messages are reversed before they are returned.
 */
#include "engine/solvermessages.h"

#include <algorithm>
#include <cstring>

const char* const kBetaMessage = "Solution for BETA is nonconvergent";
const char* const kSearchMessage = "Solution for Xn(1) is nonconvergent";

std::vector<Text> solverMessages(const Text& line) {
    std::vector<Text> messages;
    Text rest = line;
    // The fixed messages come last; what stands before them is the
    // checking-point message.
    for (const char* last : {kSearchMessage, kBetaMessage}) {
        const std::size_t length = std::strlen(last);
        // The size test must come first: for a line shorter than the message, the unsigned
        // difference would wrap round to a huge position.
        if (rest.size() < length || rest.compare(rest.size() - length, length, last) != 0) continue;
        messages.push_back(last);
        rest.resize(rest.size() - length);
    }
    if (!rest.empty()) messages.push_back(rest);
    std::reverse(messages.begin(), messages.end());
    return messages;
}
