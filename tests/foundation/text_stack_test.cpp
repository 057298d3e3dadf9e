/*
 * Checks a stack of texts that works as a history without duplicates. Pushing a text that is
 * already there cuts the stack back to it instead of adding a copy, so a text has at most one
 * index, counted from 0 at the oldest. The other operations take the top entry or one entry by its
 * index, and refuse quietly when there is none.
 */
#include "foundation/text_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexnor {
namespace {

std::vector<Text> textsOf(const TextStack& stack) {
  std::vector<Text> texts;
  for (const TextStackEntry& entry : stack.entries()) texts.push_back(entry.text);
  return texts;
}

// In A, B, C, B the second B finds its equal at index 1, so C goes and B is the top again. Either
// way the text just pushed ends up on top.
TEST(TextStack, PushCutsTheHistoryBackToAnEqualText) {
  struct Case {
    std::vector<Text> pushes;
    std::vector<Text> result;  // oldest first
  };
  const std::vector<Case> cases = {
      {{u"A", u"B", u"C"}, {u"A", u"B", u"C"}},
      {{u"A", u"B", u"C", u"B"}, {u"A", u"B"}},
      {{u"A", u"B", u"C", u"A"}, {u"A"}},
      {{u"A", u"A"}, {u"A"}},
      {{u"A", u"B", u"C", u"C"}, {u"A", u"B", u"C"}},
      // Equal means the same characters: case and prefixes differ.
      {{u"view", u"View", u"views"}, {u"view", u"View", u"views"}},
      // The empty text is a text like any other.
      {{u"", u"A", u""}, {u""}},
  };
  for (const Case& c : cases) {
    TextStack stack;
    for (const Text& text : c.pushes) stack.push(text);
    EXPECT_EQ(textsOf(stack), c.result) << "after " << c.pushes.size() << " pushes";
    EXPECT_EQ(stack.peek(), c.pushes.back());
  }
}

TEST(TextStack, IndexOfFindsOnlyWhatIsStillThere) {
  TextStack stack;
  for (const char16_t* text : {u"A", u"B", u"C", u"D"}) stack.push(text);
  EXPECT_EQ(stack.indexOf(u"A"), 0);
  EXPECT_EQ(stack.indexOf(u"D"), 3);
  EXPECT_EQ(stack.indexOf(u"E"), -1);
  // Cuts off indexes 2 and 3, while B keeps its index 1.
  stack.push(u"B");
  EXPECT_EQ(stack.indexOf(u"C"), -1);
  EXPECT_EQ(stack.indexOf(u"D"), -1);
  EXPECT_EQ(stack.indexOf(u"B"), 1);
}

// An empty text from pop or peek can also be a real entry, so only empty() or size() tells whether
// the stack has run out.
TEST(TextStack, PopAndPeekOnAnEmptyStackGiveTheEmptyText) {
  TextStack stack;
  EXPECT_EQ(stack.peek(), u"");
  EXPECT_EQ(stack.pop(), u"");
  EXPECT_TRUE(stack.empty());

  stack.push(u"A");
  stack.push(u"B");
  EXPECT_EQ(stack.pop(), u"B");
  EXPECT_EQ(stack.peek(), u"A");
  EXPECT_EQ(stack.pop(), u"A");
  EXPECT_EQ(stack.pop(), u"");
  EXPECT_EQ(stack.size(), 0);
}

TEST(TextStack, RemoveAtTakesOneEntryAndRefusesIndexesOutside) {
  TextStack stack;
  for (const char16_t* text : {u"A", u"B", u"C"}) stack.push(text);
  EXPECT_FALSE(stack.removeAt(-1));
  EXPECT_FALSE(stack.removeAt(3));
  EXPECT_EQ(stack.size(), 3);

  // Unlike a push that cuts back, this closes the gap and keeps the entries above.
  EXPECT_TRUE(stack.removeAt(1));
  EXPECT_EQ(textsOf(stack), (std::vector<Text>{u"A", u"C"}));
  // The top two go, as when a view is closed back to the one before.
  EXPECT_TRUE(stack.removeAt(stack.size() - 1));
  // The size is read again because the top index has moved down by one.
  EXPECT_TRUE(stack.removeAt(stack.size() - 1));
  EXPECT_TRUE(stack.empty());
  EXPECT_FALSE(stack.removeAt(0));
}

}  // namespace
}  // namespace vexnor
