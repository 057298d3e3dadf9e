// An element group's parts, property text, document element, measuring and hit test.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "element_group_fixture.h"
#include "layout/connector_painter.h"
#include "layout/layout_texts.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/position_record.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

using ElementGroupRecord = test_support::ElementGroupTest;

TEST_F(ElementGroupRecord, FixedPartsInListOrder) {
  ASSERT_EQ(group_->partCount(), ElementGroup::kFixedPartCount);
  EXPECT_EQ(group_->part(ElementGroup::kSymbolIndex), &group_->symbolPart);
  EXPECT_EQ(group_->part(ElementGroup::kBelowIndex), &group_->belowPart);
  EXPECT_EQ(group_->part(ElementGroup::kNumberIndex), &group_->numberPart);
  EXPECT_EQ(group_->part(ElementGroup::kLetterIndex), &group_->letterPart);
  EXPECT_EQ(group_->part(ElementGroup::kAboveIndex), &group_->abovePart);
  // A new group already has its number part set up as a text of kind 4, with no attribute applied.
  EXPECT_EQ(group_->numberPart.kind, 4);
  EXPECT_EQ(group_->numberPart.size, 35.0f);
  EXPECT_EQ(group_->numberPart.wholeText, 0);
  // A negative index gives null and adds nothing, while an index inside the list gives the
  // existing part.
  EXPECT_EQ(group_->getOrAppendElement(-1), nullptr);
  EXPECT_EQ(group_->getOrAppendElement(2), &group_->numberPart);
  // Past the end a new part is appended, whatever the index.
  ElementPainter* added = group_->getOrAppendElement(40);
  EXPECT_EQ(group_->partCount(), 6);
  EXPECT_EQ(group_->part(5), added);
}

TEST_F(ElementGroupRecord, PropertyText) {
  group_->applyAttributes(u"barline=3;through=1");
  EXPECT_EQ(group_->barStyle, 3);
  EXPECT_EQ(group_->through, 1);
  // The value is 1 before the loop, so three toggles give 0, 1 and 0.
  for (const int expected : {0, 1, 0}) {
    group_->applyAttributes(u"through=toggle");
    EXPECT_EQ(group_->through, expected);
  }
  // One text can set several parts. A text above makes its part kind 4 with size 40, and a symbol
  // gets size 140 / 3, about 46.7. Nothing has been drawn yet, so the fixed above part takes the
  // text and the list keeps its length.
  group_->applyAttributes(u"above=Allegro;symbol=4;lowerkind=7");
  EXPECT_EQ(group_->abovePart.kind, 4);
  EXPECT_EQ(group_->abovePart.nameText, u"Allegro");
  EXPECT_EQ(group_->abovePart.size, 40.0f);
  EXPECT_EQ(group_->symbolPart.kind, 4);
  EXPECT_EQ(group_->symbolPart.size, 140.0f / 3.0f);
  EXPECT_EQ(group_->belowPart.kind, 7);
  EXPECT_EQ(group_->partCount(), ElementGroup::kFixedPartCount);

  // A second text while the first has been drawn is added, not replaced.
  group_->abovePart.spanDrawn = true;
  group_->applyAttributes(u"above=dolce");
  EXPECT_EQ(group_->abovePart.nameText, u"Allegro");
  ASSERT_EQ(group_->partCount(), 6);
  EXPECT_EQ(group_->part(5)->nameText, u"dolce");

  // A number that does not read is skipped and reported; the rest applies.
  EXPECT_FALSE(group_->applyAttributes(u"barline=x;through=0"));
  EXPECT_EQ(group_->barStyle, 3);
  EXPECT_EQ(group_->through, 0);
  EXPECT_TRUE(group_->applyAttributes(u"unknown=4"));
}

TEST_F(ElementGroupRecord, ElementTextRoundTrip) {
  // Quotes and angle brackets have a meaning in the element text, so they must be escaped on
  // writing and restored on reading for the name to survive.
  group_->applyAttributes(u"barline=5;through=1;above=Fine \"<x>\";symbol=4");
  group_->appendElement().nameText = u"extra";
  group_->numberPart.nameText = u"{lbl:A1}%bar%";
  const Text written = group_->toAttributeText();

  ElementGroup back(state_.get(), hub_.get());
  // The reading group starts with the fixed parts, so the sixth part has to be created while
  // reading.
  back.readAttributes(XmlNode(written, texts::kGroupTag), texts::kProgramVersion);
  EXPECT_EQ(back.barStyle, 5);
  EXPECT_EQ(back.through, 1);
  ASSERT_EQ(back.partCount(), 6);
  EXPECT_EQ(back.abovePart.nameText, u"Fine \"<x>\"");
  EXPECT_EQ(back.part(5)->nameText, u"extra");
  // Writing the read group again must give the same text, which also covers written values that
  // are not compared one by one above.
  EXPECT_EQ(back.toAttributeText(), written);
}

