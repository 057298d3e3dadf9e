// Property edits on the engine's small score with one four-row group added
// after its two single rows: rows 0 and 1 single, row 2 the group's head and
// rows 3 to 5 its sub-rows; row 0 holds four events in every bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/document_difference.h"
#include "engine/document_reload.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// Rows count from 0, so the sub-rows are kHead + 1 to kHead + 3. An edit that puts a row in front
// of the group moves the head to 3; the checks after such an edit use the new index, not this
// constant.
constexpr int kHead = 2;

// Ground document and helpers for the property tests. Each helper goes through engine_->read or
// engine_->change, and the fixtures further down build on this one by calling its SetUp first and
// then adding to the document.
class PropertyTest : public EngineTest {
 protected:
  // The base set-up must run first, since the rest works through engine_. Order afterwards: fill
  // row 0, append the group, then lay out, so that the serialised texts the tests compare come
  // from a document that is already laid out.
  void SetUp() override {
    EngineTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        // Four events of value code 0, a quarter, fill the bar. Later tests count on row 0 being a
        // full cell that takes no further rhythm, and on its four events to tell where a copied or
        // shifted row ended up.
        for (int i = 0; i < 4; ++i) {
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"a", Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    // The call does the work here, not only the check: it appends the four rows of the group after
    // rows 0 and 1, under the default name because the name is empty.
    ASSERT_NE(engine_->findElementRecord(texts::kNumberedGroupKind, u""), nullptr);
    layOut();
  }
  // Selects a whole cell: the -1 in the event place and in the places after it means nothing
  // narrower is picked. Clearing first leaves this cell as the only selection, which the edits
  // take as their anchor.
  void select(int bar, int row) {
    engine_->change([&](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(bar, row, -1, -1, -1, -1, -1);
    });
  }
  // The undo and the layout request queued before it (the previous undo's).
  // The engine thread does not run here: the row stays the test's alone
  // while it looks.
  const ItemRecord& row(int index) const {
    // The spelled-out reference return type matters: without it the lambda would hand back a copy
    // of the record. The address comparison in the findElementRecord test needs the document's own
    // record.
    return engine_->read(
        [&](const ScoreDocument& doc) -> const ItemRecord& { return *doc.rows.getItem(index); });
  }
  int events(int bar, int rowIndex) {
    return engine_->read(
        [&](const ScoreDocument& doc) { return doc.root.getPart(bar)->getRecord(rowIndex)->eventCount(); });
  }
  // Every bar has a cell for every row.
  void expectCellsForEveryRow() {
    // A row edit has to add or remove a cell in each bar, not only in the selected one. The loop
    // asks the document for its bar count, so bars appended by an edit are checked too.
    engine_->read([](const ScoreDocument& doc) {
      for (int bar = 0; bar < doc.root.getPartCount(); ++bar) {
        EXPECT_EQ(doc.root.getPart(bar)->cellCount(), doc.rows.itemCount()) << "bar " << bar;
      }
    });
  }
  // Rows first to first + 3 form a group of their own.
  void expectFourRowGroup(int first) {
    // Guards the row() calls below, which would otherwise ask for rows past the end. A group
    // starting at 6 needs at least 10 rows. A failure leaves this helper only; the calling test
    // carries on.
    ASSERT_LE(first + 4, rowCount());
    EXPECT_EQ(row(first).kind, ItemRecord::kHeadKind);
    // A head belongs to no other row, which shows as a group id of 0 or less; its sub-rows carry
    // the head's own id instead.
    EXPECT_LE(row(first).groupId, 0);
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(row(first + k).kind, ItemRecord::kSubRowKind);
      EXPECT_EQ(row(first + k).groupId, row(first).id);
    }
  }
};

