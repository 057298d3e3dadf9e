// Input edits at the selection, the selection commands and queries, bar
// insertion and typed text, on the engine's small score (two rows, four full
// bars in row 0).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/document_difference.h"
#include "engine/edit_record.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/input_edit_lists.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"
#include "foundation/numbers.h"
#include "layout/element_group.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// Four quarters fill a 4/4 bar.
constexpr int kQuarter = 0;
// The events of a full bar are a, b, c and d with the indices 0 to 3, which is why so many cases
// expect event 3 as the last.
constexpr int kFullBar = 4;

// The score behind the cases: row 0 has a b c d in all four bars, row 1 has a b in bar 0 and
// nothing after. Tests select an element, run an engine command directly or post a message and
// take turns, then look at the score and the selection. Undo is checked by comparing the
// serialised text from before the edit.
class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int bar = 0; bar < kBarCount; ++bar) addEvents(bar, 0, kFullBar);
    // Two quarters leave this cell half full, which gives the tests a cell whose last event does
    // not end the bar.
    addEvents(0, 1, 2);
  }
  // Gives each case of a loop a new engine and score. References returned by event belong to the
  // old score and must not be kept across it.
  void restart() {
    TearDown();
    SetUp();
  }
  void addEvents(int bar, int row, int count) {
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& target = *doc.root.getPart(bar);
      for (int i = 0; i < count; ++i) {
        const std::u16string text = std::u16string(1, static_cast<char16_t>(u'a' + i));
        target.addNodeDefault(row, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, text, Text(), doc.rows);
      }
      // Laid out once after all events are in, as the offsets and the row text rely on the
      // durations and main parts of the events.
      target.layout(doc.rows);
    });
  }
  void select(int bar, int row, int event, int part = -1, int block = -1) {
    engine_->change([&](ScoreDocument& doc) {
      // toggle takes an element off when it is already selected, so the old selection goes first.
      // The last two arguments of toggle are the span shape and the text block.
      doc.selection.clear();
      doc.selection.toggle(bar, row, event, part, -1, -1, block);
    });
  }
  // Adds the span shape from start to end and selects it alone.
  void selectNewShape(const PositionRecord& start, const PositionRecord& end) {
    engine_->change([&](ScoreDocument& doc) {
      // Selects shape 0 afterwards, so the score must hold no other shape when this is called.
      ASSERT_NE(doc.spanShapes.addShape(doc.root, 1, start, end, 0, 0, 10, 10), nullptr);
      doc.selection.clear();
      doc.selection.toggle(-1, -1, -1, -1, -1, 0, -1);
    });
  }
  // Bar, row and event of the single selected entry.
  std::array<int, 3> selected() const {
    return engine_->read([](const ScoreDocument& doc) -> std::array<int, 3> {
      EXPECT_EQ(doc.selection.size(), 1);
      const PositionRecord* p = doc.selection.get(0);
      // Minus nine is no index or marker used by the tests, so an empty selection fails the
      // comparison without a null pointer being read.
      if (p == nullptr) return {-9, -9, -9};
      return {p->barIndex, p->rowIndex, p->eventIndex};
    });
  }
  void undo() {
    engine_->postCode(ScoreEngine::kUndoCode);
    engine_->turn();
  }
  // The engine thread does not run here: the event stays the test's alone
  // while it looks or sets it up.
  LayoutNode& event(int bar, int row, int index) {
    return engine_->change([&](ScoreDocument& doc) -> LayoutNode& {
      return *doc.root.getPart(bar)->getRecord(row)->getNode(index);
    });
  }
  Text mainText(int bar, int row, int index) {
    return engine_->read([&](const ScoreDocument& doc) {
      return doc.root.getPart(bar)->getRecord(row)->getNode(index)->mainPart->nameText;
    });
  }
  // A visitSelection case: what to select, what to ask, element 0 after it
  // (it starts as "untouched").
  struct QueryCase {
    const char* name;
    std::function<void()> select;
    Text kind;
    Text names;
    Text value;
  };
  void expectQueries(const std::vector<QueryCase>& cases) {
    for (const QueryCase& c : cases) {
      SCOPED_TRACE(c.name);
      c.select();
      // The first element comes back as it was when no rule matches, so the word untouched
      // separates that outcome from a rule that matched and gave an empty text.
      std::array<Text, 2> result = {u"untouched", u""};
      EXPECT_EQ(engine_->visitSelection(c.kind, c.names, result), c.value);
    }
  }
  void listShiftGroup(int row) {
    const std::int64_t group =
        engine_->read([&](const ScoreDocument& doc) { return doc.rows.getItem(row)->getGroupId(); });
    // The separator stands on both sides of the number, so a group can be looked up as a whole
    // item, without 1 being found inside 12.
    settings_->shiftGroups =
        Text(texts::kShiftGroupSeparator) + numbers::formatInt(group) + texts::kShiftGroupSeparator;
  }
};

