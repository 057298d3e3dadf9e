// Named charsets: converting program text to and from bytes.
//
// Known names (matched without regard to case): UTF-8, UTF-16BE, UTF-16LE,
// UTF-16 (big-endian unless a byte-order mark says otherwise; writes a
// big-endian mark), ISO-8859-1 and US-ASCII. Bytes that do not decode become
// U+FFFD; characters a charset cannot hold become '?'.
#pragma once

#include <optional>
#include <string>

#include "foundation/text.h"

namespace vexnor::charset {

bool isKnown(TextView name);
bool isUtf8(TextView name);

// No value for an unknown charset name.
std::optional<std::string> encode(TextView text, TextView charsetName);
// encode's bytes appended to `out`; false, with `out` unchanged, for an unknown name.
bool appendEncoded(std::string& out, TextView text, TextView charsetName);
std::optional<Text> decode(std::string_view bytes, TextView charsetName);

}  // namespace vexnor::charset