// Each case selects one cell, applies one property, runs its own check and then the common ones. A
// single undo must then give back the starting text, however many history records the edit made.
TEST_F(PropertyTest, EachEditIsUndoneByOneUndo) {
  struct Case {
    const char* name;
    // The row selected before the edit, in bar 1. Where it is a sub-row, the group cases expect
    // the edit to act on the whole group and not at that row.
    int anchorRow;
    const char16_t* key;
    Text value;
    // Runs straight after the edit and before the undo, so row indices in it are those of the
    // edited document. An ASSERT inside leaves only the lambda; the common checks still follow.
    std::function<void()> check;
  };
  // The row modes as the cases use them: 0 copies a row before the anchor, 1 copies it after, 2
  // and 3 insert an empty row before and after, 4 adds a sub-row, and another number such as 9
  // acts like 0.
  const std::vector<Case> cases = {
      {"empty row before the group of a sub-row", 4, texts::kInsertRowKey, u"2",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         // The anchor is sub-row 4, yet the new row goes in at 2, before the head, which moves to
         // 3. It is tied to the group by the head's id although it stands in front of it.
         EXPECT_EQ(row(2).groupId, row(3).id);
         EXPECT_EQ(row(3).kind, ItemRecord::kHeadKind);
         // Row 5 is the former row 4, the anchor: the new row takes its font from there.
         EXPECT_EQ(row(2).fontSpec, row(5).fontSpec);
         EXPECT_EQ(events(0, 2), 0);
       }},
      {"copied row before a single row", 0, texts::kInsertRowKey, u"0",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         // Rows 0 and 1 both hold four events now: one is the copy, the other the original, of
         // which one has been pushed down by the insertion.
         EXPECT_EQ(events(1, 0), 4);
         EXPECT_EQ(events(1, 1), 4);
       }},
      {"copied row after the group", kHead, texts::kInsertRowKey, u"1",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         // The group covers rows 2 to 5, so a row after it lands at 6. It carries the head's id,
         // as the row put before the group does.
         EXPECT_EQ(row(6).groupId, row(kHead).id);
       }},
      {"empty row after the group of a sub-row", 3, texts::kInsertRowKey, u"3",
       [this] { EXPECT_EQ(rowCount(), 7); }},
      {"sub-row under a single row", 1, texts::kInsertRowKey, u"4",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         // The sub-row goes directly under its row, so the next sub-row of row 1 is row 2 and the
         // group's head moves on to 3.
         engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.nextSubRow(1), 2); });
         EXPECT_EQ(row(2).type, row(1).type);
       }},
      {"another mode copies before the group", 5, texts::kInsertRowKey, u"9",
       [this] {
         ASSERT_EQ(rowCount(), 7);
         // With sub-row 5 as anchor the copy still goes in before the whole group: the head moves
         // from 2 to 3, and a head gives its own index as group head.
         engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.groupHeadIndex(3), 3); });
       }},
      {"group after a sub-row's group", 3, texts::kInsertRowGroupKey, u"after-staff",
       [this] {
         ASSERT_EQ(rowCount(), 10);
         // The anchor's group ends at row 5, so the new one takes rows 6 to 9 and does not split
         // the old one.
         expectFourRowGroup(6);
         EXPECT_EQ(row(6).type, ItemRecord::kStaffType);
         EXPECT_EQ(row(6).name, texts::kStaffGroupName);
       }},
      {"group before a single row", 0, texts::kInsertRowGroupKey, u"before-tab4",
       [this] {
         ASSERT_EQ(rowCount(), 10);
         expectFourRowGroup(0);
         // The new group takes rows 0 to 3. The former row 0, known by its four events, is now row
         // 4.
         EXPECT_EQ(events(0, 4), 4);
       }},
      {"duplicated group", 4, texts::kInsertRowGroupKey, texts::kDuplicateGroupWord,
       [this] {
         ASSERT_EQ(rowCount(), 10);
         expectFourRowGroup(kHead);
         expectFourRowGroup(6);
         // The copy needs an id of its own. With the old id, its sub-rows could not be told from
         // those of the source group.
         EXPECT_NE(row(6).id, row(kHead).id);
       }},
      {"duplicated single row copies it alone", 0, texts::kInsertRowGroupKey, texts::kDuplicateGroupWord,
       [this] {
         ASSERT_EQ(rowCount(), 7);
         EXPECT_EQ(events(2, 1), 4);
         // After the copy at row 1, the former row 1 stands at 2. It is still a single row and so
         // its own head; the group begins at 3.
         engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.groupHeadIndex(2), 2); });
       }},
      {"bar after the anchor", 0, texts::kInsertBarKey, u"1",
       [this] { EXPECT_EQ(barCount(), kBarCount + 1); }},
      {"text block", 0, texts::kInsertTextBlockKey, Text(u"1") + texts::kPropertyFieldSeparator + u"text=x",
       [] {}},
      {"key carried by the property marker", 4, texts::kPropertyMarker,
       Text(texts::kInsertRowKey) + texts::kPropertyFieldSeparator + u"2",
       [this] { EXPECT_EQ(rowCount(), 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case the six-row document afresh, so that no case builds on the rows or the
    // history of the one before.
    restart();
    select(1, c.anchorRow);
    const Text before = engine_->serialiseState();
    const int records = engine_->read([&](const ScoreDocument& doc) { return doc.history.size(); });
    engine_->applyProperty(c.key, c.value);
    c.check();
    expectCellsForEveryRow();
    // Only growth is asked for, since one edit may leave several records. That they belong
    // together is shown by the single undo below.
    EXPECT_GT(historySize(), records);
    EXPECT_TRUE(engine_->isModified());
    EXPECT_TRUE(engine_->isLayoutDirty());
    EXPECT_TRUE(engine_->isMidiStale());
    // Without this check an edit that changed nothing would pass the undo comparison below as
    // well.
    EXPECT_NE(engine_->serialiseState(), before);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    // Undo has to take the cells out of the bars along with the row, or bars and rows would no
    // longer match in number.
    expectCellsForEveryRow();
  }
}

// Wrong keys and unreadable values must leave both the text and the history as they were, so that
// a later undo does not step over an empty edit.
TEST_F(PropertyTest, EditsThatInsertNothingRecordNothing) {
  struct Case {
    const char* name;
    int anchorRow;
    const char16_t* key;
    const char16_t* value;
    // False where the key itself is not known. Only then is the modified flag checked; for a known
    // key with a bad value the test leaves the flag open.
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
    // Cleared beforehand so that a set flag after the edit can only come from applyProperty.
    engine_->setModified(false);
    engine_->applyProperty(c.key, c.value);
    // Zero, and not merely unchanged: the fixture's own insertions leave no history records after
    // restart().
    EXPECT_EQ(historySize(), 0);
    EXPECT_EQ(engine_->serialiseState(), before);
    if (!c.known) {
      EXPECT_FALSE(engine_->isModified());
    }
  }
}

// Mode 4 applied twice to row 1: the first time adds row 2 as its sub-row, the second time takes
// it away again. The two edits are separate undo steps, taken back in reverse order.
TEST_F(PropertyTest, SubRowModeTogglesTheSubRowOfANumberedRow) {
  select(0, 1);
  const Text start = engine_->serialiseState();
  engine_->applyProperty(texts::kInsertRowKey, u"4");
  ASSERT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.rows.nextSubRow(1); }), 2);
  // As the engine leaves it: laid out after the edit.
  layOut();
  // Taken after the layout, because this is the state the first undo has to return to.
  const Text withSubRow = engine_->serialiseState();
  select(0, 1);
  engine_->applyProperty(texts::kInsertRowKey, u"4");
  // A result of 0 means the row has no sub-row. Row 0 cannot be one, so the value is free for
  // this.
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.nextSubRow(1), 0); });
  EXPECT_EQ(rowCount(), 6);
  expectCellsForEveryRow();
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), withSubRow);
  expectCellsForEveryRow();
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), start);
}

