#include "pages/htmltext.h"

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

// The range of the second byte of a sequence led by the byte given, which
// excludes overlong forms, surrogates and code points beyond U+10FFFF.
struct Lead {
    int length;  // 0: the byte starts no sequence
    unsigned char secondLow, secondHigh;
};

Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The number of bytes from `at` that form one well-formed sequence, or the
// negated length of the maximal ill-formed part there (at least one byte).
long sequenceAt(const std::string& bytes, std::size_t at) {
    const Lead lead = leadOf(static_cast<unsigned char>(bytes[at]));
    if (lead.length == 0) return -1;
    long taken = 1;
    for (; taken < lead.length && at + taken < bytes.size(); ++taken) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + taken]);
        const unsigned char low = taken == 1 ? lead.secondLow : 0x80;
        const unsigned char high = taken == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high) return -taken;
    }
    return taken == lead.length ? taken : -taken;
}

const char* referenceFor(char byte) {
    switch (byte) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&#39;";
        default: return nullptr;
    }
}

bool isControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

}  // namespace

std::string htmlText(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            if (const char* reference = referenceFor(bytes[at])) text += reference;
            else if (isControl(byte)) text += kReplacement;
            else text += bytes[at];
            ++at;
            continue;
        }
        const long length = sequenceAt(bytes, at);
        if (length > 0) text.append(bytes, at, static_cast<std::size_t>(length));
        else text += kReplacement;
        at += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    return text;
}
