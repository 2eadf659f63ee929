#pragma once
// Conversions between number texts and extended values.
#include "textlayer/extended.h"
#include "textlayer/textops.h"

extended parseNumber(const Text& text);   // the number at the very start of the text, else 0
extended parseNumber(const char* begin, const char* end);  // the same for the bytes begin .. end
// The same reading by its general rules alone, without the quick way that
// parseNumber takes for short plain decimals; it gives the same value for
// every text, which the tests hold the two to.
extended parseNumberInFull(const char* begin, const char* end);
extended textToNumber(const Text& text);  // blanks, tabs, CR, LF passed over first
Text printedNumber(extended value);       // sign position, 7 significant digits, one blank
Text numberToText(extended value);        // printedNumber without its trailing blank