// The new group goes in at row 0 and pushes the selected row to 4. The selection must stay in bar
// 2 but point at the new group's head; had it followed the old row, it would read 4.
TEST_F(PropertyTest, RowGroupEditSelectsTheReturnedRow) {
  select(2, 0);
  engine_->applyProperty(texts::kInsertRowGroupKey, u"before-numbered");
  ASSERT_EQ(selectionSize(), 1);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.get(0)->barIndex, 2);
    EXPECT_EQ(doc.selection.get(0)->rowIndex, 0);
  });
}

// A known kind gets a new group at the end even if the document already has one of that kind, as
// the numbered case shows: rows go from 6 to 10. An empty name gives the kind's default name.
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
    // Compares addresses: the returned pointer is the head's record inside the document, not a
    // copy of it.
    EXPECT_EQ(head, &row(6));
    expectFourRowGroup(6);
    // Type and name are set on all four rows, sub-rows included, not on the head alone.
    for (int k = 6; k < 10; ++k) {
      EXPECT_EQ(row(k).type, c.type);
      EXPECT_EQ(row(k).name, c.expectedName);
    }
    expectCellsForEveryRow();
  }
  restart();
  // An unknown kind gives null and adds no rows, so callers have to check the result before using
  // it.
  EXPECT_EQ(engine_->findElementRecord(u"lute", u""), nullptr);
  EXPECT_EQ(rowCount(), 6);
}

// The edit goes through the message queue here. The first turn makes the edit and sends the window
// one notification; the layout is only queued then and runs in the second turn.
TEST_F(PropertyTest, PropertyMessageEditsNotifiesAndAsksForALayout) {
  select(0, 0);
  engine_->postMessage(ScoreEngine::kPropertyCode, texts::kInsertRowKey, u"3");
  engine_->turn();
  EXPECT_EQ(rowCount(), 7);
  EXPECT_EQ(window_.events(), std::vector<int>{ScoreEngine::kInputNotification});
  // Recording starts between the two turns, so the recorded codes show what the edit itself left
  // in the queue.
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
    // The separator ends each field, the last one too, and does not merely stand between them.
    item.append(field).append(texts::kHistoryItemSeparator);
  }
  return item + texts::kHistoryPieceSeparator;
}

class EventListTest : public PropertyTest {
 protected:
  // The lambda's deduced return type drops the reference, so the caller gets its own text and may
  // change the document afterwards. The index must be below the cell's event count.
  Text mainText(int bar, int rowIndex, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      return doc.root.getPart(bar)->getRecord(rowIndex)->getNode(index)->mainPart->nameText;
    });
  }
  // Sharing its name with the namespace texts does no harm: a name in front of :: is looked up
  // among namespaces and types only, so texts::kInsertEventListKey still works inside the tests.
  std::vector<Text> texts(int bar, int rowIndex) {
    std::vector<Text> out;
    for (int i = 0; i < events(bar, rowIndex); ++i) out.push_back(mainText(bar, rowIndex, i));
    return out;
  }
  // An event of -1 selects the cell as a whole, which is also how an empty cell is selected.
  void selectEvent(int bar, int rowIndex, int event) {
    engine_->change([&](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(bar, rowIndex, event, -1, -1, -1, -1);
    });
  }
};

// Side 2 puts each entry behind the one before, giving x, y, z. On sides 0 and 1 each entry goes
// in front: x, then y x, then z y x.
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

