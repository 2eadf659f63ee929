#pragma once
// Bytes from the case file or the command line as text of an HTML page.
#include <string>

// The bytes as HTML text: "&", "<", ">", '"' and "'" become character
// references; every byte sequence that is not UTF-8 becomes one U+FFFD per
// maximal ill-formed part (as browsers decode); control characters other
// than tab, which a page cannot show as text, become U+FFFD as well.
std::string htmlText(const std::string& bytes);