// Each case prepares a score, edits it and undoes it once. The edit has to add to the history,
// mark the document as modified and change its text, and the undo must bring back the same
// document. Cases with checks inside the edit also show that the edit did what its name says, as
// an edit without effect would be easy to undo.
TEST_F(InputTest, EveryEditIsUndoneToTheStartingDocument) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> edit;
  };
  const std::vector<Case> cases = {
      {"text block", [this] { select(-1, -1, -1, -1, 0); },
       [this] { engine_->applyInput(u"block;", u"text=Title", true); }},
      {"span shape",
       [this] {
         // Runs from event 0 of bar 0 to event 1 of bar 1, so the shape crosses a bar line.
         PositionRecord start;
         start.fromArray(std::array<int, 7>{0, 0, 0, 0, -1, -1, -1});
         PositionRecord end;
         end.fromArray(std::array<int, 7>{1, 0, 1, 0, -1, -1, -1});
         selectNewShape(start, end);
       },
       [this] { engine_->applyInput(u"span;", u"text=3", true); }},
      {"row", [this] { select(0, 1, -1); }, [this] { engine_->applyInput(u"row;", u"topgap=80", true); }},
      {"line entry",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           // The entry exists: the undo reads its old texts back.
           const int entry = doc.indexTable.findOrAdd(doc.paperWidthMm, doc.paperHeightMm, 0, -1);
           // An empty number text would read back as the filler text.
           doc.indexTable.currentGroup()[static_cast<std::size_t>(entry)]->numberText = u"2.5";
         });
         select(1, 0, -1);
       },
       [this] { engine_->applyInput(u"lineentry;", u"count=3", true); }},
      {"line entry the edit adds", [this] { select(1, 0, -1); },
       [this] {
         const std::size_t entries =
             engine_->read([&](const ScoreDocument& doc) { return doc.indexTable.allEntries().size(); });
         engine_->applyInput(u"lineentry;", u"count=3", true);
         engine_->read(
             [&](const ScoreDocument& doc) { EXPECT_EQ(doc.indexTable.allEntries().size(), entries + 1); });
       }},
      {"line entry of the second page size",
       [this] {
         // Entries of another page size come first in the table: the record
         // must name the entry by its place in the whole table.
         const int entry = engine_->change([](ScoreDocument& doc) {
           doc.indexTable.selectGroup(100, 100);
           for (int key = -1; key < 2; ++key) doc.indexTable.findOrAdd(100, 100, 0, key);
           doc.indexTable.selectGroup(doc.paperWidthMm, doc.paperHeightMm);
           const int added = doc.indexTable.findOrAdd(doc.paperWidthMm, doc.paperHeightMm, 0, -1);
           for (const auto& e : doc.indexTable.allEntries()) e->numberText = u"2.5";
           return added;
         });
         // Three entries for the page size of 100 by 100 were added before this one. Its place in
         // its own group is 0 while its place in the whole table is at least 3, so a record that
         // stored the 0 would make the undo change an entry of the other size.
         ASSERT_EQ(entry, 0);
         select(1, 0, -1);
       },
       [this] { engine_->applyInput(u"lineentry;", u"count=3", true); }},
      {"cell", [this] { select(2, 1, -1); },
       [this] { engine_->applyInput(u"cellinput;", u"cellnumber=5", true); }},
      {"bar", [this] { select(1, 0, -1); }, [this] { engine_->applyInput(u"bar;", u"numbered=0", true); }},
      // A new time signature reaches the following bars that had the old one;
      // when the content no longer fits, it is poured into more or fewer bars.
      {"bar time signature carried on", [this] { select(1, 0, -1); },
       [this] {
         // A bar of 8/8 is as long as one of 4/4, so the content still fits and the number of bars
         // stays. Bar 3 was not selected and gets the signature by carrying on.
         engine_->applyInput(u"bar;", u"time=8/8", true);
         engine_->read(
             [&](const ScoreDocument& doc) { EXPECT_EQ(doc.root.getPart(3)->timeSignature.text, u"8/8"); });
         EXPECT_EQ(barCount(), kBarCount);
       }},
      {"bar time signature adding bars", [this] { select(0, 0, -1); },
       [this] {
         // Half the length per bar: the 16 quarters of row 0 need 8 bars of 2/4 where 4 bars of
         // 4/4 held them.
         engine_->applyInput(u"bar;", u"time=2/4", true);
         EXPECT_EQ(barCount(), 2 * kBarCount);
       }},
      {"bar time signature removing bars", [this] { select(1, 0, -1); },
       [this] {
         // Bar 0 lies before the selection and keeps its 4 quarters. The 12 quarters of bars 1 to
         // 3 fill 2 bars of 6/4, which makes 3 bars in all.
         engine_->applyInput(u"bar;", u"time=6/4", true);
         EXPECT_EQ(barCount(), 3);
       }},
      {"bar key carried on", [this] { select(1, 0, -1); },
       [this] { engine_->applyInput(u"bar;", u"key=256,D", true); }},
      {"bar key text carried along the row", [this] { select(0, 1, -1); },
       [this] { engine_->applyInput(u"bar;", u"keytext=0,G", true); }},
      {"bar-line symbol copied to every bar",
       [this] {
         engine_->change(
             [](ScoreDocument& doc) { doc.root.getPart(2)->openingGroup.symbolPart.nameText = u"||"; });
         select(3, 0, -1);
       },
       [this] { engine_->applyInput(u"bar;", u"copysymbol=2", true); }},
      {"time signatures of two selected bars",
       [this] {
         // The later bar is selected first, so the edit cannot count on the entries being in score
         // order. Refitting the content from bar 0 on also touches bar 2.
         engine_->change([](ScoreDocument& doc) {
           doc.selection.clear();
           doc.selection.toggle(2, 0, -1, -1, -1, -1, -1);
           doc.selection.toggle(0, 0, -1, -1, -1, -1, -1);
         });
       },
       [this] { engine_->applyInput(u"bar;", u"time=3/4", true); }},
      {"bar group", [this] { select(2, -11, -1); },
       [this] { engine_->applyInput(u"grouptarget;nextbar;", u"barline=3", true); }},
      {"event", [this] { select(1, 0, 2); }, [this] { engine_->applyInput(u"event;", u"dots=1", true); }},
      {"refresh", [this] { select(1, 0, 2); }, [this] { engine_->applyInput(u"refreshall;", u"", true); }},
      {"whole bar inserted", [this] { select(1, 0, -1); }, [this] { engine_->insertBar(1); }},
      {"shifting insert",
       [this] {
         listShiftGroup(0);
         select(1, 0, 0);
       },
       [this] { engine_->insertBar(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.prepare();
    // Taken after the preparation, because the undo is to take back the edit alone.
    const Text before = engine_->serialiseState();
    const int records = engine_->read([&](const ScoreDocument& doc) { return doc.history.size(); });
    c.edit();
    EXPECT_GT(historySize(), records);
    EXPECT_TRUE(engine_->isModified());
    // A refresh adds a record and marks the document without having to change its text, so it is
    // left out of this check.
    if (std::string(c.name) != "refresh") {
      EXPECT_NE(engine_->serialiseState(), before);
    }
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(InputTest, TypedTextInABlockReachesTheDocumentSettingsUnlessExcluded) {
  struct Case {
    Text input;
    Text docText;
  };
  // Three ways through: typed text is carried into the document setting, typed text with the
  // exclusion marker stays in the block, and text without the typed marker stays there too, as it
  // comes from elsewhere than typing.
  const std::vector<Case> cases = {
      {Text(u"text=Hello;") + texts::kTypedInputMarker, u"Hello"},
      {Text(u"text=Hello") + texts::kSettingsExclusionMarker + u";" + texts::kTypedInputMarker, u""},
      {u"text=Hello", u""},
  };
  for (const Case& c : cases) {
    restart();
    // The block's name is what ties it to a document text: here the first key, so the typed text
    // may end up in docTexts[0].
    engine_->change([](ScoreDocument& doc) { doc.textBlocks.at(0)->name = texts::kDocumentTextKeys[0]; });
    select(-1, -1, -1, -1, 0);
    engine_->applyInput(u"block;", c.input, true);
    engine_->read(
        [&](const ScoreDocument& doc) { EXPECT_EQ(doc.docTexts[0], c.docText) << toUtf8(c.input); });
    // A block edit keeps the selection.
    engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.get(0)->textBlockIndex, 0); });
  }
}

TEST_F(InputTest, TwoEventsOfOneBarAreChangedAndTheBarRecordedOnce) {
  engine_->change([](ScoreDocument& doc) {
    doc.selection.clear();
    doc.selection.toggle(1, 0, 0, -1, -1, -1, -1);
    doc.selection.toggle(1, 0, 2, -1, -1, -1, -1);
  });
  engine_->applyInput(u"event;", u"dots=1", true);
  EXPECT_EQ(event(1, 0, 0).dots, 1);
  EXPECT_EQ(event(1, 0, 2).dots, 1);
  EXPECT_EQ(event(1, 0, 1).dots, 0);
  const EditRecord record =
      engine_->read([&](const ScoreDocument& doc) { return doc.history.newestRecord(); });
  EXPECT_EQ(record.kind, EditKind::kInputEdit);
  // Both selected events lie in bar 1, yet the record lists that bar once. A second entry would
  // make the undo handle the same bar twice.
  EXPECT_EQ(record.slots.barIndices, u"1" + Text(texts::kHistoryItemSeparator));
  // Two entries: the selection is left as it is.
  EXPECT_EQ(selectionSize(), 2);
}

