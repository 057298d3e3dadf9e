/*
 * Checks how LayoutNode keeps its ordered list of parts: where new parts go, how they are looked
 * up, and how a rebuild sorts them. The thread through most tests is the cached main part, a
 * pointer and an index that must keep naming the same part while others are put in before it or
 * the list is sorted. The nodes here have no document state or graphics, so the list handling has
 * to work without them.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// The texts of the event's parts in list order.
std::vector<Text> partTexts(const LayoutNode& node) {
  std::vector<Text> out;
  for (const auto& part : node.parts) out.push_back(part->nameText);
  return out;
}

// All three are kind 2 heads, so the node has no main part, and tests that need one add it
// themselves.
LayoutNode threeParts() {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"a");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"b");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"c");
  return node;
}

TEST(LayoutNodeParts, ConstructorStoresItsValuesAndDefaults) {
  const LayoutNode node(nullptr, nullptr, 1, 2, 2003, 4, 1);
  EXPECT_EQ(node.valueCode, 1);
  EXPECT_EQ(node.dots, 2);
  EXPECT_EQ(node.tupletCode, 2003);
  EXPECT_EQ(node.stemMode, 4);
  EXPECT_EQ(node.zeroDuration, 1);
  EXPECT_EQ(node.auxMarker(), -999);
  EXPECT_EQ(node.scale, 1.0f);
  // An event without heads counts as all placeholders, and its main part is null until one is
  // added or found.
  EXPECT_TRUE(node.allHeadsPlaceholder);
  EXPECT_EQ(node.mainPart, nullptr);
  EXPECT_EQ(node.switchFlag(), 0);
  EXPECT_EQ(node.partCount(), 0);
}

// A value set and then taken back must leave no trace in the property text, or two equal events
// would be written differently.
TEST(LayoutNodeParts, RareValuesSetBackToTheirUsualOnesWriteAsAFreshEvent) {
  const LayoutNode fresh;
  LayoutNode changed;
  changed.setSwitchFlag(1);
  changed.setStemRecordCode(7);
  changed.setStemLengthPercent(120);
  changed.setAuxMarker(40);
  changed.setHeadFrame(1);
  changed.setGroupEndMark(LayoutNode::kClosesTupletRun);
  // Shows that the changes do reach the text. Without this, the equality below could hold simply
  // because the text leaves these values out.
  EXPECT_NE(changed.toPropertyText(), fresh.toPropertyText());
  changed.setSwitchFlag(0);
  changed.setStemRecordCode(0);
  changed.setStemLengthPercent(0);
  changed.setAuxMarker(LayoutNode::kUnsetAuxMarker);
  changed.setHeadFrame(0);
  changed.setGroupEndMark(0);
  EXPECT_EQ(changed.toPropertyText(), fresh.toPropertyText());
  // Moved events keep what was set.
  changed.setAuxMarker(40);
  // The move takes over the values set through the setters too; the moved-from event is not used
  // again.
  const LayoutNode moved(std::move(changed));
  EXPECT_EQ(moved.auxMarker(), 40);
}

// Every event of a score is a heap object of its own: at most 168 bytes, which the C library
// serves from its 176-byte chunks.
static_assert(sizeof(LayoutNode) <= 168);

TEST(LayoutNodeParts, TheMainPartsIndexFollowsPartsPutInBeforeIt) {
  // Before the new part goes in, the list is b, m, a with the main part at index 1. Positions up
  // to 1 push it to 2, while larger ones, the append value and the out-of-range 99 leave it at 1.
  // Index and pointer must agree in both cases.
  const int positions[] = {LayoutNode::kFront, 0, 1, 2, 3, LayoutNode::kAppend, 99};
  for (const int position : positions) {
    LayoutNode node;
    node.addPart(LayoutNode::kAppend, LayoutNode::kHeadKind, 0, 0, u"a");
    node.addMainPart(0, 0, u"m");
    node.addPart(LayoutNode::kFront, LayoutNode::kHeadKind, 0, 0, u"b");
    node.addPart(position, LayoutNode::kHeadKind, 0, 0, u"new");
    EXPECT_EQ(node.getPart(node.findMainPart()), node.mainPart) << position;
    EXPECT_EQ(node.getPart(node.findMainPart())->nameText, u"m") << position;
  }
}

TEST(LayoutNodeParts, InsertPositions) {
  struct Case {
    int position;
    std::vector<Text> texts;
  } cases[] = {
      {LayoutNode::kAppend, {u"a", u"b", u"c", u"new"}},
      {LayoutNode::kFront, {u"new", u"a", u"b", u"c"}},
      {-3, {u"new", u"a", u"b", u"c"}},  // clamped to the front
      {7, {u"a", u"b", u"c", u"new"}},   // clamped to the end
      {1, {u"a", u"new", u"b", u"c"}},
      {3, {u"a", u"b", u"c", u"new"}},
  };
  // Each case starts from a fresh list, because an insertion changes what the next position would
  // mean.
  for (const auto& c : cases) {
    LayoutNode node = threeParts();
    node.addPart(c.position, 4, 0, 0, u"new");
    EXPECT_EQ(partTexts(node), c.texts) << c.position;
  }
}

TEST(LayoutNodeParts, NewPartTakesKindNumberValueAndPlacement) {
  LayoutNode node;
  for (int kind : {0, 2, 4, 11, 12, 13}) {
    const ElementPainter& part = node.addPart(LayoutNode::kAppend, kind, 5, 2, u"x");
    EXPECT_EQ(part.kind, kind);
    EXPECT_EQ(part.level, 5);
    EXPECT_EQ(part.accidentalShown, 2);
    EXPECT_EQ(part.nameText, u"x");
    EXPECT_EQ(part.size, 36.0f);
    // Kinds 4, 11 and 12 start with style 3, and the other kinds tried here with 0.
    EXPECT_EQ(part.style, kind == 4 || kind == 11 || kind == 12 ? 3 : 0) << kind;
  }
}

TEST(LayoutNodeParts, MainPartIsFoundAndCached) {
  LayoutNode node = threeParts();
  // A result of 0 does not prove that part 0 is the main part. With none in the list the call
  // still returns the cached index, so mainPart has to be checked for null as well.
  EXPECT_EQ(node.findMainPart(), 0);  // none: the cached index stays
  EXPECT_EQ(node.mainPart, nullptr);

  // Kind 3 is what makes a part the main one. It goes in at index 2, between b and c.
  node.addPart(2, 3, 0, 0, u"main");
  EXPECT_EQ(node.findMainPart(), 2);
  EXPECT_EQ(node.mainPart, node.getPart(2));

  // The cache holds; a part put in before the main part moves its index along.
  node.addPart(LayoutNode::kFront, 4, 0, 0, u"t");
  EXPECT_EQ(node.findMainPart(), 3);
  EXPECT_EQ(node.mainPart, node.getPart(3));

  // Unlike addPart, this takes no position: the new part goes to the front with kind 3 and
  // replaces the cached main part at once.
  ElementPainter& added = node.addMainPart(1, 0, u"m2");
  EXPECT_EQ(node.mainPart, &added);
  EXPECT_EQ(added.kind, 3);
  EXPECT_EQ(node.getPart(0), &added);
}

TEST(LayoutNodeParts, GetPartAndKind2Index) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 4, 0, 0, u"t");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"h0");
  node.addPart(LayoutNode::kAppend, 3, 0, 0, u"m");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"h1");
  // Indices outside the list give null instead of failing, on both sides.
  EXPECT_EQ(node.getPart(-1), nullptr);
  EXPECT_EQ(node.getPart(4), nullptr);
  EXPECT_EQ(node.getPart(3)->nameText, u"h1");
  // The argument counts kind 2 parts only. The list is t, h0, m, h1, so number 1 is h1 at index 3,
  // with the main part skipped, and a number past the last gives -1.
  EXPECT_EQ(node.indexOfKind2Part(0), 1);
  EXPECT_EQ(node.indexOfKind2Part(1), 3);
  EXPECT_EQ(node.indexOfKind2Part(2), -1);
}

TEST(LayoutNodeParts, TextPartsAreFoundOrMade) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"h");
  // The number is matched against the level of kind 4 parts. With false a miss gives null and adds
  // nothing; with true a labelled part is appended.
  EXPECT_EQ(node.findTextPart(7, false), nullptr);
  ElementPainter* made = node.findTextPart(7, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, 4);
  EXPECT_EQ(made->level, 7);
  EXPECT_EQ(made->extraText, texts::kNewTextPartLabel);
  EXPECT_EQ(node.getPart(1), made);
  // The second request finds the part made by the first, so the count stays at 2.
  EXPECT_EQ(node.findTextPart(7, true), made);
  EXPECT_EQ(node.partCount(), 2);
}

TEST(LayoutNodeParts, MarkedTextIsTheLastMarkedTextPart) {
  LayoutNode node;
  EXPECT_EQ(node.findMarkedText(), u"");
  const Text first = Text(texts::kTextPartMarker) + u"90";
  const Text second = Text(texts::kTextPartMarker) + u"120";
  node.addPart(LayoutNode::kAppend, 4, 0, 0, first);
  node.addPart(LayoutNode::kAppend, 4, 0, 0, second);
  node.addPart(LayoutNode::kAppend, 4, 0, 0, u"plain");
  node.addPart(LayoutNode::kAppend, 11, 0, 0, first);  // not a text part of kind 4
  // The search wants both kind 4 and the marker: the plain text after the second part and the kind
  // 11 part with the marker are passed over. Of the two that match, the later wins.
  EXPECT_EQ(node.findMarkedText(), second);
}

TEST(LayoutNodeParts, OffsetFromEnd) {
  struct Case {
    int seen, main, total, offset;
  } cases[] = {
      {1, 0, 1, 0},   // the only head
      {0, 0, 1, 1},   // one-head events give every part 1
      {1, 2, 3, 2},   // before the main head
      {3, 2, 3, 0},   // the main head
      {4, 2, 5, -2},  // after it
      {5, 2, 5, -1},
  };
  // Up to the main head the value is the total less the heads seen, as 3 - 1 = 2. After it the
  // value is negative and runs up to -1 at the last head: the fourth of five gives -2.
  for (const auto& c : cases)
    EXPECT_EQ(LayoutNode::offsetFromEnd(c.seen, c.main, c.total), c.offset) << c.seen << " " << c.main;
}

// Order codes of heads are pitch numbers: at level -4 the sharp-list index.
TEST(LayoutNodeParts, RebuildSortsDownToTheMainPartThenUp) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, -4, 0, u"3");   // 5
  node.addPart(LayoutNode::kAppend, 2, -4, 0, u"5#");  // 9
  node.addPart(LayoutNode::kAppend, 3, -4, 0, u"4#");  // 7
  node.rebuildParts();
  // The lowest head becomes the main part whatever its kind was before. Here "3" with code 5 takes
  // over kind 3, and "4#", which had it, turns into an ordinary kind 2 head.
  EXPECT_EQ(partTexts(node), (std::vector<Text>{u"5#", u"4#", u"3"}));
  EXPECT_EQ(node.mainPart, node.getPart(2));
  EXPECT_EQ(node.getPart(2)->kind, 3);
  EXPECT_EQ(node.getPart(1)->kind, 2);
  EXPECT_EQ(node.mainPartIndex, 2);

  // Marks of equal code keep their order; those after the main part run upward.
  LayoutNode marks;
  marks.addPart(LayoutNode::kAppend, 4, 0, 0, u"below1");  // -800
  marks.addPart(LayoutNode::kAppend, 2, -4, 0, u"1");      // 1
  marks.addPart(LayoutNode::kAppend, 1, 0, 0, u"span");    // 1000
  marks.addPart(LayoutNode::kAppend, 4, 0, 0, u"below2");  // -800
  marks.addPart(LayoutNode::kAppend, 9, 0, 0, u"group");   // 900
  marks.addPart(LayoutNode::kAppend, 4, 1, 0, u"above");   // 800
  marks.addPart(LayoutNode::kAppend, 11, 0, 0, u"low");    // -1011
  marks.rebuildParts();
  // Above the only head the codes fall 1000, 900, 800 to 1. After it they rise again: -1011, then
  // the two at -800, where below1 stays ahead of below2 because it was added first.
  EXPECT_EQ(partTexts(marks),
            (std::vector<Text>{u"span", u"group", u"above", u"1", u"low", u"below1", u"below2"}));
  EXPECT_EQ(marks.mainPart->nameText, u"1");
}

TEST(LayoutNodeParts, RebuildWithoutHeadsKeepsTheCachedMainPart) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 4, 0, 0, u"a");
  node.addPart(LayoutNode::kAppend, 1, 0, 0, u"b");
  node.rebuildParts();
  // No head means nothing to promote, so the pointer stays null, yet the parts are still sorted: b
  // with code 1000 comes before a with -800.
  EXPECT_EQ(node.mainPart, nullptr);
  EXPECT_EQ(partTexts(node), (std::vector<Text>{u"b", u"a"}));
}

// A cached main part that has stopped being a head keeps its place in the
// cache, and its index follows it through the sort.
TEST(LayoutNodeParts, RebuildKeepsTheIndexOfACachedMainPartThatMoved) {
  LayoutNode node;
  ElementPainter& formerHead = node.addMainPart(0, 0, u"a");
  // Changed after addMainPart has cached the part, so the cache points at a part that is no longer
  // a head and the list holds no head at all.
  formerHead.kind = 4;
  node.addPart(LayoutNode::kAppend, 1, 0, 0, u"b");
  node.rebuildParts();
  ASSERT_EQ(node.mainPart, &formerHead);
  // The sort puts b first and moves the former head from index 0 to 1. A stale index of 0 would
  // name b while the pointer still names a.
  EXPECT_EQ(node.getPart(node.mainPartIndex), &formerHead);
}

}  // namespace
}  // namespace vexnor
