// Program text: UTF-16 code units, as every length, index and character test of
// the system counts them. UTF-8 appears only at the edges (files, OS, GTK,
// fonts) and is converted here, once.
#pragma once

#include <string>
#include <string_view>

namespace vexnor {

using Text = std::u16string;
using TextView = std::u16string_view;

// Invalid UTF-8 sequences become U+FFFD.
Text fromUtf8(std::string_view utf8);
// fromUtf8's units appended to `out`. Bytes split before a byte that continues no sequence
// (an ASCII byte or a lead byte) decode, piece by piece, as they decode whole.
void appendFromUtf8(Text& out, std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string toUtf8(TextView text);
// toUtf8's bytes appended to `out`.
void appendUtf8(std::string& out, TextView text);

// Literal ASCII convenience for code and tests: u"..." is preferred where possible.
Text fromAscii(std::string_view ascii);

}  // namespace vexnor