TEST_F(InputTest, AnEmptySelectionAddsOneEmptyRecord) {
  clearSelection();
  const Text before = engine_->serialiseState();
  engine_->applyInput(u"event;bar;row;", u"dots=1", true);
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  ASSERT_EQ(historySize(), 1);
  // The record is there although no element matched: its lists of bars, rows, blocks and entries
  // are all empty, and undoing it has nothing to put back.
  const EditSlots slots =
      engine_->read([&](const ScoreDocument& doc) { return doc.history.newestRecord().slots; });
  EXPECT_TRUE(slots.barIndices.empty() && slots.rowIndices.empty() && slots.blockIndices.empty() &&
              slots.entryIndices.empty());
}

TEST_F(InputTest, KindWordsMatchOnlyWholeWords) {
  select(1, 0, 2);
  // "events" and "rowbar" name no kind.
  engine_->applyInput(u"events;rowbar;", u"dots=1", true);
  EXPECT_EQ(event(1, 0, 2).dots, 0);
}

TEST_F(InputTest, WhichEditsKeepTheSelectionAndWhichReselect) {
  // The event edit reselects through selectPosition: a part is filled in.
  select(1, 0, 2);
  engine_->applyInput(u"event;", u"dots=1", true);
  ASSERT_EQ(selectionSize(), 1);
  // The selection was made without a part, so an index of 0 or more shows that it was made anew
  // after the edit.
  engine_->read([&](const ScoreDocument& doc) { EXPECT_GE(doc.selection.get(0)->partIndex, 0); });
  // A header-node edit leaves the selection as it was.
  select(1, 0, PositionRecord::kHeaderNode);
  engine_->applyInput(u"event;", u"dots=1", true);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.get(0)->partIndex, -1); });
}

TEST_F(InputTest, ApplyWithoutRecordingChangesBarsToo) {
  select(1, 0, -1);
  const int records = engine_->read([&](const ScoreDocument& doc) { return doc.history.size(); });
  // The last argument decides about the history alone. The bar is changed as usual, but the number
  // of records stays the same.
  engine_->applyInput(u"bar;", u"numbered=0", false);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.root.getPart(1)->showNumber, 0);
    EXPECT_EQ(doc.history.size(), records);
  });
}

TEST_F(InputTest, GroupHeadPrefixGoesToTheHeadAndIsTakenOff) {
  // Row 1 becomes a member of the group that row 0 heads, by holding the id of row 0 as its group.
  engine_->change([](ScoreDocument& doc) { doc.rows.getItem(1)->groupId = doc.rows.getItem(0)->id; });
  select(0, 1, -1);
  // Row 1 is selected, but the prefix sends the property to the head. It has to be removed before
  // the key is read, or name would not be recognised and row 0 would keep its old name.
  engine_->applyInput(u"row;", Text(texts::kGroupHeadPrefix) + u"name=Lead", true);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.getItem(0)->name, u"Lead"); });
}

TEST_F(InputTest, BusyTextIsPostedOnceAfterTheLimitWithoutPause) {
  // Counts the two ways of showing text separately, so the test can tell a busy text from a text
  // posted through postText.
  struct Overlay : StatusOverlay {
    void postText(TextView, TextView) override { ++paused; }
    void postBusyText(TextView text) override { busy.emplace_back(text); }
    int paused = 0;
    std::vector<Text> busy;
  } overlay;
  // Every clock reading is 200 ms later than the one before.
  struct SlowClock : WorkerClock {
    // Moves on by itself at every reading, so the time limit is passed without any real waiting.
    std::int64_t nowMillis() const override { return now += 200; }
    void sleepMillis(int) const override {}
    mutable std::int64_t now = 0;
  } clock;
  // A second engine that gets the overlay and the clock of this test. Both are declared before it
  // and so outlive it. Three selected bars make the loop of the edit long enough to pass the
  // limit, and more than one reading follows, so a text posted at each step would be seen twice.
  ScoreEngine engine(*state_, *settings_, *registry_, ScoreEngine::Links{nullptr, nullptr, &overlay}, clock);
  engine.change([](ScoreDocument& doc) {
    doc.rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
    for (int i = 0; i < 3; ++i) doc.root.insertPart(ElementReader::kAppend, u"4/4");
    for (int i = 0; i < 3; ++i) doc.selection.toggle(i, 0, -1, -1, -1, -1, -1);
  });
  engine.applyInput(u"bar;", u"numbered=0", true);
  EXPECT_EQ(overlay.busy, std::vector<Text>{texts::kBusyText});
  EXPECT_EQ(overlay.paused, 0);
}

TEST_F(InputTest, SelectPositionClampsToTheScore) {
  struct Case {
    const char* name;
    std::array<int, 3> asked;
    std::array<int, 3> selected;
  };
  // An event of -2 asks for the last event of the bar before: from bar 3 that is event 3 of bar 2,
  // and in row 1 from bar 1 it is event 1 of bar 0, as that cell has two events. Bar 0 has none
  // before it, so the cell itself is selected. A bar past the end ignores the event asked for and
  // takes the last one.
  const std::vector<Case> cases = {
      {"bar past the end: the last event of the last bar", {10, 0, 0}, {3, 0, 3}},
      {"event -2 in bar 3: the last event of bar 2", {3, 0, -2}, {2, 0, 3}},
      {"event -2 into an empty cell: that cell", {1, 1, -2}, {0, 1, 1}},
      {"event -2 in bar 0: the cell", {0, 0, -2}, {0, 0, -1}},
      {"event past the cell: its last event", {1, 0, 9}, {1, 0, 3}},
      {"row past the rows: the last row", {0, 5, 0}, {0, 1, 0}},
      {"event -1: the cell", {2, 0, -1}, {2, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearSelection();
    engine_->selectPosition(c.asked[0], c.asked[1], c.asked[2], -1, -1);
    EXPECT_EQ(selected(), c.selected);
  }
}

TEST_F(InputTest, SelectPositionSetsTheCurrentRowTypeFromTheSelectedRow) {
  engine_->change([](ScoreDocument& doc) {
    doc.rows.getItem(1)->type = ItemRecord::kStaffType;
    doc.selection.clear();
  });
  engine_->selectPosition(0, 1, 0, -1, -1);
  engine_->read(
      [&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.currentRowType, ItemRecord::kStaffType); });
  clearSelection();
  // Selecting the other row afterwards shows that the type follows the selection and is not left
  // over from the staff row.
  engine_->selectPosition(0, 0, 0, -1, -1);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.currentRowType, doc.rows.getItem(0)->type);
    EXPECT_NE(doc.selection.currentRowType, ItemRecord::kStaffType);
  });
}

TEST_F(InputTest, AdvanceSelectionStepsIntoTheNextBars) {
  struct Case {
    std::array<int, 3> from;
    int count;
    std::array<int, 3> to;
  };
  // From the last event of bar 1, three steps reach events 0, 1 and 2 of bar 2, so crossing a bar
  // line costs no step of its own. At the end of the score the step is held back and no bar is
  // added.
  const std::vector<Case> cases = {
      {{1, 0, 3}, 3, {2, 0, 2}},
      {{1, 0, 0}, 1, {1, 0, 1}},
      {{3, 0, 3}, 1, {3, 0, 3}},  // past the last bar: clamped back
  };
  for (const Case& c : cases) {
    select(c.from[0], c.from[1], c.from[2]);
    engine_->advanceSelection(c.count);
    EXPECT_EQ(selected(), c.to) << c.from[0] << "," << c.from[2] << " + " << c.count;
  }
}