TEST_F(ElementGroupRecord, AGroupReadAgainAfterOthersEqualsOneReadAlone) {
  // A load reads many groups one after another: each group must come out as it reads alone,
  // also over a group holding an added part of its own.
  const auto written = [&](const std::function<void(ElementGroup&)>& fill) {
    ElementGroup group(state_.get(), hub_.get());
    fill(group);
    return group.toAttributeText();
  };
  const std::pair<const char*, Text> cases[] = {
      {"fresh", written([](ElementGroup&) {})},
      {"style, texts and an added part", written([](ElementGroup& group) {
         group.applyAttributes(u"barline=5;through=1;above=Fine;symbol=4");
         group.appendElement().nameText = u"extra";
       })},
      {"connector items", written([](ElementGroup& group) {
         group.numberPart.editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"Serif", u"36");
       })},
      {"fewer parts than the fixed ones",
       u"<edgegroup barline=\"2\"><part kind=\"4\" text=\"QQ\"></part></edgegroup>"},
  };
  // Reads the element into a group that already holds a changed number text and, if asked, an
  // added part. Anything the reading leaves behind from before shows up in the text returned.
  const auto read = [&](TextView element, bool overAddedPart) {
    ElementGroup group(state_.get(), hub_.get());
    if (overAddedPart) group.appendElement().nameText = u"stale";
    group.numberPart.nameText = u"before";
    group.readAttributes(XmlNode(element, texts::kGroupTag), texts::kProgramVersion);
    return group.toAttributeText();
  };
  // The results of the first pass are the reference: slot 0 without an added part beforehand, slot
  // 1 with one. The two slots are not compared with each other, only with later readings of the
  // same kind.
  std::vector<std::array<Text, 2>> alone;
  for (const auto& [name, element] : cases) alone.push_back({read(element, false), read(element, true)});

  // Repeating all cases in turn puts each reading after different ones. State kept between
  // readings, outside the group, would make a later result differ from its reference.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].first);
      EXPECT_EQ(read(cases[i].second, false), alone[i][0]);
      EXPECT_EQ(read(cases[i].second, true), alone[i][1]);
    }
  }
}

TEST_F(ElementGroupRecord, AttributeValuesAnswerTheThroughKey) {
  group_->through = 1;
  // Four keys are asked for but there are two slots: only "through" takes a slot, once for each
  // time it occurs. "barline" and "above" take none, so a value's place in the output is not its
  // key's place in the list.
  std::array<Text, 2> out;
  group_->getAttributeValues(u"barline;through;above;through", out);
  EXPECT_EQ(out, (std::array<Text, 2>{u"1", u"1"}));
}

TEST_F(ElementGroupRecord, ElementTextGoesToAPartOrTheGroup) {
  // The old glyph text must go when the name changes, otherwise the part would keep showing "old".
  // It is left empty here, to be built again from the new name.
  group_->belowPart.setGlyphText(u"old");
  group_->setElementText(ElementGroup::kBelowIndex, u"text=pizz.");
  EXPECT_EQ(group_->belowPart.glyphText(), u"");
  EXPECT_EQ(group_->belowPart.nameText, u"pizz.");
  // The group's edit index sends the text to the group's own attributes and not to a part.
  group_->setElementText(ElementGroup::kGroupEditIndex, u"barline=2");
  EXPECT_EQ(group_->barStyle, 2);
}

TEST_F(ElementGroupRecord, ElementTextWithTheCellPlaceholderGoesToTheCell) {
  ElementRecord cell;
  ItemRecord row;
  // Replaced literally, every time it occurs; the group is left alone.
  group_->barStyle = 3;
  // With "4" as the value, the single placeholder gives the number 4 and the doubled one the text
  // "44".
  group_->setElementText(ElementGroup::kGroupEditIndex, u"cellnumber=%cell%;numbertext=%cell%%cell%", &cell,
                         &row, u"4");
  EXPECT_EQ(cell.number, 4);
  EXPECT_EQ(cell.numberText, u"44");
  EXPECT_EQ(group_->barStyle, 3);
  // Without a cell, or at another index, the placeholder text is the group's (and reads as nothing).
  group_->setElementText(ElementGroup::kGroupEditIndex, u"barline=%cell%", nullptr, &row, u"5");
  EXPECT_EQ(group_->barStyle, 3);
  // A cell is given here too, but the text holds no placeholder, so it still applies to the group.
  group_->setElementText(ElementGroup::kGroupEditIndex, u"barline=1", &cell, &row, u"5");
  EXPECT_EQ(group_->barStyle, 1);
}