// Six quarters meet a bar that holds four. On side 2, a to d stay, e and f go into the next bar,
// and the selection ends on f, event 1 there. One undo takes back both bars and a bar that was
// appended.
TEST_F(EventListTest, FullCellsRunOnIntoTheNextBarsAndUndoAtOnce) {
  struct Case {
    const char* name;
    int side;
    int bar;
    int expectedBars;
    std::vector<Text> first;
    std::vector<Text> next;
    int selectedBar;
    // The event selected at the end, or -1 when the whole cell is selected.
    int selectedEvent;
  };
  const std::vector<Case> cases = {
      {"into the existing next bar", 2, 1, kBarCount, {u"a", u"b", u"c", u"d"}, {u"e", u"f"}, 2, 1},
      {"into a bar appended after the last",
       2,
       kBarCount - 1,
       kBarCount + 1,
       {u"a", u"b", u"c", u"d"},
       {u"e", u"f"},
       kBarCount,
       1},
      // In front of the events before, a full cell's front is never its
      // last event: what does not fit is dropped.
      {"front entry stays in its bar", 0, 1, kBarCount, {u"d", u"c", u"b", u"a"}, {}, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    window_.side = c.side;
    selectEvent(c.bar, 1, -1);
    const Text before = engine_->serialiseState();
    Text list;
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f"}) list += listItem(text);
    engine_->applyProperty(texts::kInsertEventListKey, list);
    EXPECT_EQ(texts(c.bar, 1), c.first);
    // Has to hold before the next bar is read: in the second case that bar exists only if the edit
    // appended it.
    ASSERT_EQ(barCount(), c.expectedBars);
    EXPECT_EQ(texts(c.bar + 1, 1), c.next);
    ASSERT_EQ(selectionSize(), 1);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.selection.get(0)->barIndex, c.selectedBar);
      EXPECT_EQ(doc.selection.get(0)->eventIndex, c.selectedEvent);
    });
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// With a shift-group list each appended bar opens room after the bar being
// filled, however many bars the list runs into.
TEST_F(EventListTest, AShiftGroupListAppendsEachBarAfterTheOneFilled) {
  window_.side = 2;
  const std::int64_t group =
      engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(1)->getGroupId(); });
  // The id stands between two separators, also when the list has only one entry. The setting must
  // be in place before the edit, which reads it while appending bars.
  settings_->shiftGroups =
      Text(texts::kShiftGroupSeparator) + numbers::formatInt(group) + texts::kShiftGroupSeparator;
  selectEvent(kBarCount - 1, 1, -1);
  const Text before = engine_->serialiseState();
  Text list;
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"})
    list += listItem(text);
  engine_->applyProperty(texts::kInsertEventListKey, list);
  ASSERT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.root.getPartCount(); }), kBarCount + 2);
  EXPECT_EQ(texts(kBarCount - 1, 1), (std::vector<Text>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(texts(kBarCount, 1), (std::vector<Text>{u"e", u"f", u"g", u"h"}));
  EXPECT_EQ(texts(kBarCount + 1, 1), (std::vector<Text>{u"i", u"j"}));
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

// Committed input-method text as the input field posts it: one event per record, entered
// through the engine's queue like every property edit.
TEST_F(EventListTest, InputRecordsEnterOneEventPerRecordUndoneAtOnce) {
  struct Entered {
    Text text;
    int valueCode;
    int dots;
    int zeroDuration;
    int level;
  };
  // Typed symbols keep their order, also where an event list would come out reversed.
  window_.side = 0;
  selectEvent(1, 1, -1);
  // Cleared so that the flag checked at the end is set by the input alone.
  engine_->setModified(false);
  const Text before = engine_->serialiseState();
  engine_->postMessage(ScoreEngine::kPropertyCode, texts::kInputRecordsKey,
                       u"0,0,0,0,0,1;2,1,0,0,0,5;1,-2,1,0,0,7;0,2,0,0,2,3;0,0,0,0,0,0;0,0,0,0,0,-;");
  engine_->turn();
  // The fourth record is a zero-duration event; its -1 is not a value code to expect, as the loop
  // skips that comparison for it.
  const std::vector<Entered> expected = {
      {u"1", 0, 0, 0, 0},  {u"5", 2, 0, 0, 1}, {u"7", 1, 1, 0, -2},
      {u"3", -1, 0, 2, 2}, {u"0", 0, 0, 0, 0}, {u"-", 0, 0, 0, 0},
  };
  // Must stop the test on a mismatch, since the loop below runs over the cell's events and uses
  // the same index into the expected list.
  ASSERT_EQ(events(1, 1), static_cast<int>(expected.size()));
  engine_->read([&](const ScoreDocument& doc) {
    for (int i = 0; i < doc.root.getPart(1)->getRecord(1)->eventCount(); ++i) {
      SCOPED_TRACE(i);
      const LayoutNode& node = *doc.root.getPart(1)->getRecord(1)->getNode(i);
      const Entered& e = expected[static_cast<std::size_t>(i)];
      EXPECT_EQ(node.mainPart->nameText, e.text);
      if (e.zeroDuration == 0) {
        EXPECT_EQ(node.valueCode, e.valueCode);
      }
      EXPECT_EQ(node.dots, e.dots);
      EXPECT_EQ(node.zeroDuration, e.zeroDuration);
      EXPECT_EQ(node.mainPart->level, e.level);
    }
  });
  EXPECT_TRUE(engine_->isModified());
  // Six records make one history entry, so one undo removes the whole input.
  EXPECT_EQ(historySize(), 1);
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

// A composition still running posts no records; a text from elsewhere is read with care.
TEST_F(EventListTest, InputRecordsThatEnterNothingLeaveTheDocumentUnchanged) {
  struct Case {
    const char* name;
    Text records;
    int expectedEvents;
  };
  const std::vector<Case> cases = {
      {"no records", u"", 0},
      {"a symbol outside the alphabet", u"0,0,0,0,0,8;", 0},
      {"a letter code out of range", u"4,0,0,0,0,1;", 0},
      {"a shift out of range", u"0,3,0,0,0,1;", 0},
      {"a spare field set", u"0,0,0,1,0,1;", 0},
      {"a field short", u"0,0,0,0,1;", 0},
      {"a field too many", u"0,0,0,0,0,0,1;", 0},
      {"a number that does not read", u"x,0,0,0,0,1;", 0},
      {"a bad record between good ones", u"0,0,0,0,0,1;0,0,9,0,0,2;0,0,0,0,0,3;", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    selectEvent(0, 1, -1);
    engine_->setModified(false);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kInputRecordsKey, c.records);
    EXPECT_EQ(events(0, 1), c.expectedEvents);
    // Even with two records accepted there is one history entry; with none accepted there is no
    // entry at all.
    EXPECT_EQ(historySize(), c.expectedEvents > 0 ? 1 : 0);
    EXPECT_EQ(engine_->isModified(), c.expectedEvents > 0);
    if (c.expectedEvents == 0) {
      EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    }
  }
  // Without a selection nothing goes in either.
  restart();
  engine_->setModified(false);
  engine_->applyProperty(texts::kInputRecordsKey, u"0,0,0,0,0,1;");
  EXPECT_EQ(historySize(), 0);
  EXPECT_FALSE(engine_->isModified());
}

TEST_F(EventListTest, ListsThatInsertNothing) {
  struct Case {
    const char* name;
    // Row 3 marks the staff case: the test then appends a staff group and works on its head, row
    // 6.
    int rowIndex;
    Text list;
    int expectedEvents;
  };
  // In the fourth case x goes in, the item of three fields ends the list and y is not reached,
  // which leaves one event. An empty item, by contrast, is skipped and the list goes on.
  const std::vector<Case> cases = {
      {"one character", 1, u"x", 0},
      {"first item short of fields", 1, u"0\u001F1\u001D", 0},
      {"staff row", 3, listItem(u"x"), 0},
      {"item short of fields stops the list", 1, listItem(u"x") + u"0\u001F1\u001F0\u001D" + listItem(u"y"),
       1},
      {"empty items are skipped", 1, Text(texts::kHistoryPieceSeparator) + listItem(u"x"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.rowIndex == 3) {
      // The group must be appended before the selection is made, as row 6 does not exist until
      // then.
      ASSERT_NE(engine_->findElementRecord(texts::kStaffGroupKind, u""), nullptr);
      selectEvent(0, 6, -1);
    } else {
      selectEvent(0, c.rowIndex, -1);
    }
    engine_->applyProperty(texts::kInsertEventListKey, c.list);
    EXPECT_EQ(events(0, c.rowIndex == 3 ? 6 : c.rowIndex), c.expectedEvents);
    // The staff case expects 0 as well, so appending the group through findElementRecord leaves no
    // history record.
    EXPECT_EQ(historySize(), c.expectedEvents > 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// Turns row 3 into a row that takes text and gives the group's head events for the tokens to
// follow, in the first two bars only.
class SubRowTextTest : public EventListTest {
 protected:
  void SetUp() override {
    EventListTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      // Only row 3 gets this type; rows 4 and 5 stay as they are, which the refusal test below
      // uses.
      ASSERT_TRUE(doc.rows.setItemValue(3, u"type=1;"));
      for (int bar = 0; bar < 2; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        // Four head events per bar, the second a zero event. It takes no token, so each bar has
        // room for three.
        for (const char16_t* text : {u"a", texts::kRhythmZeroText, u"b", u"c"}) {
          target.getRecord(kHead)->insertNode(0, ElementRecord::kAppend, 0, 1, 0, 0, 0, 0, text, u"", 1);
        }
        target.layout(doc.rows);
      }
    });
    // An ASSERT inside the lambda leaves the lambda only, and one in the parent's set-up leaves
    // only that function. This check stops the set-up before it lays out a document that is only
    // half built.
    if (HasFatalFailure()) return;
    layOut();
  }
};

// Tokens go to the head's events in order and run on into the next bar. With x y z w, the first
// bar gets x, a blank mark for the zero event, y and z; w opens the second bar and the remaining
// events get blank marks.
TEST_F(SubRowTextTest, TokensFollowTheHeadEventsAndUndoAtOnce) {
  struct Case {
    const char* name;
    Text text;
    bool openInSecondBar;
    std::vector<Text> firstBar;
    std::vector<Text> secondBar;
  };
  // In the last case x goes on the first event, -- uses up the third event but leaves it blank,
  // and y+z loses its plus sign and goes on the fourth as yz.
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
      engine_->change([](ScoreDocument& doc) {
        ElementRecord& cell = *doc.root.getPart(1)->getRecord(kHead);
        // A part of kind 1 opens the mark on the first event and kind -1 closes it on the last.
        // Between them no token is handed out, so w goes on the first event and v is left over.
        cell.getNode(0)->addPart(LayoutNode::kAppend, 1, 0, 0, u"");
        cell.getNode(3)->addPart(LayoutNode::kAppend, -1, 0, 0, u"");
      });
    }
    // The selected cell is the starting point; the text runs on from bar 0 by itself.
    selectEvent(0, 3, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kDistributeSubRowTextKey, c.text);
    EXPECT_EQ(texts(0, 3), c.firstBar);
    EXPECT_EQ(texts(1, 3), c.secondBar);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// The head, a member row without the text type (row 4) and a single row outside the group must
// each refuse the text without leaving a history record.
TEST_F(SubRowTextTest, OnlyMemberRowsOfAGroupTakeText) {
  for (const int rowIndex : {kHead, 4, 0}) {
    SCOPED_TRACE(rowIndex);
    restart();
    selectEvent(0, rowIndex, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kDistributeSubRowTextKey, u"x y");
    EXPECT_EQ(engine_->serialiseState(), before);
    EXPECT_EQ(historySize(), 0);
  }
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// Helpers that turn a cell's events into short texts, so that a whole rhythm can be compared at
// once and a failure prints it readably.
class RhythmTest : public EventListTest {
 protected:
  // Value code, a '.' per dot and "/3" for a tuplet code of 3, per event.
  std::vector<std::string> rhythm(int bar, int rowIndex) {
    // A dotted event of value code 0 reads 0. and an event of value code 1 in a tuplet of three
    // reads 1/3; a tuplet code of 0 adds nothing.
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<std::string> out;
      const ElementRecord& cell = *doc.root.getPart(bar)->getRecord(rowIndex);
      for (int i = 0; i < cell.eventCount(); ++i) {
        const LayoutNode& event = *cell.getNode(i);
        std::string text =
            std::to_string(event.valueCode) + std::string(static_cast<std::size_t>(event.dots), '.');
        if (event.tupletCode != 0) text += "/" + std::to_string(event.tupletCode);
        out.push_back(text);
      }
      return out;
    });
  }
  // The kinds of the event's parts other than its heads.
  std::vector<int> markKinds(int bar, int rowIndex, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<int> kinds;
      const LayoutNode& event = *doc.root.getPart(bar)->getRecord(rowIndex)->getNode(index);
      for (const auto& part : event.parts) {
        // Heads are left out because the number of heads depends on the kind of row; what remains
        // are marks such as the ends of a bracket.
        if (!LayoutNode::isHeadKind(part->kind)) kinds.push_back(part->kind);
      }
      return kinds;
    });
  }
  void expectSelected(int bar, int event) {
    // Ensures that an entry exists before get(0) is used below.
    ASSERT_EQ(selectionSize(), 1);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.selection.get(0)->barIndex, bar);
      EXPECT_EQ(doc.selection.get(0)->eventIndex, event);
    });
  }
};