TEST_F(InputTest, AnAdvanceMarkerAtAFullBarMovesOnOrAppendsABar) {
  struct Case {
    const char* name;
    std::array<int, 3> from;
    int bars;
    std::array<int, 3> to;
  };
  // Two conditions must hold together: the selected event is the last of its cell and the cell
  // fills its bar. Event 2 fails the first, and event 1 of the half-full cell in row 1 fails the
  // second. In both cases the edit is applied and the selection stays on the event.
  const std::vector<Case> cases = {
      {"middle bar", {1, 0, 3}, kBarCount, {2, 0, -1}},
      {"last bar appends one", {3, 0, 3}, kBarCount + 1, {4, 0, -1}},
      {"not the last event", {1, 0, 2}, kBarCount, {1, 0, 2}},
      {"cell not full", {0, 1, 1}, kBarCount, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    select(c.from[0], c.from[1], c.from[2]);
    const Text before = engine_->serialiseState();
    engine_->applyInput(u"event;", Text(u"dots=0;") + texts::kAdvanceWhenFullMarker, true);
    EXPECT_EQ(barCount(), c.bars);
    EXPECT_EQ(selected(), c.to);
    // One undo has to take back the edit and, in the last-bar case, the appended bar as well.
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(InputTest, InsertBarWholeWay) {
  struct Case {
    const char* name;
    int mode;
    int anchorBar;  // -1: no selection
    int insertedAt;
    int copiedFrom;
    int lineMode;
  };
  // Zero, 1 and 2 are places around the anchor: before it, after it, and after it as the start of
  // a line. A negative mode names the index itself, so -3 inserts at 3, and -20 is held to the end
  // of the eight bars. The new bar copies the anchor when there is one, the bar before it for a
  // given index, and the default signature when nothing is selected.
  const std::vector<Case> cases = {
      {"past the end", -20, -1, 8, 7, 0},  {"at an index", -3, -1, 3, 2, 0},
      {"after the anchor", 1, 3, 4, 3, 0}, {"before the anchor", 0, 3, 3, 3, 0},
      {"as a line start", 2, 5, 6, 5, 1},  {"without a selection", 1, -1, 8, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine_->change([&](ScoreDocument& doc) {
      for (int i = 0; i < 4; ++i) doc.root.insertPart(ElementReader::kAppend, u"4/4");
      // Gives bar i the signature (i + 2)/4, from 2/4 to 9/4, so the signature of the inserted bar
      // tells which bar it was copied from. A copy of bar 5 shows 7/4.
      for (int i = 0; i < 8; ++i)
        doc.root.getPart(i)->applyProperties(u"time=" + numbers::formatInt(i + 2) + u"/4");
      doc.selection.clear();
      if (c.anchorBar >= 0) doc.selection.toggle(c.anchorBar, 1, -1, -1, -1, -1, -1);
    });
    const Text before = engine_->serialiseState();
    engine_->insertBar(c.mode);
    ASSERT_EQ(barCount(), 9);
    const Text expectedTime = c.copiedFrom >= 0 ? numbers::formatInt(c.copiedFrom + 2) + u"/4" : Text(u"4/4");
    engine_->read([&](const ScoreDocument& doc) {
      const ElementOps& inserted = *doc.root.getPart(c.insertedAt);
      EXPECT_EQ(inserted.timeSignature.text, expectedTime);
      EXPECT_EQ(inserted.lineMode, c.lineMode);
      EXPECT_TRUE(inserted.getRecord(0)->isEmpty);
    });
    // With an anchor the selection moves to the new bar in the anchor's row, as a cell without an
    // event. Without one it goes to the first cell of the score.
    const std::array<int, 3> cell =
        c.anchorBar >= 0 ? std::array<int, 3>{c.insertedAt, 1, -1} : std::array<int, 3>{0, 0, -1};
    EXPECT_EQ(selected(), cell);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(InputTest, AnUnknownModeInsertsAndRecordsNothing) {
  select(1, 0, -1);
  const Text before = engine_->serialiseState();
  // The modes end at 2. A higher number must leave no record and no modified mark, as either would
  // tell the user of an edit that did not happen.
  engine_->insertBar(3);
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  EXPECT_EQ(historySize(), 0);
  EXPECT_FALSE(engine_->isModified());
}

TEST_F(InputTest, TheShiftMovesTheListedGroupOnlyAndIsUndoneAtOnce) {
  engine_->change([](ScoreDocument& doc) { doc.root.insertPart(ElementReader::kAppend, u"4/4"); });
  addEvents(4, 0, 1);
  // Row 1 had events in bar 0 alone. One more in every bar gives each cell an event 0 that can
  // carry the name of its bar.
  for (int bar = 0; bar < 5; ++bar) addEvents(bar, 1, 1);
  // Each cell's first text names its bar.
  for (int bar = 0; bar < 5; ++bar) {
    event(bar, 0, 0).mainPart->nameText = u"r0b" + numbers::formatInt(bar);
    event(bar, 1, 0).mainPart->nameText = u"r1b" + numbers::formatInt(bar);
  }
  listShiftGroup(0);
  // An event is selected, in a row whose group is listed for shifting. Together these lead
  // insertBar to shift the row instead of inserting a whole bar.
  select(2, 0, 0);
  const Text before = engine_->serialiseState();
  engine_->insertBar(0);
  ASSERT_EQ(barCount(), 6);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_TRUE(doc.root.getPart(2)->getRecord(0)->isEmpty); });
  // Row 0 has moved on by one from bar 2, so bars 3, 4 and 5 show r0b2, r0b3 and r0b4. Row 1 keeps
  // its texts in place, and the bar added at the end to take the last shifted cell stays empty
  // there.
  for (int bar = 3; bar <= 5; ++bar) EXPECT_EQ(mainText(bar, 0, 0), u"r0b" + numbers::formatInt(bar - 1));
  for (int bar = 0; bar < 5; ++bar) EXPECT_EQ(mainText(bar, 1, 0), u"r1b" + numbers::formatInt(bar));
  engine_->read([&](const ScoreDocument& doc) { EXPECT_TRUE(doc.root.getPart(5)->getRecord(1)->isEmpty); });
  EXPECT_TRUE(engine_->isModified());
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

TEST_F(InputTest, TheShiftingWayNeedsAnAnchor) {
  listShiftGroup(0);
  clearSelection();
  const Text before = engine_->serialiseState();
  // The same mode without a selection does add a bar at the end when no group is listed for
  // shifting. With a listed group it does nothing, as there is no place to shift from.
  engine_->insertBar(1);
  EXPECT_EQ(engine_->serialiseState(), before);
  EXPECT_EQ(historySize(), 0);
}

TEST_F(InputTest, DefaultBarLabelIsTheSecondItemOfTheBarDefaults) {
  // The defaults are items separated by commas and the label is the second of them. With one item
  // or none, the default fraction stands in.
  const std::vector<std::pair<Text, Text>> cases = {
      {u"first,3/4", u"3/4"}, {u"first", texts::kDefaultFraction}, {u"", texts::kDefaultFraction}};
  for (const auto& [defaults, label] : cases) {
    engine_->change([&](ScoreDocument& doc) { doc.docTexts[texts::kBarDefaultsIndex] = defaults; });
    EXPECT_EQ(engine_->defaultBarLabel(), label) << toUtf8(defaults);
  }
}

TEST_F(InputTest, SelectionCommands) {
  // The whole bar lists an already selected event once.
  select(1, 0, 2);
  // Event 2 is selected already and the whole bar is added around it. Toggling all four would have
  // taken it off and left three.
  engine_->selectWholeBar();
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.size(), kFullBar);
    EXPECT_EQ(doc.selection.selectionKind, 2);
    EXPECT_TRUE(doc.selection.modeText.empty());
  });

  engine_->selectAll();
  // Sixteen events of row 0 and the two of row 1 make 18. Empty cells add nothing.
  EXPECT_EQ(selectionSize(), kBarCount * kFullBar + 2);

  select(0, 1, 0);
  // Starts from bar 0 of row 1, whose other bars are empty, so its two events are all there is.
  engine_->selectRowCells(true);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.size(), 2);
    EXPECT_EQ(doc.selection.selectionKind, 1);
  });

  select(1, 0, 2, 0);
  // A part of the event is selected before. The command goes up to the event and leaves the part
  // unset.
  engine_->selectAnchorEvent();
  EXPECT_EQ(selected(), (std::array<int, 3>{1, 0, 2}));
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.get(0)->partIndex, -1); });

  select(1, 0, 2);
  engine_->selectNextBar();
  EXPECT_EQ(selected(), (std::array<int, 3>{2, 0, -1}));
  // From the last bar the command first appends one and then selects its cell, so the selection
  // moves on even at the end of the score.
  select(3, 0, 2);
  engine_->selectNextBar();
  EXPECT_EQ(barCount(), kBarCount + 1);
  EXPECT_EQ(selected(), (std::array<int, 3>{4, 0, -1}));

  select(1, 0, 2);
  engine_->selectNextRow();
  EXPECT_EQ(selected(), (std::array<int, 3>{1, 1, -1}));
  recordCodes({ScoreEngine::kPropertyCode});
  // Already in the last row: the selection stays, but the command posts a property message, which
  // the next turn of the loop handles.
  engine_->selectNextRow();
  EXPECT_EQ(selected(), (std::array<int, 3>{1, 1, -1}));
  engine_->turn();
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kPropertyCode});
}

