#include "textlayer/maskformatter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "textlayer/decimaldigits.h"

// A mask operation reads the mask as a cycle of parts per value: the leading
// literal text up to the value's field, the field itself, and the literal text
// after it up to the next field. A value that finds no usable field ends the
// operation: it and every later value are dropped. The output never exceeds
// kOutputLimit bytes; a number is written whole or not at all.

namespace {

// ---------------------------------------------------------------------------
// Numeric fields of the mask

enum class SignPlace { floating, leading, trailingPlus, trailingMinus };

struct NumericField {
    int integerPositions = 0;  // I
    int decimalPositions = 0;  // F
    int width = 0;             // W: mask characters taken, grown by the layout
    bool hasPoint = false;
    bool groupsThousands = false;
    bool dollar = false;
    char fill = ' ';
    SignPlace sign = SignPlace::floating;
    int caretDigits = 0;  // exponent digits of a caret field; 0 without carets
};

bool charAt(const Text& mask, std::size_t at, char c) { return at < mask.size() && mask[at] == c; }

// Takes the numeric field that starts at `at`: leading "+", "*" with its fill
// character, "$$", then "#"s and ","s, a point with its "#"s, a caret group
// and one trailing sign. False for a caret group that is not 3 to 6 long.
bool takeNumericField(const Text& mask, std::size_t& at, NumericField& field) {
    const std::size_t start = at;
    if (charAt(mask, at, '+')) {
        field.sign = SignPlace::leading;
        ++at;
    }
    if (charAt(mask, at, '*') && at + 1 < mask.size()) {
        field.fill = mask[at + 1];
        field.integerPositions += 2;
        at += 2;
    }
    if (charAt(mask, at, '$') && charAt(mask, at + 1, '$')) {
        field.dollar = true;
        field.integerPositions += 1;
        at += 2;
    }
    for (; charAt(mask, at, '#') || charAt(mask, at, ','); ++at) {
        ++field.integerPositions;
        if (mask[at] == ',') field.groupsThousands = true;
    }
    if (charAt(mask, at, '.')) {
        field.hasPoint = true;
        for (++at; charAt(mask, at, '#'); ++at) ++field.decimalPositions;
    }
    std::size_t carets = 0;
    for (; charAt(mask, at, '^'); ++at) ++carets;
    if (carets != 0) {
        if (carets < 3 || carets > 6) return false;
        field.caretDigits = static_cast<int>(carets) - 2;
    }
    if (field.sign == SignPlace::floating && (charAt(mask, at, '+') || charAt(mask, at, '-'))) {
        field.sign = mask[at] == '+' ? SignPlace::trailingPlus : SignPlace::trailingMinus;
        ++at;
    }
    field.width = static_cast<int>(at - start);
    return true;
}

// ---------------------------------------------------------------------------
// Laying out a number

// The digit string under layout: leading "0"s, then d1 ... d19, then "0"s
// without end. Slot 0 receives the "1" of a carry past the first digit.
class DigitString {
public:
    DigitString(const DecimalDigits& digits, int leadingZeros) : end_(1 + leadingZeros + 19) {
        std::memset(slots_ + 1, '0', static_cast<std::size_t>(leadingZeros));
        std::memcpy(slots_ + 1 + leadingZeros, digits.digits, 19);
    }

    // Digit i, counted from 1.
    char at(int i) const {
        const int slot = first_ + i - 1;
        return slot < end_ ? slots_[slot] : '0';
    }

    // Keeps the first `kept` digits, rounding to nearest by the digits after
    // them, ties to the even digit; with nothing kept, a half rounds up when
    // `halfUpWhenNoneKept`. True when the carry passed the first digit: the
    // kept digits are then 1 followed by `kept` zeros.
    bool roundTo(int kept, bool halfUpWhenNoneKept) {
        const char dropped = at(kept + 1);
        if (dropped < '5') return false;
        const bool up = dropped > '5' || (kept == 0 && halfUpWhenNoneKept) ||
                        anyNonZeroAfter(kept + 1) || (kept > 0 && (at(kept) - '0') % 2 == 1);
        if (!up) return false;
        for (int slot = first_ + kept - 1; slot >= first_; --slot) {
            if (slots_[slot] != '9') {
                ++slots_[slot];
                return false;
            }
            slots_[slot] = '0';
        }
        slots_[--first_] = '1';
        return true;
    }

private:
    bool anyNonZeroAfter(int i) const {
        for (int slot = first_ + i; slot < end_; ++slot)
            if (slots_[slot] != '0') return true;
        return false;
    }

