#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/document_root_fixture.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/model_texts.h"
#include "model/row_list_fixture.h"

namespace vexnor {
namespace {

class RowCommandTest : public test_support::WithDocumentRoot<test_support::RowListTest> {
 protected:
  // Rows of the kinds named by the letters (one character each), and bars
  // whose cells carry their row's name, so that a move shows in every bar.
  void buildRows(const std::vector<int>& kinds, TextView names, int bars = 2) {
    appendRows(kinds);
    for (int i = 0; i < rows_.itemCount(); ++i)
      rows_.getItem(i)->name = Text(1, names[static_cast<std::size_t>(i)]);
    for (int b = 0; b < bars; ++b) root_->insertPart(ElementReader::kAppend, u"4/4");
    for (int b = 0; b < bars; ++b) {
      for (int i = 0; i < rows_.itemCount(); ++i)
        root_->getPart(b)->getRecord(i)->nameText = rows_.getItem(i)->name;
    }
  }
  // The row names in order; each bar's cells must follow them.
  Text order() const {
    Text names;
    for (int i = 0; i < rows_.itemCount(); ++i) names += rows_.getItem(i)->name;
    for (int b = 0; b < root_->getPartCount(); ++b) {
      Text cells;
      const ElementOps& bar = *root_->getPart(b);
      for (int i = 0; i < bar.cellCount(); ++i) cells += bar.getRecord(i)->nameText;
      EXPECT_EQ(cells, names) << "bar " << b;
    }
    return names;
  }
  int indexOfName(TextView name) const {
    for (int i = 0; i < rows_.itemCount(); ++i) {
      if (rows_.getItem(i)->name == name) return i;
    }
    return -1;
  }
  ElementRecord& cell(int bar, int row) const { return *root_->getPart(bar)->getRecord(row); }
  // Value codes and dots of the cell's events.
  std::vector<std::pair<int, int>> values(const ElementRecord& c) const {
    std::vector<std::pair<int, int>> out;
    for (const auto& event : c.events) out.emplace_back(event->valueCode, event->dots);
    return out;
  }
};

// ---- Moves ----

TEST_F(RowCommandTest, MovesKeepRowsAndCellsTogether) {
  // Groups: A with sub-row a and attached rows x, y; B with sub-row b; C alone.
  const std::vector<int> kinds = {0, 2, 1, 1, 0, 2, 0};
  const TextView names = u"AaxyBbC";
  struct Case {
    const char16_t* row;
    const char16_t* command;
    const char16_t* expected;
  };
  for (const Case& c : {
           // An attached row moves among its group's head and attached rows.
           Case{u"y", u"move=-1", u"AayxBbC"},
           Case{u"x", u"move=-1", u"xAayBbC"},
           Case{u"x", u"move=1", u"AayxBbC"},
           // It never leaves its group: the walk stops at the next group.
           Case{u"x", u"move=5", u"AayxBbC"},
           Case{u"y", u"move=1", u"AaxyBbC"},
           Case{u"x", u"move=-5", u"xAayBbC"},
           // Other kinds move their whole group, in order, group by group.
           Case{u"C", u"move=-1", u"AaxyCBb"},
           Case{u"C", u"move=-2", u"CAaxyBb"},
           Case{u"b", u"move=-1", u"BbAaxyC"},
           Case{u"a", u"move=1", u"BbAaxyC"},
           // Down by 2 with one group after it: after the last row.
           Case{u"B", u"move=2", u"AaxyCBb"},
           // The first group up and the last group down stay.
           Case{u"A", u"move=-1", u"AaxyBbC"},
           Case{u"C", u"move=3", u"AaxyBbC"},
           // A count that is no integer, or 0, moves nothing.
           Case{u"A", u"move=two", u"AaxyBbC"},
           Case{u"A", u"move=0", u"AaxyBbC"},
       }) {
    root_->clearParts();
    rows_.clear();
    buildRows(kinds, names);
    rows_.applyItemCommand(indexOfName(c.row), c.command, *root_);
    EXPECT_EQ(order(), c.expected) << toUtf8(c.row) << " " << toUtf8(c.command);
  }
}

TEST_F(RowCommandTest, AnAttachedRowBelowAnotherGroupStays) {
  // x belongs to C's group but stands under A: the row above is another group.
  buildRows({0, 1, 0}, u"AxC");
  rows_.getItem(1)->groupId = rows_.getItem(2)->id;
  rows_.applyItemCommand(1, u"move=-1", *root_);
  EXPECT_EQ(order(), u"AxC");
}

TEST_F(RowCommandTest, MoveRowPlacesBeforeOrAfterTheAnchor) {
  buildRows({0, 0, 0, 0}, u"ABCD");
  ItemRecord* a = rows_.getItem(0);
  ItemRecord* c = rows_.getItem(2);
  ItemRecord* d = rows_.getItem(3);
  EXPECT_EQ(rows_.moveRow(false, *root_, a, c), a);
  EXPECT_EQ(order(), u"BCAD");
  rows_.moveRow(true, *root_, d, rows_.getItem(0));
  EXPECT_EQ(order(), u"DBCA");
  // After an anchor at the front means in front of it; no anchor means the front.
  rows_.moveRow(false, *root_, c, rows_.getItem(0));
  EXPECT_EQ(order(), u"CDBA");
  rows_.moveRow(true, *root_, a, nullptr);
  EXPECT_EQ(order(), u"ACDB");
  // A row that is not in the list is left out of it.
  ItemRecord outside;
  EXPECT_EQ(rows_.moveRow(true, *root_, &outside, a), &outside);
  EXPECT_EQ(order(), u"ACDB");
}

// ---- Attributes ----

TEST_F(RowCommandTest, FontSizeSpreadsOverTheHeadAndItsSubRows) {
  buildRows({0, 2, 2, 1, 2}, u"Hstau", 1);
  rows_.applyItemCommand(0, u"fontsize=30", *root_);
  std::vector<float> sizes;
  for (int i = 0; i < rows_.itemCount(); ++i) sizes.push_back(rows_.getItem(i)->fontSize);
  // The attached row ends the walk: the sub-row after it keeps its size.
  EXPECT_EQ(sizes, (std::vector<float>{30.0f, 30.0f, 30.0f, 12.0f, 12.0f}));
  EXPECT_EQ(rows_.applyToGroup(0, u"font=Serif", *root_), 3);
  EXPECT_EQ(rows_.getItem(2)->fontSpec, u"Serif");
}

TEST_F(RowCommandTest, ToggleAndRelativeItemsTakeEffectOncePerCommand) {
  buildRows({0, 2}, u"Hs", 1);
  ItemRecord& head = *rows_.getItem(0);
  head.topGapPercent = u"50";
  rows_.applyItemCommand(0, u"namesync=toggle;topgap=+10;fontsize=20;name=N", *root_);
  EXPECT_EQ(head.syncName, 1);
  EXPECT_EQ(head.topGapPercent, u"60.0");
  EXPECT_EQ(head.fontSize, 20.0f);
  EXPECT_EQ(head.name, u"N");

  // Each row the command reaches takes the toggle once: the sub-row before
  // the top gap item turns the command to the head.
  head.syncName = 0;
  rows_.applyItemCommand(1, u"namesync=toggle;topgap=60", *root_);
  EXPECT_EQ(head.syncName, 1);
  EXPECT_EQ(rows_.getItem(1)->syncName, 1);
}

TEST_F(RowCommandTest, TheTopGapKeyTurnsTheCommandToTheHead) {
  buildRows({0, 2}, u"Hs", 1);
  rows_.applyItemCommand(1, u"topgap=70;name=G", *root_);
  EXPECT_EQ(rows_.getItem(0)->topGapPercent, u"70");
  EXPECT_EQ(rows_.getItem(0)->name, u"G");
  EXPECT_EQ(rows_.getItem(1)->name, u"s");

  // Without its head the command applies nothing further.
  rows_.getItem(1)->groupId = 12345;
  EXPECT_FALSE(rows_.applyItemCommand(1, u"topgap=70;name=X", *root_));
  EXPECT_EQ(rows_.getItem(1)->name, u"s");
}

TEST_F(RowCommandTest, AMovedRowKeepsTheCommandsAttributes) {
  buildRows({0, 0, 0}, u"ABC", 1);
  rows_.applyItemCommand(0, u"move=1;namesync=1", *root_);
  EXPECT_EQ(order(), u"BAC");
  EXPECT_EQ(rows_.getItem(1)->syncName, 1);
  EXPECT_EQ(rows_.getItem(0)->syncName, 0);
}

TEST_F(RowCommandTest, ResultTellsWhetherTheEventsWereUpdated) {
  buildRows({0}, u"A", 1);
  EXPECT_FALSE(rows_.applyItemCommand(-1, u"fontsize=30", *root_));
  EXPECT_FALSE(rows_.applyItemCommand(0, u"", *root_));
  EXPECT_FALSE(rows_.applyItemCommand(0, u"name=B", *root_));
  EXPECT_TRUE(rows_.applyItemCommand(0, u"fontsize=30", *root_));
  EXPECT_FALSE(rows_.applyItemCommand(0, u"convert=nothing", *root_));
  EXPECT_EQ(rows_.getItem(0)->type, ItemRecord::kNumberedType);
}

// ---- Conversions ----

TEST_F(RowCommandTest, NumberedToStaffAndBack) {
  buildRows({0, 2, 0}, u"HsO", 1);
  // A half note in numbered notation: a quarter and a beat.
  ElementRecord& head = cell(0, 0);
  head.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"3", u"", 1);
  head.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, texts::kContinuationText, u"", 1);
  head.isEmpty = false;