TEST_F(ElementGroupRecord, ClearElement) {
  struct Case {
    int index;
    int partsLeft;
    int barStyle;
  };
  // Each group starts with six parts, five fixed and one added. Clearing a fixed part keeps its
  // place in the list, as the fixed indices depend on it, while clearing index 5 removes the added
  // part. Indices outside the list, 6 and -1, clear the group's bar style instead.
  const std::vector<Case> cases = {
      {0, 6, 3}, {1, 6, 3}, {2, 6, 3}, {3, 6, 3}, {4, 6, 3}, {5, 5, 3}, {6, 6, 0}, {-1, 6, 0},
  };
  for (const Case& c : cases) {
    ElementGroup g(state_.get(), hub_.get());
    g.barStyle = 3;
    g.symbolPart.kind = 4;
    g.belowPart.kind = 4;
    g.abovePart.kind = 4;
    g.appendElement();
    g.clearElement(c.index);
    EXPECT_EQ(g.partCount(), c.partsLeft) << c.index;
    EXPECT_EQ(g.barStyle, c.barStyle) << c.index;
    EXPECT_EQ(g.symbolPart.kind, c.index == 0 ? 0 : 4) << c.index;
    EXPECT_EQ(g.belowPart.kind, c.index == 1 ? 0 : 4) << c.index;
    EXPECT_EQ(g.abovePart.kind, c.index == 4 ? 0 : 4) << c.index;
    // The number part has kind 4 in every case, even when index 2 itself is cleared, unlike the
    // other fixed parts checked here, which drop to 0.
    EXPECT_EQ(g.numberPart.kind, 4) << c.index;
  }
}

