// Reads the tokens of a lyric text one at a time, each going to one event of
// a sub-row: a word ends at a space or before a '*', and a CJK character is a
// token of its own unless the character after it is punctuation that stays
// with it. Characters are code points, so a character beyond U+FFFF is never
// cut in two.
#pragma once

#include <string>

#include "foundation/text.h"

namespace vexnor {

class LyricTokens {
 public:
  // Characters from this one up are read as CJK.
  static constexpr char32_t kFirstCjk = 0x4E00;

  // attachSet: characters that never end a token; punctuation: CJK-range
  // characters that stay with the token before them.
  LyricTokens(TextView text, TextView attachSet, TextView punctuation);

  struct Token {
    Text text;
    // The character index the next read starts after.
    int position = -1;
  };
  // The token that starts after the character index (-1: from the start).
  // Past the end the token is empty and the position lies past the last
  // character.
  Token next(int position) const;
  int size() const { return static_cast<int>(chars_.size()); }

 private:
  std::u32string chars_;
  std::u32string attach_;
  std::u32string punctuation_;
};

}  // namespace vexnor