TEST_F(RhythmTest, RhythmTextsBecomeEventsUndoneAtOnce) {
  struct Case {
    const char* name;
    const char16_t* rhythm;
    // Events in the cell (row 1 of bar 1) before, and the one selected.
    int eventsBefore;
    int anchorEvent;
    std::vector<std::string> expected;
    std::vector<Text> texts;
    // One list per event. A bracket shows as its kind on the first event of the run and the
    // negated kind on the last; the events between carry nothing.
    std::vector<std::vector<int>> marks;
    int selectedBar;
    int selectedEvent;
  };
  // The fourth case, traced: x has no value before it and gives a quarter, % gives code 2, y and
  // the surrogate pair each repeat the 2, and $. gives a dotted eighth. That makes five events
  // from six characters, the dot being part of the last.
  const std::vector<Case> cases = {
      {"a dotted quarter and an eighth after the first event, the caret on the eighth",
       u"#.$",
       2,
       0,
       {"0", "0.", "1", "0"},
       {u"q", u" ", u" ", u"q"},
       {{}, {}, {}, {}},
       1,
       2},
      {"a run of three after 'u' under one bracket",
       u"u$$$",
       0,
       -1,
       {"1/3", "1/3", "1/3"},
       {u" ", u" ", u" "},
       {{ShapeTextPainter::kTupletKind}, {}, {-ShapeTextPainter::kTupletKind}},
       1,
       2},
      {"a run of one has no bracket", u"#u$", 0, -1, {"0", "1/3"}, {u" ", u" "}, {{}, {}}, 1, 1},
      {"unknown characters repeat the value before, a surrogate pair counting once",
       u"x%y\U0002000B$.",
       0,
       -1,
       {"0", "2", "2", "2", "1."},
       {u" ", u" ", u" ", u" ", u" "},
       {{}, {}, {}, {}, {}},
       1,
       4},
      {"dash and zero events", u"^-0", 0, -1, {"3", "0", "0"}, {u" ", u"-", u"0"}, {{}, {}, {}}, 1, 2},
      {"a rhythm that fills the bar moves on to the next bar",
       u"####",
       0,
       -1,
       {"0", "0", "0", "0"},
       {u" ", u" ", u" ", u" "},
       {{}, {}, {}, {}},
       2,
       -1},
      {"a full bar drops the rest",
       u"#####",
       1,
       0,
       {"0", "0", "0", "0"},
       {u"q", u" ", u" ", u" "},
       {{}, {}, {}, {}},
       2,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& bar = *doc.root.getPart(1);
      for (int i = 0; i < c.eventsBefore; ++i) {
        bar.addNodeDefault(1, ElementOps::kAppend, 0, 0, 0, 0, 0, u"q", Text(), doc.rows);
      }
      // Laid out before the text is taken, so that the comparison after the undo starts from
      // settled values.
      bar.layout(doc.rows);
    });
    selectEvent(1, 1, c.anchorEvent);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kEnterRhythmKey, c.rhythm);
    EXPECT_EQ(rhythm(1, 1), c.expected);
    EXPECT_EQ(texts(1, 1), c.texts);
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(markKinds(1, 1, static_cast<int>(i)), c.marks[i]) << "event " << i;
    }
    expectSelected(c.selectedBar, c.selectedEvent);
    EXPECT_TRUE(engine_->isModified());
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// Eight eighths fill a bar of four quarters. The selection then has to move on, and as there is no
// next bar, one is appended and its empty cell selected. The new bar must go with the same undo.
TEST_F(RhythmTest, RhythmFillingTheLastBarAppendsABarUndoneWithIt) {
  selectEvent(kBarCount - 1, 1, -1);
  const Text before = engine_->serialiseState();
  engine_->applyProperty(texts::kEnterRhythmKey, u"$$$$$$$$");
  ASSERT_EQ(barCount(), kBarCount + 1);
  expectSelected(kBarCount, -1);
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

TEST_F(RhythmTest, BracketCarriesItsNumberAndTimesTheRun) {
  selectEvent(1, 1, -1);
  engine_->applyProperty(texts::kEnterRhythmKey, u"u$$$");
  engine_->read([](const ScoreDocument& doc) {
    const ElementRecord& cell = *doc.root.getPart(1)->getRecord(1);
    // The bracket is added after the event's heads, so it is the last part of the run's first
    // event.
    EXPECT_EQ(cell.getNode(0)->parts.back()->nameText, texts::kRhythmBracketText);
    int total = 0;
    // Only the sum is checked: 128 does not divide by three, so the events cannot all have the
    // same whole duration. An eighth lasts 64, two of them 128.
    for (int i = 0; i < 3; ++i) total += cell.getNode(i)->effectiveDuration;
    // Three eighths in the time of two.
    EXPECT_EQ(total, 128);
  });
}

TEST_F(RhythmTest, StaffRowEventsTakeTheRowsFreeHeads) {
  ASSERT_NE(engine_->findElementRecord(texts::kStaffGroupKind, u""), nullptr);
  selectEvent(0, 6, -1);
  engine_->applyProperty(texts::kEnterRhythmKey, u"$");
  engine_->read([](const ScoreDocument& doc) {
    const ElementRecord& cell = *doc.root.getPart(0)->getRecord(6);
    ASSERT_EQ(cell.eventCount(), 1);
    int heads = 0;
    for (const auto& part : cell.getNode(0)->parts) heads += LayoutNode::isHeadKind(part->kind) ? 1 : 0;
    // One character still makes one event; the nine heads, the main one included, all belong to
    // it.
    EXPECT_EQ(heads, 9);
  });
}

// The marker alone sets a tuplet but brings no event, and row 0 is already full. In both cases the
// edit must end without a history record.
TEST_F(RhythmTest, RhythmsThatEnterNothingRecordNothing) {
  struct Case {
    const char* name;
    const char16_t* rhythm;
    int anchorRow;
  };
  const std::vector<Case> cases = {
      {"empty rhythm", u"", 1},
      {"the tuplet marker alone", u"u", 1},
      {"a full cell", u"#", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    selectEvent(1, c.anchorRow, -1);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kEnterRhythmKey, c.rhythm);
    EXPECT_EQ(engine_->serialiseState(), before);
    EXPECT_EQ(historySize(), 0);
  }
}

// These words change the selected event instead of being read character by character, which would
// enter new events. That is why the cell must still hold one event afterwards.
TEST_F(RhythmTest, SpecialWordsEditTheSelectedEvent) {
  struct Case {
    const char16_t* word;
    int dotsBefore;
    int dotsAfter;
  };
  const std::vector<Case> cases = {
      {texts::kRhythmDottedWord, 0, 1},
      {texts::kRhythmPlainWord, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.word));
    restart();
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& bar = *doc.root.getPart(1);
      bar.addNodeDefault(1, ElementOps::kAppend, 0, 0, c.dotsBefore, 0, 0, u"q", Text(), doc.rows);
      bar.layout(doc.rows);
    });
    selectEvent(1, 1, 0);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kEnterRhythmKey, c.word);
    // The engine gets one turn before the result is read, unlike in the other rhythm tests.
    turns(1);
    EXPECT_EQ(events(1, 1), 1);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.root.getPart(1)->getRecord(1)->getNode(0)->dots, c.dotsAfter);
    });
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// Adds two placeholder events to row 1 of each bar. They are a pair so that a test can change one
// and check that the other stays as it was.
class EventCharsTest : public RhythmTest {
 protected:
  void SetUp() override {
    RhythmTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < 2; ++i) {
          target.addNodeDefault(1, ElementOps::kAppend, 0, 0, 0, 0, 0, texts::kRhythmNoteText, Text(),
                                doc.rows);
        }
        target.layout(doc.rows);
      }
    });
  }
  // Text and octave of each head of the event, main part first.
  std::vector<std::string> heads(int bar, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<std::string> out;
      const LayoutNode& event = *doc.root.getPart(bar)->getRecord(1)->getNode(index);
      for (const auto& part : event.parts) {
        if (LayoutNode::isHeadKind(part->kind))
          out.push_back(toUtf8(part->nameText) + "@" + std::to_string(part->level));
      }
      return out;
    });
  }
};

