// The one Base64 codec, in four forms:
// - standard: RFC 4648 with '=' padding;
// - URL-safe: '-' and '_' for '+' and '/', no padding;
// - padding-substituted: standard alphabet, each '=' written as
//   texts::kCodecPaddingSubstitute, the text's bytes in the default charset;
// - marked: texts::kCodecMarker followed by the URL-safe form, used only for a
//   text that holds one of the special texts (texts::kCodecSpecialTexts).
//
// Bytes are std::string. Decoding is lenient: every character that is neither
// '=' nor in the alphabet is dropped first, so spaces and line breaks are
// ignored. Every operation is safe to call from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text.h"

namespace vexnor {

class TextCodec {
 public:
  // ---- Standard form ----
  // 4 x ceil(n / 3) bytes; no line breaks.
  static std::string encode(std::string_view bytes);
  static Text encodeToString(std::string_view bytes);
  // The empty text stays empty; no value for an unknown charset name.
  static std::optional<Text> encodeText(TextView text, TextView charsetName);
  // No value when the cleaned text is empty or its length is not a multiple
  // of 4. A '=' before the last group counts as six zero bits.
  static std::optional<std::string> decode(TextView text);
  // The empty text stays empty; no value when decoding fails or the charset
  // name is unknown.
  static std::optional<Text> decodeToString(TextView text, TextView charsetName);

  // ---- URL-safe form ----
  // The empty text stays empty; an unknown charset is reported and gives the
  // empty text.
  static Text encodeUrlSafe(TextView text, TextView charsetName);
  // encodeUrlSafe's text appended to `out`, without the texts between.
  static void appendUrlSafe(Text& out, TextView text, TextView charsetName);
  // Missing padding is restored; any failure gives the empty text, unreported.
  static Text decodeUrlSafe(TextView text, TextView charsetName);
  // out = decodeUrlSafe(text, charsetName), written in out's own room when the text decodes
  // to ASCII in UTF-8, as nearly every stored text of a document does.
  static void assignUrlSafe(Text& out, TextView text, TextView charsetName);

  // ---- Padding-substituted form (default charset) ----
  // A failure is reported and gives the text unchanged.
  static Text encodePadSubstituted(TextView text);
  // A failure is reported and gives the encoded text with its '=' restored.
  static Text decodePadSubstituted(TextView text);

  // ---- Marked form ----
  // The text unchanged unless it holds a special text; then the marker and the
  // URL-safe form. An unknown charset is reported and gives the marker alone.
  static Text encodeIfSpecial(TextView text, TextView charsetName);
  // decodeUrlSafe of what follows a leading marker; any other text unchanged.
  static Text decodeIfMarked(TextView text, TextView charsetName);
  static bool holdsSpecialText(TextView text);
};

}  // namespace vexnor
