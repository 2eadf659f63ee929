#pragma once
// The fields of veskalor's CSV files (RFC 4180): text quoted where it holds
// a comma, a quote or a line-end byte, singles in the shortest form that
// reads back to the same single, doubles with 10 significant digits.
// Not-a-number is "nan" whatever its sign bit; infinities are "inf" and
// "-inf". A row is its fields joined by commas; the file ends every row with
// CR LF.
#include "textlayer/textops.h"

Text csvText(const Text& field);
Text csvSingle(float value);
Text csvDouble(double value);
Text csvBool(bool value);  // "true" or "false"

// One row being built, field by field.
class CsvRow {
public:
    CsvRow& add(const Text& field) {
        if (fields_++ > 0) text_ += ',';
        text_ += field;
        return *this;
    }
    const Text& text() const { return text_; }

private:
    Text text_;
    int fields_ = 0;
};
