/*
 * Splits text into tokens, hands them to the main parts of a cell's events, and gathers them back
 * into text. A token is a word, a bracketed group, a slash for a blank, or a single wide character
 * with its punctuation. assignTokens returns the text it did not use, which lets RowText carry one
 * text across a row of cells. The helpers cellOf and texts build the cells and read out the result
 * in event order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document_state_fixture.h"
#include "foundation/foundation_texts.h"
#include "model/element_record.h"
#include "model/model_texts.h"
#include "model/row_text.h"

namespace vexnor {
namespace {

class CellTokensTest : public test_support::DocumentStateTest {
 protected:
  // A cell of events with main parts; a zero-duration value per event.
  std::unique_ptr<ElementRecord> cellOf(const std::vector<int>& zeroDurations) {
    auto cell = std::make_unique<ElementRecord>();
    cell->init(state_.get(), hub_.get());
    for (int zero : zeroDurations) {
      // The "?" marks an event that no assignment has touched, so expected lists can tell a
      // skipped event from a blanked one.
      cell->insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, zero, u"?", u"", 1);
    }
    return cell;
  }

  // The shared name does no harm: before "::" the language looks up only namespaces, types and
  // templates, so texts::kBlankText still means the namespace.
  static std::vector<Text> texts(const ElementRecord& cell) {
    std::vector<Text> out;
    for (const auto& node : cell.events) out.push_back(node->mainPart->nameText);
    return out;
  }
};

TEST_F(CellTokensTest, AssignTokens) {
  const Text blank = texts::kBlankText;
  struct Case {
    const char* name;
    // One entry per event; 1 makes a zero-duration event. Such an event is skipped while tokens
    // last but blanked once they run out: {0, 1, 0} with "a" gives a, blank, blank.
    std::vector<int> zero;
    Text text;
    // A start on a zero-duration event with no free one after it still uses that event: from 1 in
    // {0, 1}, "a b c" puts "a" there.
    int start;
    // With false a leading "~" is a token by itself, so "~ab a~b" gives "~", "ab" and "a~b". With
    // true it stays part of its word.
    bool flag;
    std::vector<Text> expected;
    // A word uses up the space behind it and a wide character does not. Text that ends in a wide
    // character therefore leaves " ", while a last word leaves nothing. When the start lies past
    // the events the text comes back unchanged.
    Text rest;
  };
  const Case cases[] = {
      {"more words than events", {0, 0}, u"one two three", 0, true, {u"one", u"two"}, u"three "},
      {"slash gives the blank text", {0, 0, 0}, u"la/lo", 0, true, {u"la", blank, u"lo"}, u""},
      {"bracket keeps its space", {0, 0}, u"[a b]c", 0, true, {u"a b", u"c"}, u""},
      {"unclosed bracket runs to the end", {0, 0}, u"x [a b", 0, true, {u"x", u"a b"}, u""},
      {"wide characters one each",
       {0, 0, 0},
       u"\u4F60\u597D\u5417",
       0,
       true,
       {u"\u4F60", u"\u597D", u"\u5417"},
       u" "},
      {"trailing punctuation joins",
       {0, 0},
       u"\u4F60\u3002\u597D",
       0,
       true,
       {u"\u4F60\u3002", u"\u597D"},
       u" "},
      {"leading punctuation joins a word",
       {0, 0},
       u"\u300C\u4F60 ok",
       0,
       true,
       {u"\u300C", u"\u4F60"},
       u" ok "},
      {"surrogate pair stays whole",
       {0, 0, 0},
       u"\U00020000\U00020001a",
       0,
       true,
       {u"\U00020000", u"\U00020001", u"a"},
       u""},
      {"surrogate pair ends a word whole", {0, 0}, u"ab\U00020000", 0, true, {u"ab", u"\U00020000"}, u" "},
      {"extra character alone on numbered rows", {0, 0, 0}, u"~ab a~b", 0, false, {u"~", u"ab", u"a~b"}, u""},
      {"extra character in a word elsewhere", {0, 0}, u"~ab", 0, true, {u"~ab", blank}, u""},
      {"zero-duration events are passed over", {0, 1, 0}, u"a b", 0, true, {u"a", u"?", u"b"}, u""},
      {"fewer tokens leave the blank text", {0, 1, 0}, u"a", 0, true, {u"a", blank, blank}, u""},
      {"last event takes a token when none is free", {0, 1}, u"a b c", 1, true, {u"?", u"a"}, u"b c "},
      {"empty text blanks from the start", {0, 0, 0}, u"", 1, true, {u"?", blank, blank}, u""},
      {"negative start counts as 0", {0}, u"x y", -5, true, {u"x"}, u"y "},
      {"start past the events does nothing", {0, 0}, u"x y", 2, true, {u"?", u"?"}, u"x y"},
      {"cell without events takes one token", {}, u"x y", 0, true, {}, u"y "},
  };
  for (const Case& c : cases) {
    auto cell = cellOf(c.zero);
    EXPECT_EQ(cell->assignTokens(c.text, c.start, c.flag), c.rest) << c.name;
    EXPECT_EQ(texts(*cell), c.expected) << c.name;
  }
}

TEST_F(CellTokensTest, CountTokens) {
  // The counts follow the same splitting: "a/b" is 3 because the slash is a token too, empty
  // brackets give none, and the full stop in the "ab" case joins the wide character before it.
  const std::pair<Text, int> cases[] = {
      {u"one two", 2},    {u"\u4F60\u597D\u5417", 3},
      {u"[]", 0},         {u"", 0},
      {u"a/b", 3},        {u"  a  ", 1},
      {u"ab\u4F60.", 2},  {u"\U00020000\U00020001", 2},
      {u"[a b] c, d", 3}, {u"~ab", 1},
  };
  for (const auto& [text, count] : cases) {
    EXPECT_EQ(ElementRecord::countTokens(text, *state_), count) << toUtf8(text);
  }
}

TEST_F(CellTokensTest, CellTextReadsBackAsTheSameTokens) {
  auto cell = cellOf({0, 0, 1, 0, 0, 0, 0});
  cell->assignTokens(u"la [a b] x / \u4F60 mi", 0, true);
  const Text text = cell->cellText(true);
  // The third event has no duration and is left out. Brackets return around the token that
  // contains a space, the blank is written as a slash, and no space is put where a bracket or wide
  // character already separates tokens.
  EXPECT_EQ(text, u"la [a b]x /\u4F60mi");
  // The second cell needs the same zero-duration pattern, or the tokens would land on other
  // events.
  auto again = cellOf({0, 0, 1, 0, 0, 0, 0});
  again->assignTokens(text, 0, true);
  EXPECT_EQ(texts(*again), texts(*cell));
}

TEST_F(CellTokensTest, RowTextSpreadsOverTheCellsAndComesBack) {
  auto first = cellOf({0, 0});
  auto empty = cellOf({});
  auto last = cellOf({0, 1, 0, 0});
  ElementRecord* const cells[] = {first.get(), nullptr, empty.get(), last.get()};
  // The first cell takes "do re", the null entry nothing, the cell without events "mi", and the
  // last cell "fa so la" around its zero-duration event. "ti" finds no place, so neither it nor
  // "mi" is in the collected text.
  RowText::distribute(cells, u"do re mi fa so la ti", true);
  EXPECT_EQ(texts(*first), (std::vector<Text>{u"do", u"re"}));
  // A cell without events takes one token.
  EXPECT_EQ(texts(*last), (std::vector<Text>{u"fa", u"?", u"so", u"la"}));

  const ElementRecord* const read[] = {first.get(), nullptr, empty.get(), last.get()};
  const Text collected = RowText::collect(read, true);
  EXPECT_EQ(collected, u"do re  fa so la");

  RowText::distribute(cells, u"x", true);
  // Blanks after the last word are not written as slashes, so the collected text is just "x".
  EXPECT_EQ(RowText::collect(read, true), u"x");
  // Events the text does not reach are blanked, taking time or not.
  EXPECT_EQ(texts(*last), std::vector<Text>(4, texts::kBlankText));
}

}  // namespace
}  // namespace vexnor
