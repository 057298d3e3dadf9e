/*
 * Cuts a lyric text into tokens in one forward scan. The code points are decoded once at
 * construction and next() keeps no state, so a caller walks the text by passing each returned
 * position back in.
 */
#include "engine/lyric_tokens.h"

#include <algorithm>

#include "foundation/unicode.h"

namespace vexnor {
namespace {

constexpr char32_t kSpace = U' ';
constexpr char32_t kTokenStart = U'*';
// Stands for the character after the last one; it matches no ending rule, so the last token leaves
// the loop.
constexpr char32_t kNone = 0;

}  // namespace

LyricTokens::LyricTokens(TextView text, TextView attachSet, TextView punctuation)
    : chars_(unicode::codePoints(text)),
      attach_(unicode::codePoints(attachSet)),
      punctuation_(unicode::codePoints(punctuation)) {}

LyricTokens::Token LyricTokens::next(int position) const {
  Token token;
  const int count = size();
  for (int i = std::max(position + 1, 0); i < count; ++i) {
    const char32_t c = chars_[static_cast<std::size_t>(i)];
    const char32_t after = i + 1 < count ? chars_[static_cast<std::size_t>(i) + 1] : kNone;
    if (c == kSpace) continue;
    bool ends = false;
    // Checked first, so even a following space does not end the token: with '-' attached, "a- b"
    // reads as "a-b".
    if (attach_.find(c) != std::u32string::npos) {
      ends = false;
    } else if (after >= kFirstCjk &&
               (punctuation_.empty() || punctuation_.find(after) == std::u32string::npos)) {
      ends = true;
    } else {
      ends = after == kSpace || after == kTokenStart;
    }
    unicode::appendCodePoint(token.text, c);
    if (ends) {
      token.position = std::max(after == kSpace ? i + 1 : i, position);
      return token;
    }
  }
  token.position = std::max(count, position);
  return token;
}

}  // namespace vexnor