// The bar lines that draw their lines are selected as whole groups, bar by bar, the opening
// group before the closing one; what was selected before goes, and the first group becomes
// the anchor.
TEST_F(InputTest, SelectFlaggedTakesTheBarLinesThatDrawTheirLines) {
  struct Drawn {
    bool opening;
    bool closing;
  };
  const std::array<Drawn, kBarCount> drawn = {{{false, true}, {false, false}, {true, true}, {true, false}}};
  engine_->change([&](ScoreDocument& doc) {
    for (int bar = 0; bar < kBarCount; ++bar) {
      doc.root.getPart(bar)->openingGroup.drawLines = drawn[static_cast<std::size_t>(bar)].opening;
      doc.root.getPart(bar)->closingGroup.drawLines = drawn[static_cast<std::size_t>(bar)].closing;
    }
  });
  // Replaced by the selection below, because select clears first.
  select(1, 0, 2);
  // Already selected before: the group is not toggled off.
  select(2, PositionRecord::kOpeningGroup, -1);
  engine_->selectFlagged();

  // Row -10 is the opening group and -11 the closing one. Bar 0 gives its closing group, bar 1
  // neither, bar 2 both and bar 3 its opening group, so four entries follow in score order,
  // although bar 2 was the one selected before.
  const std::vector<std::array<int, 3>> expected = {{0, -11, -1}, {2, -10, -1}, {2, -11, -1}, {3, -10, -1}};
  engine_->read([&](const ScoreDocument& doc) {
    std::vector<std::array<int, 3>> entries;
    for (int i = 0; i < doc.selection.size(); ++i) {
      const PositionRecord* p = doc.selection.get(i);
      entries.push_back({p->barIndex, p->rowIndex, p->eventIndex});
    }
    EXPECT_EQ(entries, expected);
    // An ASSERT, since the lines below read through the pointer.
    ASSERT_NE(doc.selection.getAnchor(), nullptr);
    EXPECT_EQ(doc.selection.getAnchor()->barIndex, 0);
    EXPECT_EQ(doc.selection.getAnchor()->rowIndex, PositionRecord::kClosingGroup);
    EXPECT_TRUE(doc.selection.modeText.empty());
    EXPECT_EQ(doc.selection.selectionKind, 0);
  });

  // No bar line drawing: nothing is selected.
  engine_->change([](ScoreDocument& doc) {
    for (int bar = 0; bar < kBarCount; ++bar) {
      doc.root.getPart(bar)->openingGroup.drawLines = false;
      doc.root.getPart(bar)->closingGroup.drawLines = false;
    }
  });
  engine_->selectFlagged();
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.size(), 0);
    EXPECT_EQ(doc.selection.getAnchor(), nullptr);
  });
}

// Without an anchor the commands leave the empty selection as it is. The bar count is checked
// because selectNextBar appends a bar when it stands on the last one, and must not do so with
// nothing selected.
TEST_F(InputTest, CommandsNeedTheirAnchorDepth) {
  clearSelection();
  engine_->selectWholeBar();
  engine_->selectNextBar();
  engine_->selectNextRow();
  engine_->selectRowCells(false);
  EXPECT_EQ(selectionSize(), 0);
  EXPECT_EQ(barCount(), kBarCount);
}

TEST_F(InputTest, QueriesOfTheSelection) {
  engine_->change([](ScoreDocument& doc) {
    ItemRecord& sub = *doc.rows.getItem(1);
    sub.kind = ItemRecord::kSubRowKind;
    sub.groupId = doc.rows.getItem(0)->id;
  });
  // The answer depends on what the selected row is: 1 for a head that has a sub row, -1 for the
  // sub row itself and 0 for a row with neither. An unknown key gives an empty text, which differs
  // from the 0.
  select(0, 0, -1);
  EXPECT_EQ(engine_->subRowOfSelection(texts::kSubRowKey, u"row;"), u"1");
  EXPECT_EQ(engine_->subRowOfSelection(u"other", u"row;"), u"");
  select(0, 1, -1);
  EXPECT_EQ(engine_->subRowOfSelection(texts::kSubRowKey, u"row;"), u"-1");
  engine_->change([](ScoreDocument& doc) {
    ItemRecord& sub = *doc.rows.getItem(1);
    sub.groupId = 0;
    sub.kind = ItemRecord::kHeadKind;
  });
  select(0, 0, -1);
  EXPECT_EQ(engine_->subRowOfSelection(texts::kSubRowKey, u"row;"), u"0");

  // The addresses are compared, so selectedRecord has to return the row's own record and not a
  // copy.
  const ItemRecord* first = engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(0); });
  EXPECT_EQ(engine_->selectedRecord(), first);
  engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->name = u"Melody"; });
  EXPECT_EQ(engine_->querySelection(u"row;", texts::kRowKeyName), u"Melody");
  engine_->change([](ScoreDocument& doc) { doc.root.getPart(0)->showNumber = 0; });
  EXPECT_EQ(engine_->querySelection(u"bar;", texts::kBarKeyShowNumber), u"0");
  select(1, 0, 2);
  EXPECT_EQ(engine_->querySelectionDefault(), u"c");
}