  rows_.applyItemCommand(1,
                         Text(texts::kRowCommandConvertKey) + u"=" + texts::kConvertToStaff +
                             texts::kRowConvertSeparator + texts::kClefBass,
                         *root_);
  for (int i : {0, 1}) {
    EXPECT_EQ(rows_.getItem(i)->type, ItemRecord::kStaffType);
    EXPECT_EQ(rows_.getItem(i)->clef, texts::kClefBass);
    EXPECT_EQ(rows_.getItem(i)->topGapPercent, u"20.0");
  }
  // Another group is left alone.
  EXPECT_EQ(rows_.getItem(2)->type, ItemRecord::kNumberedType);
  EXPECT_EQ(values(head), (std::vector<std::pair<int, int>>{{-1, 0}}));

  rows_.applyItemCommand(0, Text(texts::kRowCommandConvertKey) + u"=" + texts::kConvertToNumbered, *root_);
  for (int i : {0, 1}) {
    EXPECT_EQ(rows_.getItem(i)->type, ItemRecord::kNumberedType);
    EXPECT_EQ(rows_.getItem(i)->clef, u"");
    EXPECT_EQ(rows_.getItem(i)->topGapPercent, u"43.333332");
  }
  EXPECT_EQ(values(head), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
}

TEST_F(RowCommandTest, ToStaffWithoutAClefTakesTheDefaultOne) {
  buildRows({0}, u"H", 1);
  EXPECT_EQ(rows_.numberedRowsToStaff(*root_, texts::kClefAlto, 0), 1);
  EXPECT_EQ(rows_.staffRowsToNumbered(*root_, 0), 1);
  rows_.applyItemCommand(0, Text(texts::kRowCommandConvertKey) + u"=" + texts::kConvertToStaff, *root_);
  EXPECT_EQ(rows_.getItem(0)->clef, texts::kRowDefaultClefB);
}

TEST_F(RowCommandTest, TablatureRowsBecomeNumberedWithBeats) {
  buildRows({0}, u"T", 1);
  ItemRecord& row = *rows_.getItem(0);
  row.type = -1;
  row.clef = texts::kRowDefaultClefA;
  // A whole note on the open top string.
  ElementRecord& tab = cell(0, 0);
  tab.insertNode(-1, ElementRecord::kAppend, -2, 0, 0, 0, 0, 0, u"_;_;_;_;_;0;", u"", 6);
  tab.isEmpty = false;
  tab.headerItemBox(ElementRecord::kClefItem).setScaled(1.0f, 1.0f, 5.0f, 5.0f, 100.0f);

  EXPECT_EQ(rows_.tablatureRowsToNumbered(*root_, 0), 1);
  EXPECT_EQ(row.type, ItemRecord::kNumberedType);
  EXPECT_EQ(row.clef, u"");
  EXPECT_EQ(values(tab), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(tab.events[1]->mainPart->nameText, texts::kContinuationText);
  EXPECT_FALSE(tab.headerPartBox(ElementRecord::kClefItem)->isSet);
}

TEST_F(RowCommandTest, DigitPartsTakeNamesOfTheKeyAndTheRowFont) {
  buildRows({0}, u"N", 2);
  ItemRecord& row = *rows_.getItem(0);
  row.fontSpec = u"Serif";
  row.fontSize = 18.0f;
  ElementRecord& notes = cell(0, 0);
  ElementPainter& tonic =
      *notes.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1).mainPart;
  ElementPainter& raised =
      *notes.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"4", u"", 1).mainPart;
  raised.accidental = 1;
  ElementPainter& word =
      *notes.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"x", u"", 1).mainPart;
  notes.isEmpty = false;
  // A cell that counts as empty keeps its parts.
  ElementPainter& filler =
      *cell(1, 0).insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1).mainPart;
  cell(1, 0).isEmpty = true;

  rows_.applyItemCommand(0,
                         Text(texts::kRowCommandConvertKey) + u"=" + texts::kConvertDigitsToLetters +
                             texts::kRowConvertSeparator + u"G",
                         *root_);
  EXPECT_EQ(tonic.nameText, u"G");
  EXPECT_EQ(raised.nameText, u"C#");
  EXPECT_EQ(tonic.fontSpec, u"Serif");
  EXPECT_EQ(tonic.size, 18.0f);
  EXPECT_EQ(word.nameText, u"x");
  EXPECT_NE(word.fontSpec, u"Serif");
  EXPECT_EQ(filler.nameText, u"1");
  EXPECT_EQ(row.type, ItemRecord::kNumberedType);
}

}  // namespace
}  // namespace vexnor
