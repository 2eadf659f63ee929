/*
 * Implements the text operations on plain bytes, with positions from 1 turned into the string's
 * offsets from 0. Arguments are checked or clamped before they reach the string, so that odd
 * starts and counts give an empty, shortened or unchanged text. Upper and lower case share one
 * byte-mapping loop and a pair of tables built on first use.
 */
#include "textlayer/textops.h"

#include <algorithm>

Text trimBlanks(const Text& text) {
    std::size_t first = text.find_first_not_of(' ');
    // Empty or all blanks; past this point a last non-blank byte is sure to exist.
    if (first == Text::npos) return Text();
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

long long textLength(const Text& text) { return static_cast<long long>(text.size()); }

Text substring(const Text& text, long long start, long long count) {
    long long length = textLength(text);
    if (count < 0) count += length;
    // substr throws when its offset lies beyond the end, so start is checked first; a count that
    // is too large needs no check, as substr cuts it at the end.
    if (start < 1 || start > length || count <= 0) return Text();
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

Text rightPart(const Text& text, long long n) {
    long long length = textLength(text);
    if (n <= 0) return Text();
    if (n >= length) return text;
    return text.substr(static_cast<std::size_t>(length - n));
}

// A start below 1 searches from the first byte: the smallest position at or
// after start is then the smallest position of all.
long long findText(long long start, const Text& text, const Text& pattern) {
    start = std::max(start, 1LL);
    if (text.empty() || start > textLength(text)) return 0;
    // An empty pattern matches at once, so in a text that isn't empty the result is start itself.
    std::size_t at = text.find(pattern, static_cast<std::size_t>(start - 1));
    return at == Text::npos ? 0 : static_cast<long long>(at) + 1;
}

bool textEquals(const Text& a, const Text& b) { return a == b; }

namespace {

// The seven accented letters of code page 437 that have a case partner
// (lower, upper); every other byte outside a-z / A-Z maps to itself.
constexpr unsigned char kAccentedPairs[7][2] = {
    {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128}};

struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];
    CaseTables() {
        // Both tables start as the identity, so a byte without a case partner maps to itself; the
        // loops below then change only the paired entries.
        for (int b = 0; b < 256; ++b) upper[b] = lower[b] = static_cast<unsigned char>(b);
        for (int b = 'a'; b <= 'z'; ++b) {
            upper[b] = static_cast<unsigned char>(b - 'a' + 'A');
            lower[b - 'a' + 'A'] = static_cast<unsigned char>(b);
        }
        for (const auto& pair : kAccentedPairs) {
            upper[pair[0]] = pair[1];
            lower[pair[1]] = pair[0];
        }
    }
};

const CaseTables& caseTables() {
    // Built once, at the first call; C++ makes this initialisation safe when several threads
    // arrive together.
    static const CaseTables tables;
    return tables;
}

Text mapBytes(const Text& text, const unsigned char* table) {
    Text result(text);
    // Where char is signed, bytes from 128 up are negative and would index before the table; the
    // cast brings them to 128-255.
    for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return result;
}

}  // namespace

Text upperCase(const Text& text) { return mapBytes(text, caseTables().upper); }
Text lowerCase(const Text& text) { return mapBytes(text, caseTables().lower); }

void overwriteText(Text& variable, long long start, long long count, const Text& replacement) {
    long long length = textLength(variable);
    if (start < 1 || start > length || count <= 0) return;
    // The check above leaves room for at least one byte, so n is 0 only for an empty replacement,
    // and the loop stays inside both texts.
    long long n = std::min({count, textLength(replacement), length - start + 1});
    for (long long i = 0; i < n; ++i)
        variable[static_cast<std::size_t>(start - 1 + i)] = replacement[static_cast<std::size_t>(i)];
}

Text spaces(long long n) { return n > 0 ? Text(static_cast<std::size_t>(n), ' ') : Text(); }