TEST_F(InputTest, VisitSelectionFillsByTheFirstMatchingRule) {
  engine_->change([](ScoreDocument& doc) {
    ItemRecord& member = *doc.rows.getItem(1);
    member.groupId = doc.rows.getItem(0)->id;
    doc.rows.getItem(0)->name = u"Head";
    member.name = u"Member";
    // Set on bar 0 alone. The case that selects the opening group of bar 1 can answer 0 only by
    // reading the bar before it.
    doc.root.getPart(0)->showNumber = 0;
    doc.root.getPart(2)->getRecord(1)->flagValue = 1;
    doc.textBlocks.at(1)->templateText = u"Subtitle";
  });
  // Each case pairs a selection with a kind and a key whose value was set above, so the value
  // tells which element was read. The group head case selects row 1 and must answer Head, while
  // the same selection without the prefix answers Member. Without a matching rule or an anchor the
  // caller's text comes back.
  const std::vector<QueryCase> cases = {
      {"text block", [this] { select(-1, -1, -1, -1, 1); }, u"block;", texts::kBlockKeyTemplate, u"Subtitle"},
      {"row", [this] { select(2, 1, -1); }, u"row;", texts::kRowKeyName, u"Member"},
      {"row's group head", [this] { select(2, 1, -1); }, Text(texts::kGroupHeadPrefix) + u"row;",
       texts::kRowKeyName, u"Head"},
      {"cell", [this] { select(2, 1, -1); }, Text(texts::kCellKind) + u";", texts::kCellKeyFlag, u"1"},
      {"bar", [this] { select(0, 0, 1); }, u"bar;", texts::kBarKeyShowNumber, u"0"},
      {"opening group stands for the bar before", [this] { select(1, PositionRecord::kOpeningGroup, -1); },
       u"bar;", texts::kBarKeyShowNumber, u"0"},
      {"event", [this] { select(1, 0, 3); }, texts::kDefaultQueryKind, texts::kKeyText, u"d"},
      {"no rule: untouched", [this] { select(1, 0, 3); }, u"nothing;", texts::kKeyText, u"untouched"},
      {"no anchor: untouched", [this] { clearSelection(); }, u"row;", texts::kRowKeyName, u"untouched"},
  };
  expectQueries(cases);
}

TEST_F(InputTest, SpanShapeAndGroupValuesReadTheNamedPart) {
  constexpr int kOpening = PositionRecord::kOpeningGroup;
  constexpr int kClosing = PositionRecord::kClosingGroup;
  // The number of parts is kept because a lookup that creates what it does not find would give the
  // right answers below and still change the document.
  const int partsBefore = engine_->change([](ScoreDocument& doc) {
    ElementGroup& opening = doc.root.getPart(1)->openingGroup;
    opening.abovePart.nameText = u"Allegro";
    doc.root.getPart(1)->closingGroup.through = 1;
    return opening.partCount();
  });
  const Text size(texts::kKeySize);
  const Text text(texts::kKeyText);
  // The one shape of the score starts at (bar, row, event, part).
  const auto selectShapeFrom = [this](int bar, int row, int event, int part) {
    return [this, bar, row, event, part] {
      engine_->change([](ScoreDocument& doc) { doc.spanShapes.clear(); });
      PositionRecord start;
      start.fromArray(std::array<int, 7>{bar, row, event, part, -1, -1, -1});
      PositionRecord end;
      end.fromArray(std::array<int, 7>{2, 0, 1, -1, -1, -1, -1});
      selectNewShape(start, end);
    };
  };
  // A shape or a group answers for the part it points at. If the group has no part at that index
  // yet, the default size 36.0 is given. A key the part does not know gives the default note text.
  // A start that no longer exists, such as event 7 or bar -1, gives an empty text instead of
  // reading past the score.
  const std::vector<QueryCase> cases = {
      {"shape from an event: its main part", selectShapeFrom(0, 0, 1, -1), u"span;", text, u"b"},
      {"shape from a group part", selectShapeFrom(1, kOpening, ElementGroup::kAboveIndex, -1), u"span;", text,
       u"Allegro"},
      {"shape from a group part not made yet", selectShapeFrom(1, kOpening, 9, -1), u"span;", size, u"36.0"},
      {"shape: a name the part does not answer", selectShapeFrom(0, 0, 1, -1), u"span;", u"nothing",
       texts::kDefaultNoteText},
      {"shape from an event that is gone", selectShapeFrom(0, 1, 7, -1), u"span;", text, u""},
      {"shape from before the first bar", selectShapeFrom(-1, 0, 1, -1), u"span;", text, u""},
      {"no shape at the index",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.spanShapes.clear();
           doc.selection.clear();
           doc.selection.toggle(-1, -1, -1, -1, -1, 0, -1);
         });
       },
       u"span;", text, u""},
      {"group's own values", [this] { select(1, kClosing, -1); }, texts::kGroupValueKind,
       texts::kGroupKeyThrough, u"1"},
      {"group: no name answered", [this] { select(1, kClosing, -1); }, texts::kGroupValueKind, u"nothing",
       u"untouched"},
      {"group part", [this] { select(1, kOpening, ElementGroup::kAboveIndex); }, texts::kGroupValueKind, text,
       u"Allegro"},
      {"group part not made yet", [this] { select(1, kOpening, 9); }, texts::kGroupValueKind, size, u"36.0"},
      {"group part: a name it does not answer", [this] { select(1, kOpening, ElementGroup::kAboveIndex); },
       texts::kGroupValueKind, u"nothing", texts::kDefaultNoteText},
      {"group values of a row: untouched", [this] { select(1, 0, -1); }, texts::kGroupValueKind,
       texts::kGroupKeyThrough, u"untouched"},
  };
  expectQueries(cases);
  // Asking never adds a part to a group.
  EXPECT_EQ(
      engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(1)->openingGroup.partCount(); }),
      partsBefore);
}

TEST_F(InputTest, InputMessagesApplyNotifyAndAskForALayout) {
  struct Case {
    bool insert;
    int records;
  };
  // The flag decides whether the edit is recorded. Either way the dots are changed, the window is
  // notified once and one layout is asked for.
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    restart();
    recordCodes({ScoreEngine::kRelayoutCode});
    select(1, 0, 2);
    engine_->postEdit(u"event;", u"dots=1", c.insert);
    turns(2);
    EXPECT_EQ(event(1, 0, 2).dots, 1);
    EXPECT_EQ(historySize(), c.records);
    EXPECT_EQ(window_.events(), std::vector<int>{ScoreEngine::kInputNotification});
    EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
  }
}

// What an entry typed in place hands over for an event or a part of it: the event selector
// and the new text behind the text key.
TEST_F(InputTest, EnteredTextReplacesTheSelectedElementsText) {
  select(1, 0, 2);
  engine_->postApplyInput(u"event;", u"text=g");
  turns(2);
  EXPECT_EQ(mainText(1, 0, 2), u"g");
  // This time the main part is selected and not the whole event. The same selector and key must
  // reach the same text.
  select(1, 0, 1, event(1, 0, 1).mainPartIndex);
  engine_->postApplyInput(u"event;", u"text=f");
  turns(2);
  EXPECT_EQ(mainText(1, 0, 1), u"f");
  EXPECT_EQ(mainText(1, 0, 2), u"g");
}

TEST_F(InputTest, SelectionOffsetCountsTheEventsBefore) {
  struct Case {
    int event;
    int side;
    int offset;
  };
  const int q = event(1, 0, 0).effectiveDuration;
  ASSERT_GT(q, 0);
  // The offset is the sum of the events before the selected one, so event 2 gives 2q. With side 2
  // that event counts as well, giving 3q. On event 3, the last of the bar, side 2 adds nothing and
  // the offset stays at 3q, inside the bar. A cell without an event gives 0.
  const std::vector<Case> cases = {{0, 0, 0}, {2, 0, 2 * q}, {2, 2, 3 * q}, {3, 2, 3 * q}, {-1, 2, 0}};
  for (const Case& c : cases) {
    select(1, 0, c.event);
    window_.side = c.side;
    EXPECT_EQ(engine_->selectionOffset(), c.offset) << c.event << " side " << c.side;
  }
}

