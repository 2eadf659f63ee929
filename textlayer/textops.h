#pragma once
// Byte strings and the small set of text operations every program uses.
// Positions count from 1; nothing is locale-dependent.
#include <memory>
#include <string>

using Text = std::string;
// A text held once and read in several places, never changed once made: a
// long line is so in memory only once, whoever reads it.
using SharedText = std::shared_ptr<const Text>;

Text trimBlanks(const Text& text);            // drops leading and trailing bytes 32 only
long long textLength(const Text& text);
Text substring(const Text& text, long long start, long long count);  // count < 0: length + count
Text rightPart(const Text& text, long long n);
long long findText(long long start, const Text& text, const Text& pattern);  // 0 when absent
bool textEquals(const Text& a, const Text& b);
Text upperCase(const Text& text);             // fixed table: a-z and seven code-page 437 pairs
Text lowerCase(const Text& text);
void overwriteText(Text& variable, long long start, long long count, const Text& replacement);
Text spaces(long long n);