// The first symbol replaces the placeholder's text and each further one adds a head. An octave
// mark adds none but sets the level for what follows: in (5)6 the opening mark puts 5 at -1 and
// the closing one puts 6 at -2.
TEST_F(EventCharsTest, CharactersFillTheEventThenTheSelectionStepsOn) {
  struct Case {
    const char* name;
    int bar;
    int anchorEvent;
    const char16_t* text;
    int changedEvent;
    std::vector<std::string> expected;
    int selectedBar;
    int selectedEvent;
  };
  // As the cases show, 8 and 9 raise the level to 1 and 2. After the entry the selection goes to
  // the next event, or to the next bar's cell after the last one; in the last bar it stays.
  const std::vector<Case> cases = {
      {"octave mark, then a chord of three", 1, 0, u"8123", 0, {"1@1", "2@1", "3@1"}, 1, 1},
      {"octave marks change for the characters after them", 1, 0, u"(5)6", 0, {"5@-1", "6@-2"}, 1, 1},
      {"a selected cell takes the characters on its first event", 1, -1, u"97", 0, {"7@2"}, 1, 1},
      {"the cell's last event moves on to the next bar", 1, 1, u"4", 1, {"4@0"}, 2, -1},
      {"the score's last event stays on it", kBarCount - 1, 1, u"4", 1, {"4@0"}, kBarCount - 1, 1},
      {"the item separator is passed over", 1, 0, u"2;", 0, {"2@0"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    selectEvent(c.bar, 1, c.anchorEvent);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kEnterEventCharsKey, c.text);
    EXPECT_EQ(heads(c.bar, c.changedEvent), c.expected);
    // With two events per cell, 1 minus the changed index is the other one; it must not have been
    // touched.
    EXPECT_EQ(heads(c.bar, 1 - c.changedEvent), std::vector<std::string>{" @0"});
    expectSelected(c.selectedBar, c.selectedEvent);
    EXPECT_TRUE(engine_->isModified());
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// A row group inserted while a shift-group list is set empties the list; one
// undo brings back the document as it was, list included.
TEST_F(PropertyTest, RowGroupUndoGivesBackTheShiftList) {
  struct Case {
    const char* name;
    int anchorRow;
    const char16_t* style;
  };
  const std::vector<Case> cases = {
      {"group before the listed group", 3, u"before-numbered"},
      {"group after a single row", 0, u"after-tab6"},
      {"duplicated group", kHead, texts::kDuplicateGroupWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // Built after restart(), because it needs the id of the head in the document now in use.
    const Text list =
        Text(texts::kShiftGroupSeparator) + numbers::formatInt(row(kHead).id) + texts::kShiftGroupSeparator;
    settings_->shiftGroups = list;
    select(1, c.anchorRow);
    const Text before = engine_->serialiseState();
    engine_->applyProperty(texts::kInsertRowGroupKey, c.style);
    // Checked before the undo: without it, an edit that left the list alone would pass the
    // comparison below.
    EXPECT_TRUE(settings_->shiftGroups.empty());
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    EXPECT_EQ(settings_->shiftGroups, list);
    expectCellsForEveryRow();
  }
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// Every property edit through the document writer and the model's readers:
// the text written after the edit reads back to the same text, and after one
// undo the engine writes the text from before the edit.
class EditRoundTripTest : public SubRowTextTest {
 protected:
  void SetUp() override {
    SubRowTextTest::SetUp();
    // The settings as a read document has them: a new settings object's
    // empty shown-row list reads back as the list separator alone (the same
    // empty list).
    settings_->parse(0, true, settings_->toText());
    // A loaded document has a paper and blank texts where it stores none.
    engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
    engine_->change([](ScoreDocument& doc) {
      for (Text& text : doc.docTexts) text = texts::kBlankText;
    });
  }
  Text reloaded(const Text& document) {
    // Works on a reloader made for this one call. The tests go on editing and undoing through
    // engine_ afterwards, so reading a text back must not disturb the engine's document.
    test_support::DocumentReloader reloader(*state_, *registry_, clock_);
    return reloader.reloaded(document);
  }
};

TEST_F(EditRoundTripTest, EditsReadBackAndUndoToTheTextBefore) {
  // Five quarters are one more than a bar holds, so the event-list case also writes an entry into
  // the next bar.
  Text overflowList;
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"}) overflowList += listItem(text);
  struct Case {
    const char* name;
    int bar;
    int row;
    int event;
    const char16_t* key;
    Text value;
  };
  // One or more cases per edit key, chosen so that the written text contains what the edit can
  // add: rows, groups, bars, brackets, dots, octaves, grace notes and text rows. The lyric case
  // uses row 3, which the parent fixture made a text row.
  const std::vector<Case> cases = {
      {"row with copied cells", 1, 0, -1, texts::kInsertRowKey, u"0"},
      {"empty row before a group", 1, 4, -1, texts::kInsertRowKey, u"2"},
      {"sub-row under a single row", 1, 1, -1, texts::kInsertRowKey, u"4"},
      {"row group after a group", 1, 3, -1, texts::kInsertRowGroupKey, u"after-tab6"},
      {"duplicated group", 1, 4, -1, texts::kInsertRowGroupKey, texts::kDuplicateGroupWord},
      {"bar", 1, 0, -1, texts::kInsertBarKey, u"1"},
      {"text block", 1, 0, -1, texts::kInsertTextBlockKey, Text(u"1\u001Ctext=x")},
      {"event list into the next bar", 1, 1, -1, texts::kInsertEventListKey, overflowList},
      {"input records with an octave, a dot, a dash and a grace note", 1, 1, -1, texts::kInputRecordsKey,
       u"1,1,1,0,0,5;0,0,0,0,0,-;0,-2,0,0,1,3;0,0,0,0,0,1;"},
      {"rhythm with a bracket", 1, 1, -1, texts::kEnterRhythmKey, u"u$$$"},
      {"rhythm with dots, dash and zero", 0, 1, -1, texts::kEnterRhythmKey, u"#.-0"},
      {"event characters", 1, 0, 0, texts::kEnterEventCharsKey, u"8123"},
      {"lyric text over a member row", 0, 3, -1, texts::kDistributeSubRowTextKey, u"x y+z -- w"},
      {"row text", 1, 0, 1, texts::kDistributeRowTextKey, Text(u"0\u001Cx y")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    window_.side = 2;
    selectEvent(c.bar, c.row, c.event);
    const Text before = engine_->serialiseState();
    // The starting text must read back unchanged first; otherwise a difference after the edit
    // could not be put down to the edit.
    EXPECT_SAME_DOCUMENT(reloaded(before), before);
    engine_->applyProperty(c.key, c.value);
    const Text after = engine_->serialiseState();
    // An edit that did nothing would pass the round trip without testing it.
    EXPECT_NE(after, before);
    EXPECT_SAME_DOCUMENT(reloaded(after), after);
    // Undone in the engine's own document, not in the reloaded one, which has served only for the
    // comparison.
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

}  // namespace
}  // namespace vexnor