TEST_F(InputTest, RowTextIsGatheredAndSpreadBack) {
  // Event b loses its duration, and the bar is laid out again so that the row text sees it.
  event(1, 0, 1).zeroDuration = 1;
  engine_->change([](ScoreDocument& doc) { doc.root.getPart(1)->layout(doc.rows); });
  event(3, 0, 3).mainPart->nameText = texts::kBlankText;
  select(1, 0, 0);
  // Mode 0 reads the anchor's bar; zero-duration events give no token.
  EXPECT_EQ(engine_->collectRowTextAt(0, 0, nullptr), u"a c d");
  // The offset counts on from the selected event, so 2 starts the text at c.
  EXPECT_EQ(engine_->collectRowTextAt(2, 0, nullptr), u"c d");
  const Text all = engine_->collectRowTextAt(0, 2, nullptr);
  // The last event of the score was made blank above, so the text that runs to the end stops at
  // the c before it.
  EXPECT_EQ(all.back(), u'c');

  const Text before = engine_->serialiseState();
  select(2, 0, 1);
  // Spreads two tokens from the selected event on. The last argument is how far the selection
  // moves afterwards: one event, from 1 to 2. Events past the tokens keep their text, as the a in
  // bar 3 shows.
  engine_->distributeRowText(nullptr, 0, u"x y", 1);
  EXPECT_EQ(mainText(2, 0, 0), u"a");
  EXPECT_EQ(mainText(2, 0, 1), u"x");
  EXPECT_EQ(mainText(2, 0, 2), u"y");
  EXPECT_EQ(mainText(3, 0, 0), u"a");
  EXPECT_EQ(selected(), (std::array<int, 3>{2, 0, 2}));
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

// Every bar holds a b c d; the text runs from the selection to the score's end.
TEST_F(InputTest, RowTextEndsEachCellsWordsBareAndDropsTheTrailingBlanks) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::array<int, 3> selectedAt;
    int offset;
    int mode;
    Text rowText;
  };
  // Mode 0 stays in the anchor's bar and mode 1 goes on into the following bars. Words are parted
  // by single spaces, also across the bar line. A bracketed word needs no space after it, which
  // gives [x y]b c d. An offset of 3 from event 1 would be event 4, one past the end of the cell,
  // so the text is empty.
  const std::vector<Case> cases = {
      {"two bars from the anchor's bar on", [] {}, {2, 0, 0}, 0, 1, u"a b c d a b c d"},
      {"a zero-duration last event leaves the word before it bare",
       [this] {
         event(2, 0, 3).zeroDuration = 1;
         engine_->change([](ScoreDocument& doc) { doc.root.getPart(2)->layout(doc.rows); });
       },
       {2, 0, 0},
       0,
       1,
       u"a b c a b c d"},
      {"blank words at the end are dropped",
       [this] {
         event(3, 0, 2).mainPart->nameText.clear();
         event(3, 0, 3).mainPart->nameText.clear();
       },
       {2, 0, 1},
       0,
       1,
       u"b c d a b"},
      {"a word with a space is bracketed, the brackets ending it",
       [this] { event(3, 0, 0).mainPart->nameText = u"x y"; },
       {3, 0, 0},
       0,
       0,
       u"[x y]b c d"},
      {"an offset past the cell's last event gives no text", [] {}, {3, 0, 1}, 3, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.arrange();
    select(c.selectedAt[0], c.selectedAt[1], c.selectedAt[2]);
    EXPECT_EQ(toUtf8(engine_->collectRowTextAt(c.offset, c.mode, nullptr)), toUtf8(c.rowText));
  }
}

