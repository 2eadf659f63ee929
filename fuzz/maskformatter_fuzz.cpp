// The mask formatter with any mask and any sequence of numbers and texts.
//
// Holds for every input:
// - an operation's output never exceeds 1024 bytes, and one with no value is
//   empty;
// - not-a-number and a zero of either sign render exactly as +0;
// - through each of the programs' masks, a finite number below 10^6 in
//   magnitude renders as its literal text, blanks, an optional "-", the
//   integer digits (grouped by threes in the grouping field) and exactly the
//   mask's decimals, and reads back to within half a unit of its last
//   decimal; through "_ ##.###" the read-back value stored as a single is
//   within that half unit plus half a unit of the single's last place, and
//   read-back values keep the order of the values;
// - larger finite numbers through "_ ##.###" read back to within 5E-4 of
//   their magnitude (four or five digits of the exponent form) or, from
//   10^4931 up, as the 2^127 that reading gives there.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "fuzz/fuzzvalues.h"
#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kOutputLimit = 1024;
constexpr std::size_t kMostValues = 48;
constexpr std::size_t kMostRoundTrips = 8;

struct Value {
    bool isText = false;
    extended number = 0;
    Text text;
};

std::vector<Value> valuesFrom(ByteReader& in) {
    std::vector<Value> values;
    while (!in.empty() && values.size() < kMostValues) {
        Value value;
        switch (in.byte() % 4) {
            case 0: value.number = extendedFrom(in); break;
            case 1: value.number = edgeValue(in.byte()); break;
            case 2: value.number = singleFrom(in); break;
            default:
                value.isText = true;
                value.text = in.bytes(in.byte());
        }
        values.push_back(value);
    }
    return values;
}

Text render(const Text& mask, const std::vector<Value>& values, bool zeroForNaN) {
    MaskFormatter formatter;
    formatter.maskBegin(mask);
    for (const Value& value : values) {
        if (value.isText)
            formatter.maskAddText(value.text);
        else if (zeroForNaN && (std::isnan(value.number) || value.number == 0))
            formatter.maskAddNumber(0.0L);
        else
            formatter.maskAddNumber(value.number);
    }
    return formatter.maskFinish();
}

// The programs' numeric masks: the literal text before the field, the
// decimals of the field, whether it groups thousands.
struct ProgramMask {
    const char* mask;
    const char* literal;
    int decimals;
    bool groups;
};
const ProgramMask kProgramMasks[] = {
    {"_ ##", " ", 0, false},
    {"_ ##.##", " ", 2, false},
    {"_ ##.###", " ", 3, false},
    {"_ _ ##.###", "  ", 3, false},
    {"##.##", "", 2, false},
    {"##.###", "", 3, false},
    {"###.####", "", 4, false},
    {",###.####", "", 4, true},
    {"[##.####", "[", 4, false},
    {"_=##.####", "=", 4, false},
    {"[X_*(1)/Xn(1) _=##.####", "[X*(1)/Xn(1) =", 4, false},
    {" _= Xn(1)_,  BETA _=##.####", " = Xn(1),  BETA =", 4, false},
    {" _=PHIc_,PHIc/#.##", " =PHIc,PHIc/", 2, false},
    {" #.##", " ", 2, false},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the integer digits of a rendering and gives them without commas.
Text integerDigits(const Text& digits, bool groups) {
    Text plain;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const bool commaPlace = groups && (digits.size() - i) % 4 == 0;
        require(commaPlace ? digits[i] == ',' && i > 0 : isDigit(digits[i]), "integer digits, grouped by threes");
        if (!commaPlace) plain += digits[i];
    }
    return plain;
}

// The number shown by a plain (not exponent form) rendering, as a text that
// textToNumber reads.
Text shownNumber(const ProgramMask& program, const Text& rendered) {
    const Text literal = program.literal;
    require(rendered.compare(0, literal.size(), literal) == 0, "the rendering begins with the mask's literal text");
    std::size_t at = rendered.find_first_not_of(' ', literal.size());
    require(at != Text::npos, "the rendering holds a number");
    Text shown;
    if (rendered[at] == '-') shown += rendered[at++];
    const std::size_t point = program.decimals > 0 ? rendered.find('.', at) : rendered.size();
    require(point != Text::npos, "the rendering has its decimal point");
    shown += integerDigits(rendered.substr(at, point - at), program.groups);
    if (program.decimals > 0) {
        const Text decimals = rendered.substr(point + 1);
        require(decimals.size() == static_cast<std::size_t>(program.decimals), "exactly the mask's decimals");
        for (char c : decimals) require(isDigit(c), "decimals are digits");
        shown += "." + decimals;
    }
    return shown;
}

// Through every program mask the rendering reads back to within half a unit
// of its last decimal; gives the value read back through "_ ##.###".
extended checkProgramMasks(extended value) {
    // The formatter rounds the value's 18 significant digits (so the value
    // may move by half a unit of its 18th digit first), and reading the shown
    // text back rounds to extended: together below 1E-17 of the magnitude.
    const extended readingError = std::fabs(value) * 1e-17L;
    extended threeDecimals = 0;
    for (const ProgramMask& program : kProgramMasks) {
        const extended back = textToNumber(shownNumber(program, maskNumber(program.mask, value)));
        const extended half = 0.5L * std::pow(10.0L, -program.decimals);
        require(std::fabs(back - value) <= half + readingError, "a rendering reads back within half a unit");
        if (Text(program.mask) == "_ ##.###") threeDecimals = back;
    }
    const float stored = toSingle(threeDecimals);
    const extended singleUnit = std::nextafter(std::fabs(stored), INFINITY) - std::fabs(stored);
    require(std::fabs(stored - value) <= 0.0005L + readingError + singleUnit / 2,
            "round3's single lies within half a unit of the third decimal");
    return threeDecimals;
}

void checkLargeValue(extended value) {
    const extended back = textToNumber(maskNumber("_ ##.###", value));
    const extended magnitude = std::fabs(value);
    if (magnitude >= 1e4931L && std::fabs(back) == 0x1p127L) return;
    require(std::fabs(back - value) <= magnitude * (5e-4L + 1e-17L), "an exponent-form rendering reads back to four digits");
}

void checkNumbers(const std::vector<Value>& values) {
    std::size_t checked = 0;
    bool havePrevious = false;
    extended previous = 0, previousBack = 0;
    for (const Value& value : values) {
        if (value.isText || !std::isfinite(value.number) || checked++ == kMostRoundTrips) continue;
        if (std::fabs(value.number) >= 1e6L) {
            checkLargeValue(value.number);
            continue;
        }
        const extended back = checkProgramMasks(value.number);
        if (havePrevious)
            require((value.number < previous) ? back <= previousBack : (value.number > previous ? back >= previousBack : true),
                    "rounding to three decimals keeps the order of values");
        havePrevious = true;
        previous = value.number;
        previousBack = back;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const Text mask = in.bytes(in.byte());
    const std::vector<Value> values = valuesFrom(in);

    require(render(mask, {}, false).empty(), "an operation without values is empty");
    const Text output = render(mask, values, false);
    require(output.size() <= kOutputLimit, "the output holds at most 1024 bytes");
    require(output == render(mask, values, true), "not-a-number and zeros of either sign render as +0");
    checkNumbers(values);
    return 0;
}
