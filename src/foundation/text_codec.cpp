/*
 * Encodes bytes and texts as Base64 and decodes them, in a standard form, a URL-safe form without
 * padding and a form with '=' substituted. Texts become bytes in a named charset before encoding
 * and are read back from it after decoding. Most paths share one alphabet and the decode table
 * built from it, but appendUrlSafe() and assignUrlSafe() hold the URL-safe mapping themselves to
 * write straight into the caller's text, so the mappings must stay in step. The basic methods
 * answer failure with no value; the URL-safe, substituted and marked ones always give a text.
 */
#include "foundation/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/charset.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
// Lies outside the values 0 to 63 that a real character can have.
constexpr std::uint8_t kNotInAlphabet = 255;

// Built at compile time, so no thread can see it half made.
constexpr std::array<std::uint8_t, 128> makeDecodeTable() {
  std::array<std::uint8_t, 128> table{};
  for (auto& entry : table) entry = kNotInAlphabet;
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<std::uint8_t, 128> kDecodeTable = makeDecodeTable();

// The range test must come first, since it keeps the index inside the 128-entry table.
bool isKept(char16_t c) { return c < 128 && (c == kPad || kDecodeTable[c] != kNotInAlphabet); }

// Six bits of one cleaned character; '=' reads as zero bits wherever it stands.
std::uint32_t sextet(char c) {
  const std::uint8_t value = kDecodeTable[static_cast<unsigned char>(c)];
  return value == kNotInAlphabet ? 0 : value;
}

// Padding can be dropped because the length alone tells fromUrlSafe() how much to restore.
Text toUrlSafe(TextView standard) {
  Text result;
  result.reserve(standard.size());
  for (char16_t c : standard) {
    if (c == u'+') {
      result.push_back(u'-');
    } else if (c == u'/') {
      result.push_back(u'_');
    } else if (c != u'=') {
      result.push_back(c);
    }
  }
  return result;
}

Text fromUrlSafe(TextView urlSafe) {
  Text result(urlSafe);
  for (char16_t& c : result) {
    if (c == u'-') c = u'+';
    if (c == u'_') c = u'/';
  }
  // Fills the last group up to four: 6 characters get "==", 7 get "=". A single leftover character
  // gets "===", which decode() accepts as a one-byte tail.
  if (result.size() % 4 != 0) result.append(4 - result.size() % 4, u'=');
  return result;
}

}  // namespace

std::string TextCodec::encode(std::string_view bytes) {
  // Rounds up to whole groups and starts out as all padding, so positions left unwritten are
  // already right: 4 bytes give 4 * ((4 + 2) / 3) = 8 characters.
  std::string out(4 * ((bytes.size() + 2) / 3), kPad);
  std::size_t o = 0;
  std::size_t i = 0;
  auto byteAt = [&](std::size_t k) -> std::uint32_t { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    out[o++] = kAlphabet[group >> 18];
    out[o++] = kAlphabet[(group >> 12) & 63];
    out[o++] = kAlphabet[(group >> 6) & 63];
    out[o++] = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits. The single byte "M" (77) gives the indexes 19 and 16,
    // hence "TQ==".
    const std::uint32_t group = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0);
    out[o++] = kAlphabet[group >> 18];
    out[o++] = kAlphabet[(group >> 12) & 63];
    if (rest == 2) out[o] = kAlphabet[(group >> 6) & 63];  // the rest stays '='
  }
  return out;
}

Text TextCodec::encodeToString(std::string_view bytes) { return fromAscii(encode(bytes)); }

std::optional<Text> TextCodec::encodeText(TextView text, TextView charsetName) {
  // Returns before the charset is looked up, so an empty text succeeds even with an unknown
  // charset name.
  if (text.empty()) return Text();
  const std::optional<std::string> bytes = charset::encode(text, charsetName);
  if (!bytes) return std::nullopt;
  return encodeToString(*bytes);
}

