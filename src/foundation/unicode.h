// Code-point level helpers shared by the converters and the number tests.
#pragma once

#include <string>
#include <string_view>

namespace vexnor::unicode {

inline constexpr char16_t kReplacement = 0xFFFD;
inline constexpr char16_t kByteOrderMark = 0xFEFF;

constexpr bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char32_t combineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

inline void appendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// The text's characters as code points: a surrogate pair is one character,
// an unpaired surrogate stays as it is.
inline std::u32string codePoints(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      out.push_back(combineSurrogates(unit, text[i + 1]));
      ++i;
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

inline std::u16string fromCodePoint(char32_t cp) {
  std::u16string out;
  appendCodePoint(out, cp);
  return out;
}

// Value 0-9 of a decimal digit of Unicode category Nd in the basic
// multilingual plane (full-width and other script digits count), else -1.
int decimalDigitValue(char16_t c);

inline bool isDecimalDigit(char16_t c) { return decimalDigitValue(c) >= 0; }

}  // namespace vexnor::unicode
