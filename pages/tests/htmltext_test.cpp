// Case-file bytes as page text: markup characters become references, and
// what is not UTF-8 becomes U+FFFD, one per maximal ill-formed part, as a
// browser decoding the bytes would show them.
#include <gtest/gtest.h>

#include "pages/htmltext.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct Case {
    const char* what;
    std::string bytes;
    std::string text;
};

const Case kCases[] = {
    {"plain text", "Beam B1 - dead and live load", "Beam B1 - dead and live load"},
    {"markup", "<b>R</b> & \"D\" 'L'", "&lt;b&gt;R&lt;/b&gt; &amp; &quot;D&quot; &#39;L&#39;"},
    {"a reference stays text", "&amp;", "&amp;amp;"},
    {"two-, three- and four-byte characters", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"a Latin-1 byte", "Tr\xE4ger", "Tr" + R + "ger"},
    {"a lone continuation byte", "a\x80z", "a" + R + "z"},
    {"bytes FE and FF", "\xFE\xFF", R + R},
    {"a sequence cut by an ASCII byte", "\xE2\x82<", R + "&lt;"},
    {"a sequence cut by the end", "x\xF0\x9F\x98", "x" + R},
    {"an overlong slash", "\xC0\xAF", R + R},
    {"an overlong three-byte form", "\xE0\x80\xAF", R + R + R},
    {"a surrogate", "\xED\xA0\x80", R + R + R},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
    {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"a lead byte after a cut sequence", "\xE2\xC3\xA9", R + "\xC3\xA9"},
    {"control bytes; a tab stays", std::string("a\0b\x01\x7F\tc", 7), "a" + R + "b" + R + R + "\tc"},
};

TEST(HtmlText, EscapesMarkupAndReplacesWhatIsNotUtf8) {
    for (const Case& row : kCases) EXPECT_EQ(htmlText(row.bytes), row.text) << row.what;
}

}  // namespace