std::optional<std::string> TextCodec::decode(TextView text) {
  std::string clean;
  clean.reserve(text.size());
  for (char16_t c : text) {
    // Characters outside the alphabet, such as line breaks, are dropped rather than refused; only
    // the kept ones count towards the length test.
    if (isKept(c)) clean.push_back(static_cast<char>(c));
  }
  const std::size_t length = clean.size();
  // Refusing length 0 here also keeps the index `length - 2` below in range.
  if (length == 0 || length % 4 != 0) return std::nullopt;

  // The last group's third and fourth characters alone decide how many bytes
  // it yields; the length is computed from the same test, so the writes below
  // fill the output exactly.
  const bool oneByteTail = clean[length - 2] == kPad;
  const bool twoByteTail = !oneByteTail && clean[length - 1] == kPad;
  // "TQ==" gives 3 - 2 = 1 byte and "TWE=" gives 3 - 1 = 2.
  std::string out(length / 4 * 3 - (oneByteTail ? 2 : twoByteTail ? 1 : 0), '\0');
  std::size_t o = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    const std::uint32_t a = sextet(clean[i]);
    const std::uint32_t b = sextet(clean[i + 1]);
    const std::uint32_t c = sextet(clean[i + 2]);
    const std::uint32_t d = sextet(clean[i + 3]);
    const bool last = i + 4 == length;
    out[o++] = static_cast<char>((a << 2 | b >> 4) & 255);
    if (last && oneByteTail) break;
    out[o++] = static_cast<char>((b << 4 | c >> 2) & 255);
    if (last && twoByteTail) break;
    out[o++] = static_cast<char>((c << 6 | d) & 255);
  }
  return out;
}

std::optional<Text> TextCodec::decodeToString(TextView text, TextView charsetName) {
  // decode() has no value for an empty text, so that case is answered here as a success.
  if (text.empty()) return Text();
  const std::optional<std::string> bytes = decode(text);
  if (!bytes) return std::nullopt;
  return charset::decode(*bytes, charsetName);
}

Text TextCodec::encodeUrlSafe(TextView text, TextView charsetName) {
  Text out;
  appendUrlSafe(out, text, charsetName);
  return out;
}

void TextCodec::appendUrlSafe(Text& out, TextView text, TextView charsetName) {
  if (text.empty()) return;
  const std::optional<std::string> bytes = charset::encode(text, charsetName);
  if (!bytes) {
    diagnostics::report("Base64: unknown charset " + toUtf8(charsetName));
    // `out` has not been touched yet, so the caller's text stays as it was.
    return;
  }
  // The standard form with the two URL-safe characters and without padding,
  // written at once: every stored free text of a document goes through here.
  constexpr char16_t kUrlSafeAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const std::string_view in = *bytes;
  const std::size_t whole = in.size() / 3 * 3;
  const std::size_t rest = in.size() - whole;
  std::size_t o = out.size();
  // The exact final size, as the loops write without checks: 4 bytes make one whole group and a
  // rest of 1, so 4 + 2 = 6 characters are added.
  out.resize(o + whole / 3 * 4 + (rest == 0 ? 0 : rest + 1));
  auto byteAt = [&in](std::size_t k) -> std::uint32_t { return static_cast<unsigned char>(in[k]); };
  for (std::size_t i = 0; i < whole; i += 3) {
    const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    out[o++] = kUrlSafeAlphabet[group >> 18];
    out[o++] = kUrlSafeAlphabet[(group >> 12) & 63];
    out[o++] = kUrlSafeAlphabet[(group >> 6) & 63];
    out[o++] = kUrlSafeAlphabet[group & 63];
  }
  if (rest > 0) {
    const std::uint32_t group = byteAt(whole) << 16 | (rest == 2 ? byteAt(whole + 1) << 8 : 0);
    out[o++] = kUrlSafeAlphabet[group >> 18];
    out[o++] = kUrlSafeAlphabet[(group >> 12) & 63];
    if (rest == 2) out[o++] = kUrlSafeAlphabet[(group >> 6) & 63];
  }
}

Text TextCodec::decodeUrlSafe(TextView text, TextView charsetName) {
  if (text.empty()) return Text();
  // Malformed text and an unknown charset both end as the empty text, which the caller cannot tell
  // from a stored empty text.
  return decodeToString(fromUrlSafe(text), charsetName).value_or(Text());
}

