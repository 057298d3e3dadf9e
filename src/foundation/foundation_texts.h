// Fixed texts of the foundation, each spelled once. Where texts are matched by
// prefix or substring, no text here is a prefix or substring of another of the
// same role.
#pragma once

namespace vexnor::texts {

// ---- Charsets --------------------------------------------------------------
// The default charset (also the Base64 codec's fixed charset) and the output
// charset are both UTF-8, written without a byte-order mark.
inline constexpr char16_t kCharsetUtf8[] = u"UTF-8";
inline constexpr char16_t kCharsetUtf16Be[] = u"UTF-16BE";
inline constexpr char16_t kCharsetUtf16Le[] = u"UTF-16LE";
inline constexpr const char16_t* kDefaultCharset = kCharsetUtf8;
inline constexpr const char16_t* kOutputCharset = kCharsetUtf8;

// ---- Text, number and list helpers -----------------------------------------


// ---- Attribute text and time-based ids -------------------------------------


// ---- Text files ------------------------------------------------------------


// ---- Base64 codec ----------------------------------------------------------


// ---- Application state and settings ----------------------------------------


}  // namespace vexnor::texts
