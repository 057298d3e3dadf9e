/*
 * Checks how lyric text is split into one token per event: a helper walks the tokenizer through a
 * text, and the tests compare the collected tokens with expected lists.
 */
#include "engine/lyric_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexnor {
namespace {

// Reads every token the way a distribution does, for as many events.
std::vector<Text> read(const Text& text, int events, const Text& punctuation = u"\uFF0C") {
  const LyricTokens tokens(text, u"'", punctuation);
  std::vector<Text> out;
  // Each call resumes from the position the last token returned, so the loop must carry it over;
  // -1 comes before the first character.
  int position = -1;
  for (int i = 0; i < events; ++i) {
    const LyricTokens::Token token = tokens.next(position);
    // Positions may repeat but not go back. ASSERT_GE would not compile here, as it needs a
    // function returning void.
    EXPECT_GE(token.position, position);
    position = token.position;
    out.push_back(token.text);
  }
  return out;
}

TEST(LyricTokensTest, TokensOfATable) {
  struct Case {
    const char* name;
    Text text;
    // Also the length of the expected list: "la" read for 3 events gives "la" and two empty texts.
    int events;
    std::vector<Text> expected;
  };
  const std::vector<Case> cases = {
      {"words at single spaces", u"one two  three", 3, {u"one", u"two", u"three"}},
      {"a star begins the next token", u"al*le", 2, {u"al", u"*le"}},
      {"attached characters never end a token", u"don' t", 1, {u"don't"}},
      {"two CJK characters", u"\u4E2D\u6587", 2, {u"\u4E2D", u"\u6587"}},
      {"CJK with punctuation of the set", u"\u4E2D\uFF0C\u6587", 2, {u"\u4E2D\uFF0C", u"\u6587"}},
      {"punctuation outside the set ends the token", u"\u4E2D\uFF01", 2, {u"\u4E2D", u"\uFF01"}},
      {"surrogate pairs stay whole", u"\U00020000\U00020001", 2, {u"\U00020000", u"\U00020001"}},
      {"a text that runs out early", u"la", 3, {u"la", u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.text, c.events), c.expected);
  }
}

TEST(LyricTokensTest, AnEmptyPunctuationSetKeepsNothingWithCjk) {
  // With the default set the same comma stays in the first token. The outer parentheses keep the
  // list's comma from splitting the macro's arguments.
  EXPECT_EQ(read(u"\u4E2D\uFF0C", 2, u""), (std::vector<Text>{u"\u4E2D", u"\uFF0C"}));
}

}  // namespace
}  // namespace vexnor
