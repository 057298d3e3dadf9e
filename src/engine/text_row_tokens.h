// Reads the tokens of a text row's bar text, one token per event of the
// group head. A separator is a space or a CJK character (U+4E00 and above)
// that the attach set does not hold; a token ends only before the second of
// two separators in a row, so each of two CJK characters in a row is a token
// of its own while single spaces stay inside a token. Characters are code
// points: a character beyond U+FFFF is one character and never cut in two.
#pragma once

#include <string>

#include "foundation/text.h"

namespace vexnor {

class TextRowTokens {
 public:
  static constexpr char32_t kFirstCjk = 0x4E00;

  // With eachSeparator every separator ends a token: blanks are skipped and
  // a CJK character is a token of its own.
  TextRowTokens(TextView text, TextView attachSet, bool eachSeparator = false);

  struct Token {
    Text text;
    // The index of the first character not taken: where the next read starts.
    int position = 0;
  };
  // The token that starts at the character index. At the end of the text the
  // token is empty and the position stays.
  Token next(int position) const;
  int size() const { return static_cast<int>(chars_.size()); }

 private:
  bool isSeparator(char32_t c) const;

  std::u32string chars_;
  std::u32string attach_;
  bool eachSeparator_ = false;
};

}  // namespace vexnor