    char slots_[1 + 18 + 19];
    int first_ = 1;  // slot of digit 1
    int end_;        // one past the last stored slot
};

// The number as it will be written: digits, where the point falls, and the
// field width after every growth of the layout.
struct FieldImage {
    DigitString digits;
    bool negative;
    int integerDigits = 0;         // n, or m in the exponent form
    bool zeroBeforePoint = false;  // an empty integer part written as "0"
    bool exponentForm = false;
    int exponent = 0;              // X of the exponent form
    int exponentDigits = 0;
    int width = 0;
};

int groupedLength(int digits) { return digits + (digits - 1) / 3; }

// Growth of W when the grouped integer digits need more than I positions.
int groupingGrowth(const NumericField& field, int digits, int positions) {
    if (!field.groupsThousands || digits == 0) return 0;
    const int grouped = groupedLength(digits);
    return grouped > positions ? grouped - positions : 0;
}

// A "-" without a sign place of its own takes an integer position when one
// can be spared, else widens the field.
void setAsideSignPosition(NumericField& field, bool negative) {
    if (!negative || field.sign != SignPlace::floating) return;
    if (field.integerPositions >= 2 || (field.integerPositions == 1 && field.decimalPositions >= 1))
        --field.integerPositions;
    else
        ++field.width;
}

int decimalLength(int n) {
    int length = 1;
    for (; n >= 10; n /= 10) ++length;
    return length;
}

// Exponent form: I integer digits and F decimals, then E, the sign and the
// exponent with at least 2 digits (a caret field: as many as it holds).
FieldImage layoutExponentForm(const NumericField& field, const DecimalDigits& decimal) {
    FieldImage image{DigitString(decimal, 0), decimal.negative};
    image.exponentForm = true;
    image.integerDigits = field.integerPositions;
    image.exponent = decimal.exponent - field.integerPositions;
    image.width = field.width;
    const int least = field.caretDigits > 0 ? field.caretDigits : 2;
    image.exponentDigits = std::max(least, decimalLength(std::abs(image.exponent)));
    image.width += field.caretDigits > 0 ? image.exponentDigits - field.caretDigits
                                          : 2 + image.exponentDigits;
    if (image.digits.roundTo(field.integerPositions + field.decimalPositions, false)) {
        ++image.exponent;
        const int needed = decimalLength(std::abs(image.exponent));
        if (needed > image.exponentDigits) {
            image.width += needed - image.exponentDigits;
            image.exponentDigits = needed;
        }
    }
    image.width += groupingGrowth(field, image.integerDigits, field.integerPositions);
    return image;
}

// Fixed form: the integer digits widen the field as needed, then the digits
// are rounded to F decimals.
FieldImage layoutFixedForm(NumericField field, const DecimalDigits& decimal) {
    // Very small magnitudes count as 10^-18: only fields of 18 or more
    // decimals see the difference.
    const int exponent = std::max<int>(decimal.exponent, -18);
    const int leadingZeros = exponent < 0 ? -exponent : 0;
    FieldImage image{DigitString(decimal, leadingZeros), decimal.negative};
    int n = exponent < 0 ? 0 : exponent;
    if (n > field.integerPositions) {
        field.width += n - field.integerPositions;
        field.integerPositions = n;
    }
    if (image.digits.roundTo(n + field.decimalPositions, true)) {
        ++n;
        if (n > field.integerPositions) ++field.width;
    }
    // The grouping check uses I as it stood before the rounding.
    field.width += groupingGrowth(field, n, field.integerPositions);
    image.integerDigits = n;
    image.zeroBeforePoint = n == 0 && field.integerPositions >= 1;
    image.width = field.width;
    return image;
}

FieldImage layoutNumber(NumericField field, extended value) {
    const DecimalDigits decimal = decimalDigits(value);
    setAsideSignPosition(field, decimal.negative);
    const int e = decimal.exponent;
    if (field.caretDigits > 0 || (e >= 0 && e > 19 - field.decimalPositions))
        return layoutExponentForm(field, decimal);
    return layoutFixedForm(field, decimal);
}

bool signBefore(const NumericField& field, const FieldImage& image) {
    return field.sign == SignPlace::leading || (field.sign == SignPlace::floating && image.negative);
}

bool signAfter(const NumericField& field) {
    return field.sign == SignPlace::trailingPlus || field.sign == SignPlace::trailingMinus;
}

int integerTextLength(const NumericField& field, const FieldImage& image) {
    if (image.integerDigits == 0) return image.zeroBeforePoint ? 1 : 0;
    return field.groupsThousands ? groupedLength(image.integerDigits) : image.integerDigits;
}

// The length of the field text without its fill.
int fieldTextLength(const NumericField& field, const FieldImage& image) {
    return (signBefore(field, image) ? 1 : 0) + (field.dollar ? 1 : 0) +
           integerTextLength(field, image) + (field.hasPoint ? 1 + field.decimalPositions : 0) +
           (image.exponentForm ? 2 + image.exponentDigits : 0) + (signAfter(field) ? 1 : 0);
}

char* writeIntegerPart(const NumericField& field, const FieldImage& image, char* out) {
    const int n = image.integerDigits;
    if (n == 0) {
        if (image.zeroBeforePoint) *out++ = '0';
        return out;
    }
    for (int i = 1; i <= n; ++i) {
        if (field.groupsThousands && i > 1 && (n - i + 1) % 3 == 0) *out++ = ',';
        *out++ = image.digits.at(i);
    }
    return out;
}

char* writeExponent(const FieldImage& image, char* out) {
    *out++ = 'E';
    *out++ = image.exponent < 0 ? '-' : '+';
    int magnitude = std::abs(image.exponent);
    for (int i = image.exponentDigits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    return out + image.exponentDigits;
}

// Writes the field text after `fillCount` fill characters.
void writeFieldText(const NumericField& field, const FieldImage& image, int fillCount, char* out) {
    std::memset(out, field.fill, static_cast<std::size_t>(fillCount));
    out += fillCount;
    if (signBefore(field, image)) *out++ = image.negative ? '-' : '+';
    if (field.dollar) *out++ = '$';
    out = writeIntegerPart(field, image, out);
    if (field.hasPoint) {
        *out++ = '.';
        for (int i = 1; i <= field.decimalPositions; ++i)
            *out++ = image.digits.at(image.integerDigits + i);
    }
    if (image.exponentForm) out = writeExponent(image, out);
    if (field.sign == SignPlace::trailingPlus) *out++ = image.negative ? '-' : '+';
    if (field.sign == SignPlace::trailingMinus) *out++ = image.negative ? '-' : ' ';
}

// ---------------------------------------------------------------------------
// Text fields of the mask

enum class TextFieldKind { fixedWidth, firstCharacter, wholeText };

struct TextField {
    TextFieldKind kind = TextFieldKind::wholeText;
    std::size_t width = 0;
};

// The blanks after a backslash at `at`; the field is a fixed-width one when a
// backslash follows them.
std::size_t blanksAfter(const Text& mask, std::size_t at) {
    std::size_t blanks = 0;
    while (charAt(mask, at + 1 + blanks, ' ')) ++blanks;
    return blanks;
}

bool isFixedWidthField(const Text& mask, std::size_t at) {
    return charAt(mask, at, '\\') && charAt(mask, at + 1 + blanksAfter(mask, at), '\\');
}

// Takes the text field that starts at `at`.
TextField takeTextField(const Text& mask, std::size_t& at) {
    TextField field;
    if (mask[at] == '\\') {
        field.kind = TextFieldKind::fixedWidth;
        field.width = 2 + blanksAfter(mask, at);
        at += field.width;
        return field;
    }
    field.kind = mask[at] == '!' ? TextFieldKind::firstCharacter : TextFieldKind::wholeText;
    ++at;
    return field;
}

}  // namespace

// ---------------------------------------------------------------------------
// The mask operation

void MaskFormatter::maskBegin(const Text& mask) {
    mask_ = mask;
    outputLength_ = 0;
    position_ = 0;
    ended_ = false;
}

bool MaskFormatter::numericFieldStartsAt(std::size_t at) const {
    switch (mask_[at]) {
    case '#':
    case ',':
    case '+': return true;
    case '.': return charAt(mask_, at + 1, '#');
    case '*': return at + 1 < mask_.size();
    case '$': return charAt(mask_, at + 1, '$');
    default: return false;
    }
}

bool MaskFormatter::textFieldStartsAt(std::size_t at) const {
    return mask_[at] == '!' || mask_[at] == '&' || isFixedWidthField(mask_, at);
}

// Where the literal text after a field stops: the next field of either kind.
bool MaskFormatter::fieldFollowsAt(std::size_t at) const {
    const char next = at + 1 < mask_.size() ? mask_[at + 1] : '\0';
    switch (mask_[at]) {
    case '#':
    case '!':
    case '&': return true;
    case '*': return at + 1 < mask_.size();
    case '+': return next == '#' || next == '.';
    case '.': return next == '#';
    case '$': return next == '$';
    case ',': return next == ',' || next == '.';
    case '\\': return next == '\\' || next == ' ';
    default: return false;
    }
}

bool MaskFormatter::putIfRoom(char c) {
    if (outputLength_ >= kOutputLimit) return false;
    output_[outputLength_++] = c;
    return true;
}

// Writes the literal text before the value's field. False when the value is
// dropped: the mask ends, a "^" comes first, or the output is full.
bool MaskFormatter::writeLeadingPart(FieldKind kind) {
    const std::size_t end = mask_.size();
    while (position_ < end) {
        char c = mask_[position_];
        if (c == '^') return false;
        if (kind == FieldKind::numeric ? numericFieldStartsAt(position_) : textFieldStartsAt(position_))
            return true;
        if (c == '_') {
            // An escape that is the last mask character is dropped here.
            if (++position_ == end) return false;
            c = mask_[position_];
        }
        if (!putIfRoom(c)) return false;
        ++position_;
    }
    return false;
}

// Writes the literal text after a field up to the next field; at the mask's
// end the position returns to its start for the next value.
void MaskFormatter::writeTrailingPart() {
    const std::size_t end = mask_.size();
    while (position_ < end) {
        if (fieldFollowsAt(position_)) return;
        if (mask_[position_] == '_' && position_ + 1 < end) ++position_;
        putIfRoom(mask_[position_]);
        ++position_;
    }
    position_ = 0;
}

// Lays the value out in the field at the position; false when the caret
// group is malformed or the field does not fit in the output whole.
bool MaskFormatter::writeNumericField(extended value) {
    NumericField field;
    if (!takeNumericField(mask_, position_, field)) return false;
    const FieldImage image = layoutNumber(field, value);
    const int textLength = fieldTextLength(field, image);
    const int width = std::max(image.width, textLength);  // a number is never cut
    if (static_cast<std::size_t>(width) > kOutputLimit - outputLength_) return false;
    writeFieldText(field, image, width - textLength, output_ + outputLength_);
    outputLength_ += static_cast<std::size_t>(width);
    return true;
}

void MaskFormatter::writeTextField(const Text& value) {
    const TextField field = takeTextField(mask_, position_);
    switch (field.kind) {
    case TextFieldKind::fixedWidth:
        for (std::size_t i = 0; i < field.width; ++i) putIfRoom(i < value.size() ? value[i] : ' ');
        break;
    case TextFieldKind::firstCharacter: putIfRoom(value.empty() ? ' ' : value[0]); break;
    case TextFieldKind::wholeText:
        for (char c : value) putIfRoom(c);
        break;
    }
}

void MaskFormatter::maskAddNumber(extended value) {
    if (ended_) return;
    ended_ = !writeLeadingPart(FieldKind::numeric) || !writeNumericField(value);
    if (!ended_) writeTrailingPart();
}

void MaskFormatter::maskAddText(const Text& value) {
    if (ended_) return;
    ended_ = !writeLeadingPart(FieldKind::text);
    if (ended_) return;
    writeTextField(value);
    writeTrailingPart();
}

Text MaskFormatter::maskFinish() {
    Text result(output_, outputLength_);
    mask_.clear();
    outputLength_ = 0;
    position_ = 0;
    ended_ = false;
    return result;
}

Text maskNumber(const Text& mask, extended value) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    formatter.maskAddNumber(value);
    return formatter.maskFinish();
}

Text maskText(const Text& mask, const Text& value) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    formatter.maskAddText(value);
    return formatter.maskFinish();
}
