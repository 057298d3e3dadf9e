/*
 * Turns UTF-16 program text into bytes and back, in a charset chosen by name. Both directions
 * first resolve the name to a Kind and then switch on it, so a name added in kindOf reaches
 * encoding and decoding alike. The encoder that returns a string is a wrapper round the appending
 * one. UTF-8 goes to the text helpers, while UTF-16 and the single-byte charsets are converted
 * here. Nothing is kept between calls.
 */
#include "foundation/charset.h"

#include "foundation/foundation_texts.h"
#include "foundation/unicode.h"

namespace vexnor::charset {
namespace {

enum class Kind { Unknown, Utf8, Utf16Be, Utf16Le, Utf16, Latin1, Ascii };

// Folds only A to Z, by the fixed distance of 32 ('A' 0x41 to 'a' 0x61), so the result does not
// depend on a locale.
char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool sameName(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// The whole name must match apart from case: nothing is trimmed, so a name with a blank before it
// is Unknown.
Kind kindOf(TextView name) {
  if (sameName(name, texts::kCharsetUtf8) || sameName(name, u"UTF8")) return Kind::Utf8;
  if (sameName(name, texts::kCharsetUtf16Be)) return Kind::Utf16Be;
  if (sameName(name, texts::kCharsetUtf16Le)) return Kind::Utf16Le;
  if (sameName(name, u"UTF-16")) return Kind::Utf16;
  if (sameName(name, u"ISO-8859-1") || sameName(name, u"latin1")) return Kind::Latin1;
  if (sameName(name, u"US-ASCII") || sameName(name, u"ASCII")) return Kind::Ascii;
  return Kind::Unknown;
}

void appendUtf16(std::string& out, TextView text, bool bigEndian) {
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
}

Text decodeUtf16(std::string_view bytes, bool bigEndian) {
  Text out;
  out.reserve(bytes.size() / 2 + 1);
  // Read as unsigned: a signed byte from 0x80 up would be negative and spoil the other half of the
  // unit when the two are combined.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t c = bigEndian ? static_cast<char16_t>((p[i] << 8) | p[i + 1])
                                 : static_cast<char16_t>((p[i + 1] << 8) | p[i]);
    out.push_back(c);
  }
  if (i < bytes.size()) out.push_back(unicode::kReplacement);  // odd trailing byte
  // Unpaired surrogates do not decode.
  for (std::size_t k = 0; k < out.size(); ++k) {
    // A valid pair is stepped over whole; otherwise the next round would meet its low half alone
    // and replace it.
    if (unicode::isHighSurrogate(out[k]) && k + 1 < out.size() && unicode::isLowSurrogate(out[k + 1])) {
      ++k;
    } else if (unicode::isSurrogate(out[k])) {
      out[k] = unicode::kReplacement;
    }
  }
  return out;
}

std::string encodeSingleByte(TextView text, char16_t highest) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A surrogate pair is one character, so its low half is skipped and one '?' is written, not
    // two. The high half left in c lies above both limits in use, 0xFF and 0x7F.
    if (unicode::isHighSurrogate(c) && i + 1 < text.size() && unicode::isLowSurrogate(text[i + 1])) ++i;
    out.push_back(c <= highest ? static_cast<char>(c) : '?');
  }
  return out;
}

}  // namespace

bool isKnown(TextView name) { return kindOf(name) != Kind::Unknown; }
bool isUtf8(TextView name) { return kindOf(name) == Kind::Utf8; }

std::optional<std::string> encode(TextView text, TextView charsetName) {
  std::string out;
  if (!appendEncoded(out, text, charsetName)) return std::nullopt;
  return out;
}

bool appendEncoded(std::string& out, TextView text, TextView charsetName) {
  switch (kindOf(charsetName)) {
    case Kind::Unknown:
      return false;
    case Kind::Utf8:
      appendUtf8(out, text);
      return true;
    case Kind::Utf16Be:
      appendUtf16(out, text, true);
      return true;
    case Kind::Utf16Le:
      appendUtf16(out, text, false);
      return true;
    case Kind::Utf16:
      // The mark is written on every call, even for empty text, so text appended in several calls
      // gets one before each piece.
      out += "\xFE\xFF";
      appendUtf16(out, text, true);
      return true;
    case Kind::Latin1:
      out += encodeSingleByte(text, 0xFF);
      return true;
    case Kind::Ascii:
      out += encodeSingleByte(text, 0x7F);
      return true;
  }
  return false;
}

std::optional<Text> decode(std::string_view bytes, TextView charsetName) {
  switch (kindOf(charsetName)) {
    case Kind::Unknown:
      return std::nullopt;
    case Kind::Utf8:
      return fromUtf8(bytes);
    case Kind::Utf16Be:
      return decodeUtf16(bytes, true);
    case Kind::Utf16Le:
      return decodeUtf16(bytes, false);
    case Kind::Utf16: {
      // The mark selects the byte order and is cut off. Under the names with a fixed order it is
      // not looked for and stays in the text as U+FEFF.
      if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return decodeUtf16(bytes.substr(2), false);
      if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return decodeUtf16(bytes.substr(2), true);
      return decodeUtf16(bytes, true);
    }
    case Kind::Latin1:
    case Kind::Ascii: {
      const bool ascii = kindOf(charsetName) == Kind::Ascii;
      Text out;
      out.reserve(bytes.size());
      for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // A Latin-1 byte is its own code point, 0xE9 becoming U+00E9; in ASCII the same byte is
        // undecodable.
        out.push_back(ascii && u > 0x7F ? unicode::kReplacement : static_cast<char16_t>(u));
      }
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace vexnor::charset
