// Property edits on the engine's small score with one four-row group added
// after its two single rows: rows 0 and 1 single, row 2 the group's head and
// rows 3 to 5 its sub-rows; row 0 holds four events in every bar.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/document_difference.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kHead = 2;

class PropertyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int bar = 0; bar < kBarCount; ++bar) {
      ElementOps& target = *engine_->root.getPart(bar);
      for (int i = 0; i < 4; ++i) {
        target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"a", Text(), engine_->rows);
      }
      target.layout(engine_->rows);
    }
    ASSERT_NE(engine_->findElementRecord(texts::kNumberedGroupKind, u""), nullptr);
    layOut();
  }
  void restart() {
    TearDown();
    SetUp();
  }
  void select(int bar, int row) {
    engine_->selection.clear();
    engine_->selection.toggle(bar, row, -1, -1, -1, -1, -1);
  }
  // The undo and the layout request queued before it (the previous undo's).
  void undo() {
    engine_->postCode(ScoreEngine::kUndoCode);
    turns(2);
  }
  ItemRecord& row(int index) { return *engine_->rows.getItem(index); }
  int rowCount() const { return engine_->rows.itemCount(); }
  int events(int bar, int rowIndex) { return engine_->root.getPart(bar)->getRecord(rowIndex)->eventCount(); }
  // Every bar has a cell for every row.
  void expectCellsForEveryRow() {
    for (int bar = 0; bar < engine_->root.getPartCount(); ++bar) {
      EXPECT_EQ(engine_->root.getPart(bar)->cellCount(), rowCount()) << "bar " << bar;
    }
  }
  // Rows first to first + 3 form a group of their own.
  void expectFourRowGroup(int first) {
    ASSERT_LE(first + 4, rowCount());
    EXPECT_EQ(row(first).kind, ItemRecord::kHeadKind);
    EXPECT_LE(row(first).groupId, 0);
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(row(first + k).kind, ItemRecord::kSubRowKind);
      EXPECT_EQ(row(first + k).groupId, row(first).id);
    }
  }
};

