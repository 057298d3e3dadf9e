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
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"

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
