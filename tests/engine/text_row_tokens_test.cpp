/*
 * Tests how TextRowTokens cuts a text into the pieces that successive events take. The helper
 * calls next repeatedly, handing each returned position to the following call, and collects the
 * texts for comparison with a table. One table runs with the separator flag off, where a lone
 * space can stay inside a token, and the other with it on, where blanks only divide tokens and are
 * dropped.
 */
#include "engine/text_row_tokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexnor {
namespace {

// Reads tokens the way a text row does, for as many events.
std::vector<Text> read(const Text& text, int events, bool eachSeparator = false) {
  // U+FF0C is in the set, so it joins its neighbours in the cases below, while U+FF01 is not and
  // comes out alone.
  const TextRowTokens tokens(text, u"'\uFF0C", eachSeparator);
  std::vector<Text> out;
  int position = 0;
  for (int i = 0; i < events; ++i) {
    const TextRowTokens::Token token = tokens.next(position);
    // Equality is allowed: once the text is used up, further calls return empty tokens and stay
    // where they are.
    EXPECT_GE(token.position, position);
    position = token.position;
    out.push_back(token.text);
  }
  // A case must ask for enough events to use up its whole text, or this fails.
  EXPECT_EQ(position, tokens.size());
  return out;
}

TEST(TextRowTokensTest, TokensOfATable) {
  struct Case {
    const char* name;
    Text text;
    int events;
    std::vector<Text> expected;
  };
  const std::vector<Case> cases = {
      {"two CJK characters", u"\u4E2D\u6587", 2, {u"\u4E2D", u"\u6587"}},
      {"CJK with punctuation of the set stays one token",
       u"\u4E2D\u6587\uFF0C",
       2,
       {u"\u4E2D", u"\u6587\uFF0C"}},
      {"a set character between CJK joins them", u"\u4E2D\uFF0C\u6587", 1, {u"\u4E2D\uFF0C\u6587"}},
      {"CJK-range punctuation outside the set is a token of its own",
       u"\u4E2D\uFF01",
       2,
       {u"\u4E2D", u"\uFF01"}},
      {"surrogate pairs stay whole", u"\U00020000\U00020001", 2, {u"\U00020000", u"\U00020001"}},
      {"a surrogate pair after a letter", u"a\U00020000\U00020001", 2, {u"a\U00020000", u"\U00020001"}},
      {"a single space stays inside a token", u"ab cd", 1, {u"ab cd"}},
      {"two spaces end a token after the first", u"ab  cd", 2, {u"ab ", u" cd"}},
      {"a space then CJK", u"ab \u4E2D", 2, {u"ab ", u"\u4E2D"}},
      {"a text that runs out early", u"\u4E2D", 3, {u"\u4E2D", u"", u""}},
      {"an empty text", u"", 2, {u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.text, c.events), c.expected);
  }
}

TEST(TextRowTokensTest, EverySeparatorEndsASyllable) {
  struct Case {
    const char* name;
    Text text;
    int events;
    std::vector<Text> expected;
  };
  // In the mixed case the comma stays with the character before it, the blank is dropped, x ends
  // at the next CJK character and y stays attached to that one.
  const std::vector<Case> cases = {
      {"single spaces", u"la li lo", 3, {u"la", u"li", u"lo"}},
      {"runs of blanks and blanks at the ends", u"  la   li ", 3, {u"la", u"li", u""}},
      {"CJK characters after a word", u"ab\u4E2D\u6587", 3, {u"ab", u"\u4E2D", u"\u6587"}},
      {"what follows a CJK character up to a separator stays",
       u"\u4E2D\uFF0C x\u6587y",
       3,
       {u"\u4E2D\uFF0C", u"x", u"\u6587y"}},
      {"surrogate pairs stay whole", u"\U00020000 \U00020001", 2, {u"\U00020000", u"\U00020001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.text, c.events, true), c.expected);
  }
}

}  // namespace
}  // namespace vexnor
