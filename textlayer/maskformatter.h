#pragma once
// The mask formatter: renders numbers and texts into a line piece by a mask.
#include <cstddef>
#include "textlayer/extended.h"
#include "textlayer/textops.h"

// One mask operation: maskBegin, one maskAddNumber / maskAddText per value,
// then maskFinish. An operation's output never exceeds 1024 bytes.
class MaskFormatter {
public:
    void maskBegin(const Text& mask);
    void maskAddNumber(extended value);
    void maskAddText(const Text& value);
    Text maskFinish();

private:
    static constexpr std::size_t kOutputLimit = 1024;
    enum class FieldKind { numeric, text };

    bool numericFieldStartsAt(std::size_t at) const;
    bool textFieldStartsAt(std::size_t at) const;
    bool fieldFollowsAt(std::size_t at) const;
    bool writeLeadingPart(FieldKind kind);
    void writeTrailingPart();
    bool writeNumericField(extended value);
    void writeTextField(const Text& value);
    bool putIfRoom(char c);

    Text mask_;
    char output_[kOutputLimit];
    std::size_t outputLength_ = 0;
    std::size_t position_ = 0;  // index into mask_
    bool ended_ = false;        // a value found no field: later values are dropped
};

// One-shot forms for the common case of a mask applied to values in order.
Text maskNumber(const Text& mask, extended value);
Text maskText(const Text& mask, const Text& value);