TEST_F(PropertyTest, EachEditIsUndoneByOneUndo) {
  struct Case {
    const char* name;
    int anchorRow;
    const char16_t* key;
    Text value;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"empty row before the group of a sub-row", 4, texts::kInsertRowKey, u"2",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(row(2).groupId, row(3).id);
         EXPECT_EQ(row(3).kind, ItemRecord::kHeadKind);
         EXPECT_EQ(row(2).fontSpec, row(5).fontSpec);
         EXPECT_EQ(events(0, 2), 0);
       }},
      {"copied row before a single row", 0, texts::kInsertRowKey, u"0",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(events(1, 0), 4);
         EXPECT_EQ(events(1, 1), 4);
       }},
      {"copied row after the group", kHead, texts::kInsertRowKey, u"1",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(row(6).groupId, row(kHead).id);
       }},
      {"empty row after the group of a sub-row", 3, texts::kInsertRowKey, u"3",
       [this] { EXPECT_EQ(rowCount(), 7); }},
      {"sub-row under a single row", 1, texts::kInsertRowKey, u"4",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(engine_->rows.nextSubRow(1), 2);
         EXPECT_EQ(row(2).type, row(1).type);
       }},
      {"another mode copies before the group", 5, texts::kInsertRowKey, u"9",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(engine_->rows.groupHeadIndex(3), 3);
       }},
      {"group after a sub-row's group", 3, texts::kInsertRowGroupKey, u"after-staff",
       [this] {
         ASSERT_EQ(rowCount(), 10);
         expectFourRowGroup(6);
         EXPECT_EQ(row(6).type, ItemRecord::kStaffType);
         EXPECT_EQ(row(6).name, texts::kStaffGroupName);
       }},
      {"group before a single row", 0, texts::kInsertRowGroupKey, u"before-tab4",
       [this] {
         ASSERT_EQ(rowCount(), 10);
         expectFourRowGroup(0);
         EXPECT_EQ(events(0, 4), 4);
       }},
      {"duplicated group", 4, texts::kInsertRowGroupKey, texts::kDuplicateGroupWord,
       [this] {
         ASSERT_EQ(rowCount(), 10);
         expectFourRowGroup(kHead);
         expectFourRowGroup(6);
         EXPECT_NE(row(6).id, row(kHead).id);
       }},
      {"duplicated single row copies it alone", 0, texts::kInsertRowGroupKey, texts::kDuplicateGroupWord,
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(events(2, 1), 4);
         EXPECT_EQ(engine_->rows.groupHeadIndex(2), 2);
       }},
      {"bar after the anchor", 0, texts::kInsertBarKey, u"1",
       [this] { EXPECT_EQ(engine_->root.getPartCount(), kBarCount + 1); }},
      {"text block", 0, texts::kInsertTextBlockKey, Text(u"1") + texts::kPropertyFieldSeparator + u"text=x",
       [] {}},
      {"key carried by the property marker", 4, texts::kPropertyMarker,
       Text(texts::kInsertRowKey) + texts::kPropertyFieldSeparator + u"2",
       [this] { EXPECT_EQ(rowCount(), 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    select(1, c.anchorRow);
    const Text before = engine_->serialiseState();
    const int records = engine_->history.size();
    engine_->applyProperty(c.key, c.value);
    c.check();
    expectCellsForEveryRow();
    EXPECT_GT(engine_->history.size(), records);
    EXPECT_TRUE(engine_->modified.load());
    EXPECT_TRUE(engine_->layoutDirty.load());
    EXPECT_TRUE(engine_->midiStale.load());
    EXPECT_NE(engine_->serialiseState(), before);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    expectCellsForEveryRow();
  }
}

TEST_F(PropertyTest, EditsThatInsertNothingRecordNothing) {
  struct Case {
    const char* name;
    int anchorRow;
    const char16_t* key;
    const char16_t* value;
    bool known;
  };
  const std::vector<Case> cases = {
      {"unknown key", 0, u"insert-rows", u"2", false},
      {"key differing in case", 0, u"Insert-Row", u"2", false},
      {"mode that is no number", 0, texts::kInsertRowKey, u"two", true},
      {"sub-row mode on a grouped row", 3, texts::kInsertRowKey, u"4", true},
      {"word that is no style", 0, texts::kInsertRowGroupKey, u"none", true},
      {"style of no kind", 0, texts::kInsertRowGroupKey, u"after-lute", true},
      {"text block offset that is no number", 0, texts::kInsertTextBlockKey, u"x\u001Ctext=x", true},
      {"row text without its text field", 0, texts::kDistributeRowTextKey, u"0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    select(1, c.anchorRow);
    const Text before = engine_->serialiseState();
    engine_->modified = false;
    engine_->applyProperty(c.key, c.value);
    EXPECT_EQ(engine_->history.size(), 0);
    EXPECT_EQ(engine_->serialiseState(), before);
    if (!c.known) {
      EXPECT_FALSE(engine_->modified.load());
    }
  }
}

TEST_F(PropertyTest, SubRowModeTogglesTheSubRowOfANumberedRow) {
  select(0, 1);
  const Text start = engine_->serialiseState();
  engine_->applyProperty(texts::kInsertRowKey, u"4");
  ASSERT_EQ(engine_->rows.nextSubRow(1), 2);
  // As the engine leaves it: laid out after the edit.
  layOut();
  const Text withSubRow = engine_->serialiseState();
  select(0, 1);
  engine_->applyProperty(texts::kInsertRowKey, u"4");
  EXPECT_EQ(engine_->rows.nextSubRow(1), 0);
  EXPECT_EQ(rowCount(), 6);
  expectCellsForEveryRow();
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), withSubRow);
  expectCellsForEveryRow();
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), start);
}

TEST_F(PropertyTest, RowGroupEditSelectsTheReturnedRow) {
  select(2, 0);
  engine_->applyProperty(texts::kInsertRowGroupKey, u"before-numbered");
  ASSERT_EQ(engine_->selection.size(), 1);
  EXPECT_EQ(engine_->selection.get(0)->barIndex, 2);
  EXPECT_EQ(engine_->selection.get(0)->rowIndex, 0);
}

