/*
 * Splits a text into tokens without keeping a reading place: the caller passes each returned
 * position to the next call. The two modes differ in whether one separator or two in a row end a
 * token.
 */
#include "engine/text_row_tokens.h"

#include <algorithm>

#include "engine/lyric_tokens.h"
#include "foundation/unicode.h"

namespace vexnor {

TextRowTokens::TextRowTokens(TextView text, TextView attachSet, bool eachSeparator)
    : chars_(unicode::codePoints(text)),
      attach_(unicode::codePoints(attachSet)),
      eachSeparator_(eachSeparator) {}

bool TextRowTokens::isSeparator(char32_t c) const {
  if (c != U' ' && c < kFirstCjk) return false;
  return attach_.find(c) == std::u32string::npos;
}

TextRowTokens::Token TextRowTokens::next(int position) const {
  Token token;
  const int count = size();
  int i = std::max(position, 0);
  if (eachSeparator_) {
    // Blanks only part tokens; a CJK character starts one, and what follows
    // it up to the next separator stays with it.
    while (i < count && chars_[static_cast<std::size_t>(i)] == U' ' && isSeparator(U' ')) ++i;
    for (; i < count; ++i) {
      const char32_t c = chars_[static_cast<std::size_t>(i)];
      if (isSeparator(c) && (c == U' ' || !token.text.empty())) break;
      unicode::appendCodePoint(token.text, c);
    }
    token.position = std::max(i, position);
    return token;
  }
  // If blank is a separator, "a b  c" gives "a b " with position 4, then " c": the first blank of
  // the pair stays with the token before it, the second opens the next.
  bool afterSeparator = false;
  for (; i < count; ++i) {
    const char32_t c = chars_[static_cast<std::size_t>(i)];
    const bool separator = isSeparator(c);
    if (separator && afterSeparator) break;
    unicode::appendCodePoint(token.text, c);
    afterSeparator = separator;
  }
  // A start beyond the end comes back unchanged, never moved backwards.
  token.position = std::max(i, position);
  return token;
}

}  // namespace vexnor
