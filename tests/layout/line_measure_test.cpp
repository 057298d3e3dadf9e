/*
 * Builds small scores row by row and bar by bar, lets the page renderer measure one line of them,
 * and checks the extents, row visibility, spacings and label columns left on the line's slots,
 * parts, bars and cells. Settings, row fields and index entries have to be in place before a line
 * is fetched, because the fetch helper measures only a line that the cache hands out dirty. A test
 * that changes its inputs and fetches the same key again therefore invalidates the lines first.
 * Label tests add a second step after measuring, which also looks at the line before.
 */
#include <gtest/gtest.h>

#include "layout/line_layout_fixture.h"
#include "model/document_settings.h"
#include "model/index_entry.h"

namespace vexnor {
namespace {

using test_support::ScoreBuilder;

constexpr int kNoteKind = 2;

class LineMeasureTest : public test_support::LineLayoutTest {
 protected:
  ItemRecord& item(int row) { return *rows_.getItem(row); }
  // Makes the row a sub-row of the head row.
  void joinGroup(int row, int head) {
    // The sub-row is tied to its head by the head's id, not by its row index. Renumbering comes
    // last so that it sees the new kind and group.
    item(row).kind = ItemRecord::kSubRowKind;
    item(row).groupId = item(head).id;
    rows_.renumberItems();
  }
  // A line index entry for the key in the current group: spacing texts and indent text.
  void addEntry(int key, TextView spacings, TextView indent) {
    // The result is a position in the current group, so it is used at once to reach the entry. A
    // second call with the same key would replace both texts.
    const int at = index_.findOrAdd(0, 0, 0, key);
    IndexEntry& entry = *index_.currentGroup()[static_cast<std::size_t>(at)];
    entry.setPieceText(spacings);
    entry.numberText = Text(indent);
  }
};

// ---- Part extents ----

TEST_F(LineMeasureTest, PartExtentsAlignedByMode) {
  // Mode 1 gives both parts the larger top: 4 and 6 become 6 and 6. In the other modes listed each
  // part keeps its own top, so 4 and 6 stay.
  struct Case {
    int mode;
    float first;
    float second;
  };
  // The note parts just before the main part of events in two bars have tops 4 and 6.
  for (const Case c : {Case{1, 6.0f, 6.0f}, Case{2, 4.0f, 6.0f}, Case{0, 4.0f, 6.0f}, Case{7, 4.0f, 6.0f}}) {
    SCOPED_TRACE(c.mode);
    startOver();
    const int row = score_->addRow(0);
    score_->addBars(2);
    score_->addEvent(0, row);
    score_->addEvent(1, row);
    ElementPainter& a = score_->part(score_->addPart(0, row, 0, kNoteKind));
    ElementPainter& b = score_->part(score_->addPart(1, row, 0, kNoteKind));
    a.baseTop = 4.0f;
    b.baseTop = 6.0f;
    // 99 matches no expected value, so the test also proves that measuring writes the extent in
    // the modes that don't align.
    a.topExtent = b.topExtent = 99.0f;
    settings_->value26 = c.mode;
    line(1, 0, 1);
    EXPECT_EQ(a.topExtent, c.first);
    EXPECT_EQ(b.topExtent, c.second);
  }
}

TEST_F(LineMeasureTest, PartsBeyondTheLevelsAreNotAligned) {
  const int row = score_->addRow(0);
  score_->addBars(2);
  score_->addEvent(0, row);
  score_->addEvent(1, row);
  // 128 note parts before the main part: the first stands at level 228.
  ElementPainter* farA = nullptr;
  ElementPainter* farB = nullptr;
  // Each pass overwrites the pointers, so after the loop they hold the part added last in each
  // bar.
  for (int i = 0; i < 128; ++i) {
    farA = &score_->part(score_->addPart(0, row, 0, kNoteKind));
    farB = &score_->part(score_->addPart(1, row, 0, kNoteKind));
  }
  farA->baseTop = 4.0f;
  farB->baseTop = 6.0f;
  // 1 is neither part's top, so finding it unchanged shows that the part was passed over, not
  // merely given its own top of 4.
  farA->topExtent = 1.0f;
  settings_->value26 = 1;
  line(1, 0, 1);
  EXPECT_EQ(farA->topExtent, 1.0f);
  // The neighbouring part is still within the levels and must be handled as usual, so the limit
  // cuts off single parts and not the whole event.
  EXPECT_EQ(score_->event(0, row, 0).getPart(1)->topExtent, score_->event(1, row, 0).getPart(1)->baseTop);
}

// ---- Rows shown ----

TEST_F(LineMeasureTest, RowHidingMode1) {
  struct Case {
    const char* name;
    bool firstHasEvents;
    bool selectSecond;
    std::vector<bool> visible;  // head, head, sub-row of the second head
  };
  // The sub-row has events in every case, yet it always follows its head: its own content does not
  // save a blank head. With both heads blank, the first is hidden and the second stays, bringing
  // its sub-row along.
  const Case cases[] = {
      {"a blank row is hidden with its sub-row", true, false, {true, false, false}},
      {"the selection keeps a blank row shown", true, true, {true, true, true}},
      {"the last head row stays when all are blank", false, false, {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    settings_->value2 = 1;
    const int first = score_->addRow(0);
    const int second = score_->addRow(0);
    const int sub = score_->addRow(0);
    joinGroup(sub, second);
    score_->addBars(2);
    for (int b = 0; b < 2; ++b) {
      if (c.firstHasEvents) score_->addEvent(b, first);
      score_->addEvent(b, sub);
      score_->bar(b).layout(rows_);
    }
    // Selecting a single place in the row is enough to keep it, and its sub-row, shown on the
    // whole line.
    if (c.selectSecond) selection_->togglePath(1, second, 0, -1, -1);
    const auto l = line(1, 0, 1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(l->slots[static_cast<std::size_t>(r)].visible, c.visible[r]) << r;
  }
}

TEST_F(LineMeasureTest, EveryShownRowIsShownInMode0) {
  const int first = score_->addRow(0);
  const int second = score_->addRow(0);
  score_->addBars(1);
  score_->addEvent(0, first);
  item(second).shown = false;
  const auto l = line(1, 0, 0);
  EXPECT_TRUE(l->slots[0].visible);
  EXPECT_FALSE(l->slots[1].visible);
  // Emptiness is recorded for a hidden row too. The list beside it holds only the shown rows'
  // indexes, each followed by a comma.
  EXPECT_TRUE(l->slots[1].allEmpty);
  EXPECT_EQ(l->visibleRowList, u"0,");
}

// ---- Spacing ----

TEST_F(LineMeasureTest, GroupSpacingAfterTheMembersOfTheGroupBefore) {
  // A head row, its numbered sub-row with content, and a second head row whose top spacing
  // is 2 more or 2 less than the sub-row's height.
  struct Case {
    // The second head's spacing is what its top gap has left once the sub-row's height is taken
    // off. A remainder of -2 becomes 0 unless negative spacing is switched on.
    float topGapOverMembers;
    bool negativeSpacing;
    float spacing;
  };
  for (const Case c : {Case{2.0f, false, 2.0f}, Case{-2.0f, false, 0.0f}, Case{-2.0f, true, -2.0f}}) {
    SCOPED_TRACE(c.topGapOverMembers);
    startOver();
    const int head = score_->addRow(0);
    const int member = score_->addRow(0);
    const int next = score_->addRow(0);
    joinGroup(member, head);
    score_->addBars(2);
    // Content and line both sit in bar 1, because a line starting at bar 0 would drop the first
    // head's spacing and the last check would fail.
    for (int r : {head, member, next}) score_->addEvent(1, r);
    const float members = line(1, 1, 1)->slots[static_cast<std::size_t>(member)].rowHeight;
    ASSERT_GT(members, 0.0f);

    // The first fetch only served to learn the sub-row's height. Without this the same key could
    // return that clean line and the new gap would never be measured.
    renderer_->invalidateLines();
    item(next).topGap = members + c.topGapOverMembers;
    settings_->value11 = c.negativeSpacing ? 1 : 0;
    const auto l = line(1, 1, 1);
    EXPECT_FLOAT_EQ(l->slots[static_cast<std::size_t>(next)].groupSpacing, c.spacing);
    EXPECT_FLOAT_EQ(l->slots[static_cast<std::size_t>(head)].groupSpacing, item(head).topGap);
  }
}

TEST_F(LineMeasureTest, TheFirstLineDropsTheSpacingOfItsFirstShownRow) {
  struct Case {
    const char* name;
    int first;
    int keepFlag;
    bool dropped;
  };
  const Case cases[] = {
      {"first line", 0, 0, true}, {"first line, kept", 0, 1, false}, {"later line", 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    const int row = score_->addRow(0);
    item(row).topGap = 30.0f;
    score_->addBars(2);
    settings_->value23 = c.keepFlag;
    const auto l = line(1, c.first, c.first, 0.0f);
    const LinePainterSlot& s = l->slots[0];
    EXPECT_EQ(s.groupSpacing, c.dropped ? 0.0f : 30.0f);
    // The row's own height still includes the 30 of its gap; the line's height is what loses it
    // when the spacing is dropped.
    EXPECT_FLOAT_EQ(l->height, s.rowHeight - (c.dropped ? 30.0f : 0.0f));
  }
}

TEST_F(LineMeasureTest, LineIndexSpacingTexts) {
  const int first = score_->addRow(0);
  const int second = score_->addRow(0);
  score_->addBars(1);
  // The first text is the line's top spacing and row 0's; the second row 1's, in percent of
  // the row's unit height; a marker may lead; other texts count as 0.
  struct Case {
    const char16_t* texts;
    float top;
    float row1;
  };
  const float unit0 = item(first).lineHeight = 40.0f;
  const float unit1 = item(second).lineHeight = 20.0f;
  // 50 percent of 40 gives a top spacing of 20, and 25 percent of 20 gives row 1 a spacing of 5
  // once the marker is skipped. A second point, a minus sign, a letter or an exponent makes a text
  // count as 0.
  for (const Case c : {Case{u"50,#25,", 0.5f * unit0, 0.25f * unit1}, Case{u"1.5.1,-3,", 0.0f, 0.0f},
                       Case{u"x,12e1,", 0.0f, 0.0f}}) {
    SCOPED_TRACE(toUtf8(c.texts));
    index_.clear();
    renderer_->invalidateLines();
    addEntry(1, c.texts, u"");
    const auto l = line(1, 0, 0);
    EXPECT_FLOAT_EQ(l->topSpacing, c.top);
    EXPECT_FLOAT_EQ(l->slots[1].lineRowSpacing, c.row1);
    // Row 0's share is carried by the line's top spacing alone, so its slot stays at 0 and the
    // amount is not counted twice.
    EXPECT_EQ(l->slots[0].lineRowSpacing, 0.0f);
  }
}

TEST_F(LineMeasureTest, StaffSubRowsShareTheirHeadsMeasures) {
  const int head = score_->addRow(-3);
  const int sub = score_->addRow(-3);
  joinGroup(sub, head);
  score_->addBars(1);
  score_->addEvent(0, head);
  const auto l = line(1, 0, 0);
  const LinePainterSlot& h = l->slots[0];
  const LinePainterSlot& s = l->slots[1];
  // The sub-row takes no height of its own, which is why the group is exactly as high as its head,
  // while the body and above extents are copied from the head.
  EXPECT_EQ(s.rowHeight, 0.0f);
  EXPECT_EQ(s.bodyHeight, h.bodyHeight);
  EXPECT_EQ(s.aboveExtent, h.aboveExtent);
  EXPECT_EQ(h.groupHeight, h.rowHeight);
  EXPECT_EQ(l->headRowCount, 1);
}

TEST_F(LineMeasureTest, MarkedBarRangeReachesAboveTheLine) {
  const int row = score_->addRow(0);
  score_->addBars(3);
  for (int b = 0; b < 3; ++b) score_->addEvent(b, row);
  score_->addPart(1, row, 0, 5, u"~bow");
  score_->addPart(1, row, 0, -5, u"", ScoreBuilder::Side::kBelow);
  line(1, 0, 2);
  // With no marked range on the line, every bar holds -1.
  for (int b = 0; b < 3; ++b) EXPECT_EQ(score_->bar(b).openingGroup.lineOffset, -1.0f) << b;

  renderer_->invalidateLines();
  // Opening and closing on the same bar make a range of one bar, 1 to 1. The resulting offset is
  // still given to all three bars, so the mark's height is shared along the line.
  score_->bar(1).openingGroup.symbolPart.kind = 7;
  score_->bar(1).closingGroup.symbolPart.kind = -7;
  const auto l = line(1, 0, 2);
  const float reach = l->slots[0].spanLayout.aboveHeightInRange(1, 1) - l->slots[0].aboveExtent;
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(score_->bar(b).openingGroup.lineOffset, reach) << b;
    EXPECT_EQ(score_->bar(b).closingGroup.lineOffset, reach) << b;
  }
}

// ---- Labels ----

class LineLabelTest : public LineMeasureTest {
 protected:
  // Two numbered rows over two bars; the first bar names them with a full and a short label.
  void makeScore() {
    for (int r = 0; r < 2; ++r) score_->addRow(0);
    score_->addBars(2);
    for (int r = 0; r < 2; ++r) {
      for (int b = 0; b < 2; ++b) score_->addEvent(b, r);
    }
    // The text before the upright stroke is the full label, the one after it the short label. Only
    // bar 0 carries them, so a line starting at bar 1 has to find them from there.
    score_->cell(0, 0).getOrCreateHeaderItem(ElementRecord::kNameItem).nameText = u"Violin|Vln";
    score_->cell(0, 1).getOrCreateHeaderItem(ElementRecord::kNameItem).nameText = u"Cello|Vc";
  }
  std::shared_ptr<LayoutLine> labelled(int key, int bar, const LayoutLine* previous) {
    auto l = line(key, bar, bar, 0.0f, previous);
    // The line before goes into both steps, since it decides between full labels (mode 0) and
    // short ones (mode 2).
    renderer_->placeLineLabels(bar, bar, key, *l, previous);
    return l;
  }
};

TEST_F(LineLabelTest, FullLabelsFirstThenShortOnes) {
  makeScore();
  const auto first = labelled(1, 0, nullptr);
  EXPECT_EQ(first->labelMode, 0);
  EXPECT_EQ(score_->cell(0, 0).nameText, u"Violin");
  EXPECT_GT(score_->cell(0, 0).nameWidth, 0.0f);
  const float widest = std::max(score_->cell(0, 0).nameWidth, score_->cell(0, 1).nameWidth);
  EXPECT_EQ(first->indent, widest);

  const auto second = labelled(2, 1, first.get());
  EXPECT_EQ(second->labelMode, 2);
  EXPECT_EQ(score_->cell(1, 0).nameText, u"Vln");
  EXPECT_EQ(score_->cell(1, 1).nameText, u"Vc");
}

TEST_F(LineLabelTest, ALineWhoseShownRowsChangeGetsFullLabels) {
  makeScore();
  settings_->value2 = 1;
  const auto first = labelled(1, 0, nullptr);
  // The second line shows both rows, so its list no longer matches this one and the labels return
  // to full.
  first->visibleRowList = u"0,";  // as if the second row had been hidden on it
  const auto second = labelled(2, 1, first.get());
  EXPECT_EQ(second->labelMode, 0);

  settings_->value28 = 1;
  // With this setting short labels are used even when there is no line before. The unused key 3
  // makes sure that a new line is measured.
  EXPECT_EQ(labelled(3, 1, nullptr)->labelMode, 2);
}

TEST_F(LineLabelTest, IndentFromTheLineIndexAndTheLabelGap) {
  makeScore();
  addEntry(1, u"", u"25.4");
  rows_.labelGap = 3.0f;
  const auto l = labelled(1, 0, nullptr);
  const float widest = std::max(score_->cell(0, 0).nameWidth, score_->cell(0, 1).nameWidth);
  // The indent text is in millimetres: 25.4 of them are one inch, which is the scale base in
  // layout units.
  EXPECT_EQ(l->entryIndent, static_cast<float>(state_->uiScaleBase));
  // The gap is added once, to the widest label, and not once per row.
  EXPECT_EQ(l->indent, l->entryIndent + (widest + 3.0f));
}

TEST_F(LineLabelTest, ASingleShownRowHasNoLabelColumn) {
  score_->addRow(0);
  score_->addBars(1);
  score_->addEvent(0, 0);
  score_->cell(0, 0).getOrCreateHeaderItem(ElementRecord::kNameItem).nameText = u"Flute";
  rows_.filterActive = true;
  const auto l = labelled(1, 0, nullptr);
  EXPECT_EQ(l->headRowCount, 1);
  EXPECT_EQ(l->indent, 0.0f);
  // The name is left blank as well as the indent, although the header item still holds its text.
  EXPECT_EQ(score_->cell(0, 0).nameText, u"");
}

}  // namespace
}  // namespace vexnor