TEST_F(PropertyTest, FindElementRecordAppendsAGroupOfTheKind) {
  struct Case {
    const char16_t* key;
    const char16_t* name;
    int type;
    const char16_t* expectedName;
  };
  const std::vector<Case> cases = {
      {texts::kNumberedGroupKind, u"", 0, texts::kNumberedGroupName},
      {texts::kStaffGroupKind, u"Flute", ItemRecord::kStaffType, u"Flute"},
      {texts::kSixStringGroupKind, u"", -1, texts::kSixStringGroupName},
      {texts::kFourStringGroupKind, u"Bass 2", -2, u"Bass 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.key));
    restart();
    const ItemRecord* head = engine_->findElementRecord(c.key, c.name);
    ASSERT_EQ(rowCount(), 10);
    EXPECT_EQ(head, &row(6));
    expectFourRowGroup(6);
    for (int k = 6; k < 10; ++k) {
      EXPECT_EQ(row(k).type, c.type);
      EXPECT_EQ(row(k).name, c.expectedName);
    }
    expectCellsForEveryRow();
  }
  restart();
  EXPECT_EQ(engine_->findElementRecord(u"lute", u""), nullptr);
  EXPECT_EQ(rowCount(), 6);
}

TEST_F(PropertyTest, PropertyMessageEditsNotifiesAndAsksForALayout) {
  select(0, 0);
  engine_->postMessage(ScoreEngine::kPropertyCode, texts::kInsertRowKey, u"3");
  engine_->turn();
  EXPECT_EQ(rowCount(), 7);
  EXPECT_EQ(window_.events(), std::vector<int>{ScoreEngine::kInputNotification});
  recordCodes({ScoreEngine::kRelayoutCode});
  engine_->turn();
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// An event-list item: a quarter (or the value code given) with the text.
Text listItem(const Text& text, int valueCode = 0) {
  Text item;
  for (const Text& field :
       {numbers::formatInt(valueCode), Text(u"1"), Text(u"0"), Text(u"0"), Text(u"0"), text}) {
    item.append(field).append(texts::kHistoryItemSeparator);
  }
  return item + texts::kHistoryPieceSeparator;
}

class EventListTest : public PropertyTest {
 protected:
  Text mainText(int bar, int rowIndex, int index) {
    return engine_->root.getPart(bar)->getRecord(rowIndex)->getNode(index)->mainPart->nameText;
  }
  std::vector<Text> texts(int bar, int rowIndex) {
    std::vector<Text> out;
    for (int i = 0; i < events(bar, rowIndex); ++i) out.push_back(mainText(bar, rowIndex, i));
    return out;
  }
  void selectEvent(int bar, int rowIndex, int event) {
    engine_->selection.clear();
    engine_->selection.toggle(bar, rowIndex, event, -1, -1, -1, -1);
  }
};

TEST_F(EventListTest, CursorSideDecidesTheOrder) {
  struct Case {
    int side;
    std::vector<Text> expected;
  };
  const std::vector<Case> cases = {
      {2, {u"x", u"y", u"z"}},
      {0, {u"z", u"y", u"x"}},
      {1, {u"z", u"y", u"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    restart();
    window_.side = c.side;
    selectEvent(1, 1, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kInsertEventListKey, listItem(u"x") + listItem(u"y") + listItem(u"z"));
    EXPECT_EQ(texts(1, 1), c.expected);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(EventListTest, FullCellsRunOnIntoTheNextBarsAndUndoAtOnce) {
  struct Case {
    const char* name;
    int bar;
    int expectedBars;
  };
  const std::vector<Case> cases = {
      {"into the existing next bar", 1, kBarCount},
      {"into a bar appended after the last", kBarCount - 1, kBarCount + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    window_.side = 2;
    selectEvent(c.bar, 1, -1);
    const Text before = engine_->serialiseState();
    Text list;
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f"}) list += listItem(text);
    engine_->applyProperty(texts::kInsertEventListKey, list);
    EXPECT_EQ(texts(c.bar, 1), (std::vector<Text>{u"a", u"b", u"c", u"d"}));
    ASSERT_EQ(engine_->root.getPartCount(), c.expectedBars);
    EXPECT_EQ(texts(c.bar + 1, 1), (std::vector<Text>{u"e", u"f"}));
    ASSERT_EQ(engine_->selection.size(), 1);
    EXPECT_EQ(engine_->selection.get(0)->barIndex, c.bar + 1);
    EXPECT_EQ(engine_->selection.get(0)->eventIndex, 1);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(EventListTest, ListsThatInsertNothing) {
  struct Case {
    const char* name;
    int rowIndex;
    Text list;
    int expectedEvents;
  };
  const std::vector<Case> cases = {
      {"one character", 1, u"x", 0},
      {"staff row", 3, listItem(u"x"), 0},
      {"item short of fields stops the list", 1, listItem(u"x") + u"0\u001F1\u001F0\u001D" + listItem(u"y"),
       1},
      {"empty items are skipped", 1, Text(texts::kHistoryPieceSeparator) + listItem(u"x"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.rowIndex == 3) {
      ASSERT_NE(engine_->findElementRecord(texts::kStaffGroupKind, u""), nullptr);
      selectEvent(0, 6, -1);
    } else {
      selectEvent(0, c.rowIndex, -1);
    }
    engine_->applyProperty(texts::kInsertEventListKey, c.list);
    EXPECT_EQ(events(0, c.rowIndex == 3 ? 6 : c.rowIndex), c.expectedEvents);
  }
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

class SubRowTextTest : public EventListTest {
 protected:
  void SetUp() override {
    EventListTest::SetUp();
    ASSERT_TRUE(engine_->rows.setItemValue(3, u"type=1;"));
    for (int bar = 0; bar < 2; ++bar) {
      ElementOps& target = *engine_->root.getPart(bar);
      for (const char16_t* text : {u"a", texts::kRhythmZeroText, u"b", u"c"}) {
        target.getRecord(kHead)->insertNode(0, ElementRecord::kAppend, 0, 1, 0, 0, 0, 0, text, u"", 1);
      }
      target.layout(engine_->rows);
    }
    layOut();
  }
};

TEST_F(SubRowTextTest, TokensFollowTheHeadEventsAndUndoAtOnce) {
  struct Case {
    const char* name;
    Text text;
    bool openInSecondBar;
    std::vector<Text> firstBar;
    std::vector<Text> secondBar;
  };
  const std::vector<Case> cases = {
      {"zero events take no token; a text that runs out",
       u"x y z w",
       false,
       {u"x", u"_", u"y", u"z"},
       {u"w", u"_", u"_", u"_"}},
      {"an open mark holds back tokens until it closes",
       u"x y z w v",
       true,
       {u"x", u"_", u"y", u"z"},
       {u"w", u"_", u"_", u"_"}},
      {"removal texts and the empty-token word",
       u"x -- y+z",
       false,
       {u"x", u"_", u"_", u"yz"},
       {u"_", u"_", u"_", u"_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.openInSecondBar) {
      ElementRecord& cell = *engine_->root.getPart(1)->getRecord(kHead);
      cell.getNode(0)->addPart(LayoutNode::kAppend, 1, 0, 0, u"");
      cell.getNode(3)->addPart(LayoutNode::kAppend, -1, 0, 0, u"");
    }
    selectEvent(0, 3, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kDistributeSubRowTextKey, c.text);
    EXPECT_EQ(texts(0, 3), c.firstBar);
    EXPECT_EQ(texts(1, 3), c.secondBar);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(SubRowTextTest, OnlyMemberRowsOfAGroupTakeText) {
  for (const int rowIndex : {kHead, 4, 0}) {
    SCOPED_TRACE(rowIndex);
    restart();
    selectEvent(0, rowIndex, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kDistributeSubRowTextKey, u"x y");
    EXPECT_EQ(engine_->serialiseState(), before);
    EXPECT_EQ(engine_->history.size(), 0);
  }
}

}  // namespace
}  // namespace vexnor
