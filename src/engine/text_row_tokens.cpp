#include "engine/text_row_tokens.h"

#include <algorithm>

#include "engine/lyric_tokens.h"
#include "foundation/unicode.h"

namespace vexnor {

TextRowTokens::TextRowTokens(TextView text, TextView attachSet)
    : chars_(unicode::codePoints(text)), attach_(unicode::codePoints(attachSet)) {}

bool TextRowTokens::isSeparator(char32_t c) const {
  if (c != U' ' && c < kFirstCjk) return false;
  return attach_.find(c) == std::u32string::npos;
}

TextRowTokens::Token TextRowTokens::next(int position) const {
  Token token;
  const int count = size();
  int i = std::max(position, 0);
  bool afterSeparator = false;
  for (; i < count; ++i) {
    const char32_t c = chars_[static_cast<std::size_t>(i)];
    const bool separator = isSeparator(c);
    if (separator && afterSeparator) break;
    unicode::appendCodePoint(token.text, c);
    afterSeparator = separator;
  }
  token.position = std::max(i, position);
  return token;
}

}  // namespace vexnor