TEST_F(InputTest, TypedTextBecomesOneRowTextEdit) {
  struct Case {
    const char* name;
    Text typed;
    int side;
    std::array<int, 3> selectedAt;
    Text rowText;
    int tokens;
  };
  // Selected on the last event of the score unless said: no row text follows.
  const std::vector<Case> cases = {
      {"a lone line feed", u"\n", 0, {3, 0, 3}, u" ", 0},
      {"wide, space, letter", u"\u4E2D x", 0, {3, 0, 3}, u"\u4E2Dx ", 2},
      {"letter, two spaces, letter", u"a  b", 0, {3, 0, 3}, u"a b ", 2},
      {"nothing: the blank entry", u"", 0, {3, 0, 3}, u"  ", 0},
      {"the row text after the event follows", u"x", 0, {3, 0, 1}, u"x c d", 1},
      {"caret after the event: one event on", u"x", 2, {3, 0, 1}, u"x c d", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    recordCodes({ScoreEngine::kRelayoutCode, ScoreEngine::kPropertyCode});
    window_.side = c.side;
    select(c.selectedAt[0], c.selectedAt[1], c.selectedAt[2]);
    // A layout is queued before the typing on purpose: run first, it would lay out the old text.
    engine_->postCode(ScoreEngine::kRelayoutCode);
    engine_->postTypedText(c.typed);
    turns(3);
    // The queued layout is replaced by one behind the edit.
    ASSERT_EQ(handledCodes(), (std::vector<int>{ScoreEngine::kPropertyCode, ScoreEngine::kRelayoutCode}));
    EXPECT_EQ(handled_[0].value, texts::kRowTextPropertyName);
    // The message carries the whole edit in one text: a prefix, the row text to spread and, after
    // the separator, the number of events the selection moves on. For x typed on event 1 of the
    // last bar that is x c d and 1.
    EXPECT_EQ(handled_[0].a, texts::kRowTextPrefix + c.rowText + texts::kPropertyFieldSeparator +
                                 numbers::formatInt(c.tokens));
  }
}

// Typed text that runs past the score's last event goes on in new bars like the last one,
// four events each; one undo takes the bars away with the text.
TEST_F(InputTest, TypedTextPastTheLastEventAddsBars) {
  struct Case {
    const char* name;
    Text typed;
    int newBars;
    std::vector<Text> past;  // the tokens after the last event, in order
  };
  // The first token takes the selected last event and the rest go over the end. Five tokens over
  // need two bars of four events, the second holding t alone.
  const std::vector<Case> cases = {
      {"the last event only", u"x", 0, {}},
      {"two tokens over", u"x y z", 1, {u"y", u"z"}},
      {"five tokens over", u"x p q r s t", 2, {u"p", u"q", u"r", u"s", u"t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    select(3, 0, 3);
    const int bars = barCount();
    const Text before = engine_->serialiseState();
    engine_->postTypedText(c.typed);
    turns(3);
    ASSERT_EQ(barCount(), bars + c.newBars);
    EXPECT_EQ(mainText(3, 0, 3), u"x");
    for (int i = 0; i < static_cast<int>(c.past.size()); ++i) {
      // Checked first because mainText reads the event without asking whether it exists. Token i
      // lies in new bar i / 4 at event i % 4, so the fifth, i = 4, is event 0 of the second new
      // bar.
      ASSERT_GT(engine_->read([&](const ScoreDocument& doc) {
        return doc.root.getPart(bars + i / 4)->getRecord(0)->eventCount();
      }),
                i % 4);
      EXPECT_EQ(mainText(bars + i / 4, 0, i % 4), c.past[static_cast<std::size_t>(i)]);
    }
    undo();
    EXPECT_EQ(barCount(), bars);
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// On a staff row a new bar's cell is one whole-bar rest, which keeps no text: typed text past
// the score's end goes on in the rhythm of the row's last bar that holds real events (the filler
// bar between keeps its token as before) when that bar is as long as the new one, the other rows
// keep their fillers, and a row without such a rhythm keeps its bars. One undo takes the new bars
// away with the text.
TEST_F(InputTest, TypedTextPastTheEndGoesOnInTheRowsLastRhythm) {
  // The rhythm of an event without its text, so that the source bar and a new bar can be compared
  // directly.
  struct Note {
    int valueCode;
    int dots;
    int tupletCode;
    bool operator==(const Note&) const = default;
  };
  // Replaces the whole content of a cell. The texts run from a on, and an empty list leaves the
  // cell without events, which makes it a filler. The tuplet code is set after the node is made,
  // and the layout comes last so that it sees the final rhythm.
  const auto setCell = [this](int bar, int row, const std::vector<Note>& notes) {
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& target = *doc.root.getPart(bar);
      target.getRecord(row)->events.clear();
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const Text text(1, static_cast<char16_t>(u'a' + i));
        LayoutNode* added = target.addNodeDefault(row, ElementOps::kAppend, notes[i].valueCode, 0,
                                                  notes[i].dots, 0, 0, text, Text(), doc.rows);
        ASSERT_NE(added, nullptr);
        added->tupletCode = notes[i].tupletCode;
      }
      target.layout(doc.rows);
    });
  };
  const auto rhythm = [this](int bar, int row) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::vector<Note> notes;
      for (const auto& e : doc.root.getPart(bar)->getRecord(row)->events) {
        notes.push_back({e->valueCode, e->dots, e->tupletCode});
      }
      return notes;
    });
  };
  constexpr int kHalf = -1;
  constexpr int kEighth = 1;
  const std::vector<Note> dottedAndTriplets = {{kHalf, 1, 0}, {kEighth, 0, 3}, {kEighth, 0, 3}};
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::array<int, 3> anchor;
    Text typed;
    int rhythmBar;  // the bar whose typed-row rhythm the new bars copy; -1: none copied
    std::vector<std::vector<Text>> newCells;  // each new bar's typed-row texts, blank ones left out
  };
  // In the first case x takes the anchor and y z w fill the three events copied from bar 3. In the
  // third, x takes the second half note of bar 2, the filler bar 3 uses up y, and p and q reach
  // the new bar. In the last, bar 3 has become 3/4 and a new bar would be as long as that, so the
  // 4/4 rhythm of the earlier bars is not used and no bar is added.
  const std::vector<Case> cases = {
      {"the last bar's rhythm",
       [&] { setCell(3, 0, dottedAndTriplets); },
       {3, 0, 2},
       u"x y z w",
       3,
       {{u"y", u"z", u"w"}}},
      {"the rhythm again in each new bar",
       [&] { setCell(3, 0, dottedAndTriplets); },
       {3, 0, 2},
       u"x p q r s",
       3,
       {{u"p", u"q", u"r"}, {u"s"}}},
      {"an earlier bar's rhythm past an all-filler last bar",
       [&] {
         setCell(2, 0, {{kHalf, 0, 0}, {kHalf, 0, 0}});
         setCell(3, 0, {});
       },
       {2, 0, 1},
       u"x y p q",
       2,
       {{u"p", u"q"}}},
      {"a row without real events keeps its bars", [&] { setCell(0, 1, {}); }, {3, 1, 0}, u"x y z", -1, {}},
      {"no rhythm from a bar of another length",
       [&] {
         setCell(3, 0, {});
         engine_->change([](ScoreDocument& doc) { doc.root.getPart(3)->setTimeSignatureText(u"3/4"); });
       },
       {2, 0, 3},
       u"x y z",
       -1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The small score's notes again, made as a staff row makes them.
    engine_->change([](ScoreDocument& doc) {
      for (int row = 0; row < 2; ++row) doc.rows.getItem(row)->type = ItemRecord::kStaffType;
    });
    for (int bar = 0; bar < kBarCount; ++bar) setCell(bar, 0, std::vector<Note>(kFullBar, {kQuarter, 0, 0}));
    setCell(0, 1, {{kQuarter, 0, 0}, {kQuarter, 0, 0}});
    // Runs after the common notes are in place, since it overwrites some of those cells.
    c.prepare();
    layOut();
    const int bars = barCount();
    const int typedRow = c.anchor[1];
    const int otherRow = 1 - typedRow;
    // Read before the typing, so it is the rhythm that was there to copy and not one the edit
    // could have changed.
    const std::vector<Note> source = c.rhythmBar >= 0 ? rhythm(c.rhythmBar, typedRow) : std::vector<Note>{};
    const Text before = engine_->serialiseState();
    select(c.anchor[0], c.anchor[1], c.anchor[2]);
    engine_->postTypedText(c.typed);
    turns(3);
    ASSERT_EQ(barCount(), bars + static_cast<int>(c.newCells.size()));
    for (std::size_t n = 0; n < c.newCells.size(); ++n) {
      const int bar = bars + static_cast<int>(n);
      EXPECT_EQ(rhythm(bar, typedRow), source) << "new bar " << n;
      const std::vector<Text>& texts = c.newCells[n];
      for (int e = 0; e < static_cast<int>(source.size()); ++e) {
        // Events of the copied rhythm that no typed token reached hold a single space, not the
        // letters of the bar they were copied from.
        const Text expected = e < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(e)] : u" ";
        EXPECT_EQ(mainText(bar, typedRow, e), expected) << "new bar " << n << ", event " << e;
      }
      engine_->read([&](const ScoreDocument& doc) {
        EXPECT_EQ(doc.root.getPart(bar)->getRecord(otherRow)->eventCount(), 0) << "a filler";
      });
    }
    undo();
    EXPECT_EQ(barCount(), bars);
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

// The edit a typed text becomes reaches the row: the typed token takes the selected event's
// place, the events after it keep theirs, and one undo gives the row back.
TEST_F(InputTest, TypedTextEntersTheSelectedRow) {
  select(3, 0, 1);
  const Text before = engine_->serialiseState();
  // The edit rewrites x c d from the selected event on, so c stands at event 2 because it was
  // gathered and written back. Event 0 lies before the selection and is not part of the text.
  engine_->postTypedText(u"x");
  turns(3);
  EXPECT_EQ(mainText(3, 0, 0), u"a");
  EXPECT_EQ(mainText(3, 0, 1), u"x");
  EXPECT_EQ(mainText(3, 0, 2), u"c");
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

TEST_F(InputTest, InputEditListsMatchWholeItems) {
  Text list;
  // The list now holds 12 and 3. Neither 1 nor 2 is in it, although both digits occur inside 12,
  // so holds must compare whole items between separators.
  EditSlots::addIndex(list, 12);
  EditSlots::addIndex(list, 3);
  EXPECT_TRUE(InputEditLists::holds(list, 12));
  EXPECT_TRUE(InputEditLists::holds(list, 3));
  EXPECT_FALSE(InputEditLists::holds(list, 2));
  EXPECT_FALSE(InputEditLists::holds(list, 1));
}

}  // namespace
}  // namespace vexnor