// Decodes directly into `out` as long as each byte is ASCII and so equals its UTF-16 unit. `text`
// must not view `out`, which is resized and overwritten while `text` is still being read.
void TextCodec::assignUrlSafe(Text& out, TextView text, TextView charsetName) {
  // Only text wholly in the URL-safe alphabet, without padding, goes straight through; any
  // other, and bytes past ASCII, take the general way and its answer.
  const auto urlSafeSextet = [](char16_t c) -> int {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'-') return 62;
    if (c == u'_') return 63;
    return -1;
  };
  const bool utf8 = charsetName == texts::kCharsetUtf8;
  // A last group of one character yields one byte from its six bits, as its restored padding
  // decodes.
  const std::size_t size = text.size();
  const std::size_t rest = size % 4;
  // For 7 characters this is 1 * 3 + 2 = 5 bytes; `out` is cut to that size, so the writes below
  // need no checks.
  const std::size_t bytes = size / 4 * 3 + (rest == 0 ? 0 : (rest == 3 ? 2 : 1));
  if (utf8) {
    out.resize(bytes);
    std::size_t o = 0;
    bool ascii = true;
    const auto put = [&](std::uint32_t byte) {
      // Drops the bits that the shifts leave above the byte and that belong to the byte before.
      byte &= 255;
      ascii = ascii && byte < 0x80;
      out[o++] = static_cast<char16_t>(byte);
    };
    std::uint32_t sextets[4];
    for (std::size_t i = 0; i < size && ascii; i += 4) {
      const std::size_t group = std::min<std::size_t>(4, size - i);
      for (std::size_t k = 0; k < 4; ++k) {
        // Places past the end of the text count as zero bits, just as padding does in decode().
        const int value = k < group ? urlSafeSextet(text[i + k]) : 0;
        if (value < 0) {
          ascii = false;
          break;
        }
        sextets[k] = static_cast<std::uint32_t>(value);
      }
      // The break above leaves only the inner loop; without this test the group would be written
      // from sextets that were not all set.
      if (!ascii) break;
      put(sextets[0] << 2 | sextets[1] >> 4);
      if (group >= 3) put(sextets[1] << 4 | sextets[2] >> 2);
      if (group == 4) put(sextets[2] << 6 | sextets[3]);
    }
    if (ascii) return;
  }
  // Replaces whatever the fast loop had written. "w6k", for example, starts with byte 0xC3, so the
  // loop stops after that group and the text is decoded again as UTF-8.
  out = decodeUrlSafe(text, charsetName);
}

Text TextCodec::encodePadSubstituted(TextView text) {
  const std::optional<Text> standard = encodeText(text, texts::kDefaultCharset);
  if (!standard) {
    diagnostics::report("Base64: cannot encode in the default charset");
    // On failure the text comes back unencoded, so the result is not proof that encoding took
    // place.
    return Text(text);
  }
  return TextHelpers::replaceAll(*standard, u"=", texts::kCodecPaddingSubstitute);
}

Text TextCodec::decodePadSubstituted(TextView text) {
  const Text standard = TextHelpers::replaceAll(text, texts::kCodecPaddingSubstitute, u"=");
  if (standard.empty()) return standard;
  std::optional<Text> decoded = decodeToString(standard, texts::kDefaultCharset);
  if (!decoded) {
    diagnostics::report("Base64: malformed padding-substituted value");
    // This is the text with its '=' signs restored, which may differ from the argument.
    return standard;
  }
  return *std::move(decoded);
}

bool TextCodec::holdsSpecialText(TextView text) {
  for (const char16_t* special : texts::kCodecSpecialTexts) {
    if (text.find(special) != TextView::npos) return true;
  }
  return false;
}

Text TextCodec::encodeIfSpecial(TextView text, TextView charsetName) {
  if (!holdsSpecialText(text)) return Text(text);
  const std::optional<Text> standard = encodeText(text, charsetName);
  if (!standard) {
    diagnostics::report("Base64: unknown charset " + toUtf8(charsetName));
    // The marker alone is what decodeIfMarked() reads as the empty text, so the content is not
    // kept in this case.
    return texts::kCodecMarker;
  }
  return texts::kCodecMarker + toUrlSafe(*standard);
}

Text TextCodec::decodeIfMarked(TextView text, TextView charsetName) {
  const TextView marker = texts::kCodecMarker;
  // Text without the marker is taken as stored unencoded, the counterpart of the early return in
  // encodeIfSpecial().
  if (!text.starts_with(marker)) return Text(text);
  return decodeUrlSafe(text.substr(marker.size()), charsetName);
}

}  // namespace vexnor