TEST_F(ElementGroupRecord, MeasureSpec) {
  struct Case {
    const char16_t* spec;
    std::array<float, 3> out;
  };
  // The three values are the total width, the start of the first solid line and the width after
  // the last one. For "gap:3,line:2,gap:4,dots:5" they are 3 + 2 + 4 + 5 = 14, then 3, then 4 + 5
  // = 9. Without a solid line the start is -1 and the last value is the whole width; a dash does
  // not count as a solid line.
  const std::vector<Case> cases = {
      {u"", {0.0f, -1.0f, 0.0f}},
      {u"gap:3,line:2,gap:4,dots:5", {14.0f, 3.0f, 9.0f}},
      {u"line:2,gap:5,line:7", {14.0f, 0.0f, 0.0f}},
      {u"dash:2", {2.0f, -1.0f, 2.0f}},
      // Only part 0 counts; names the drawing ignores are counted.
      {u"other:4,line:1|line:90", {5.0f, 4.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> out{};
    EXPECT_EQ(ElementGroup::measureSpec(c.spec, out), c.out[0]);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(ElementGroup::measureSpecTotal(c.spec), c.out[0]);
  }
}

TEST_F(ElementGroupRecord, MeasureStyle) {
  struct Case {
    int style;
    float scale;
    float width;
    float leadIn;
    float tail;
    float extra;
  };
  // Widths are the spec's totals times the scale: style 3 is 14 wide, so 21 at scale 1.5. Style
  // 102 measures by its last two digits, like 2. For style 5 the lead-in of 15 is the room for the
  // dots and gaps before the first line, and 15 + 2 + 5 + 7 gives 29.
  const std::vector<Case> cases = {
      {1, 1.0f, 2.0f, 0.0f, 0.0f, 2.0f},
      {3, 1.5f, 21.0f, 0.0f, 0.0f, 21.0f},
      {102, 1.0f, 9.0f, 0.0f, 0.0f, 9.0f},
      // -2 measures like 2 but adds no extra width.
      {-2, 1.0f, 9.0f, 0.0f, 0.0f, 0.0f},
      {-3, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {9, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {5, 1.0f, 29.0f, 15.0f, 0.0f, 29.0f},
      // Without a solid line the lead-in is negative.
      {6, 2.0f, 4.0f, -2.0f, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    group_->effectiveStyle = c.style;
    group_->measureStyle(c.scale);
    EXPECT_EQ(group_->width, c.width) << c.style;
    EXPECT_EQ(group_->leadIn, c.leadIn) << c.style;
    EXPECT_EQ(group_->tail, c.tail) << c.style;
    EXPECT_EQ(group_->getExtraWidth(), c.extra) << c.style;
  }
  // The order matters, an end followed by a start, and the codes are compared whole: 105 is not
  // reduced to 5 as it is when measuring.
  EXPECT_TRUE(ElementGroup::isRepeatJoin(5, 4));
  EXPECT_FALSE(ElementGroup::isRepeatJoin(105, 4));
  EXPECT_FALSE(ElementGroup::isRepeatJoin(4, 5));
}

TEST_F(ElementGroupRecord, PreparePartsGivesTheLabel) {
  struct Case {
    const char16_t* text;
    const char16_t* label;
  };
  // The label is the text between "{lbl:" and the next closing brace, and what surrounds it is
  // ignored. A missing closing brace, or one that stands before the opening, gives an empty label.
  const std::vector<Case> cases = {
      {u"{lbl:Coda}%bar%", u"Coda"}, {u"x{lbl:}", u""}, {u"{lbl:Coda", u""}, {u"}{lbl:", u""}, {u"Coda", u""},
  };
  for (const Case& c : cases) {
    group_->numberPart.nameText = c.text;
    // The flag is set again for each case so that the check below shows prepareParts clearing it.
    // A new layout must not use the symbol's earlier position as an anchor.
    group_->symbolPart.spanDrawn = true;
    EXPECT_EQ(group_->prepareParts(*hub_, 1.0f, state_.get()), c.label) << std::u16string(c.text).size();
    EXPECT_FALSE(group_->symbolPart.spanDrawn);
    EXPECT_FALSE(group_->symbolPart.bounds.isSet);
  }
}

TEST_F(ElementGroupRecord, PreparePartsCopiesTheSymbolWhenAsked) {
  group_->applyAttributes(u"symbol=4");
  group_->prepareParts(*hub_, 1.0f, state_.get());
  EXPECT_EQ(group_->abovePart.kind, 0);
  // The copy depends on this state flag: the same call before it left the above part at kind 0.
  // Kind, name and size are then all taken from the symbol.
  state_->partCopy = true;
  group_->prepareParts(*hub_, 1.0f, state_.get());
  EXPECT_EQ(group_->abovePart.kind, 4);
  EXPECT_EQ(group_->abovePart.nameText, group_->symbolPart.nameText);
  EXPECT_EQ(group_->abovePart.size, group_->symbolPart.size);
}

TEST_F(ElementGroupRecord, HitTest) {
  group_->box.set(100.0f, 100.0f, 110.0f, 300.0f);
  group_->abovePart.bounds.set(90.0f, 60.0f, 130.0f, 90.0f);
  PositionRecord record;
  // The point lies above the group's box, which begins at 100, but inside the above part's bounds
  // from 60 to 90, so the hit names that part. The bar index and the group's side are copied from
  // the arguments into the record.
  group_->hitTest(105.0f, 80.0f, record, 0, 7, PositionRecord::kClosingGroup);
  EXPECT_EQ(record.barIndex, 7);
  EXPECT_EQ(record.rowIndex, PositionRecord::kClosingGroup);
  EXPECT_EQ(record.eventIndex, ElementGroup::kAboveIndex);
  EXPECT_EQ(record.priority, 1);

  // A mark hit replaces a miss, but never an exact hit or a better one.
  GlyphBox* mark =
      group_->glyphs.openOrCloseMark(0, GlyphPainter::kStartSide, 1, 100.0f, 100.0f, 105.0f, 300.0f, true);
  ASSERT_NE(mark, nullptr);
  PositionRecord onMark;
  // The point (102, 200) would be inside the old box and count as an exact hit on the group.
  // Moving the box away leaves the mark, from 100 to 105 across and 100 to 300 down, as the one
  // thing under the point, hence distance 0.
  group_->box.set(0.0f, 0.0f, 1.0f, 1.0f);
  group_->hitTest(102.0f, 200.0f, onMark, 0, 7, PositionRecord::kOpeningGroup);
  EXPECT_EQ(onMark.eventIndex, ElementGroup::kMarkLevel);
  EXPECT_EQ(onMark.partIndex, 0);
  EXPECT_EQ(onMark.distance, 0.0f);

  PositionRecord better;
  // The record carries the best hit found so far between calls. With priority 2 already in it, the
  // same mark does not take it over.
  better.priority = 2;
  group_->hitTest(102.0f, 200.0f, better, 0, 7, PositionRecord::kOpeningGroup);
  EXPECT_NE(better.eventIndex, ElementGroup::kMarkLevel);
}

}  // namespace
}  // namespace vexnor
