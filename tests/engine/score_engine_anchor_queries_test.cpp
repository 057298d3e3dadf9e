// The copies of the objects at the selection's anchor that the settings boxes are lit from,
// on the engine's small score (two rows, four empty bars).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/score_engine.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// The tests write the objects straight into the document, select a position and compare the copies
// that the anchor queries hand out. A query answers with an empty optional where the selected
// levels lead to no object.
class AnchorQueriesTest : public EngineTest {
 protected:
  // Appends an event of the value code to the cell; its main part.
  static ElementPainter& addEvent(ScoreDocument& doc, int bar, int row, int valueCode) {
    // This form works on a document already held by a change, so a test can make further edits to
    // the part within the same change. The reference points into the document and is used only
    // there.
    ElementOps& ops = *doc.root.getPart(bar);
    LayoutNode& node =
        *ops.addNode(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, u"x", Text(), doc.rows, 1);
    return *node.parts[static_cast<std::size_t>(node.mainPartIndex)];
  }
  void addEvent(int bar, int row, int valueCode) {
    engine_->change([&](ScoreDocument& doc) { addEvent(doc, bar, row, valueCode); });
  }
  int eventCount(int bar, int row) const {
    return engine_->read(
        [&](const ScoreDocument& doc) { return doc.root.getPart(bar)->getRecord(row)->eventCount(); });
  }
  int openingPartCount(int bar) const {
    return engine_->read(
        [bar](const ScoreDocument& doc) { return doc.root.getPart(bar)->openingGroup.partCount(); });
  }
  void clearSelection() {
    engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  }

  // One flag for each query, in the order of the columns in the case table below.
  struct Found {
    bool event;
    bool part;
    bool bar;
    bool cell;
    bool row;
  };
  Found found() {
    return {engine_->anchorEvent().has_value(), engine_->anchorPart().has_value(),
            engine_->anchorBar().has_value(), engine_->anchorCell().has_value(),
            engine_->anchorRow().has_value()};
  }
};

TEST_F(AnchorQueriesTest, EachQueryFindsOnlyTheObjectItsLevelsAddress) {
  // This is the one event in the score, so only the case that selects bar 1, row 1, event 0 can
  // find an event and a part.
  addEvent(1, 1, 2);
  struct Case {
    const char* what;
    std::function<void()> select;
    bool event;
    bool part;
    bool bar;
    bool cell;
    bool row;
  };
  // The levels are looked up apart from each other. Bar 9 does not exist, so its event, part and
  // cell are missing too, yet row 0 is still found. Row 5 does not exist, so only the bar is left.
  // The opening group stands in the row's place and is no row, so it gives neither cell nor row.
  const std::vector<Case> cases = {
      {"no anchor", [] {}, false, false, false, false, false},
      {"a cell without its event", [this] { select(2, 0, PositionRecord::kUnset); }, false, false, true, true,
       true},
      {"an event and its main part",
       [this] {
         // The main part's index is read when the case runs, as the event may carry other parts
         // before it.
         select(1, 1, 0, engine_->read([](const ScoreDocument& doc) {
           return doc.root.getPart(1)->getRecord(1)->getNode(0)->mainPartIndex;
         }));
       },
       true, true, true, true, true},
      {"a bar past the score", [this] { select(9, 0, 0); }, false, false, false, false, true},
      {"a row past the rows", [this] { select(0, 5, 0); }, false, false, true, false, false},
      {"the opening group, past its parts", [this] { select(1, PositionRecord::kOpeningGroup, 50); }, false,
       false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine, so the anchor of the case before must go first; the case with no
    // anchor depends on it.
    clearSelection();
    c.select();
    const Found f = found();
    EXPECT_EQ(f.event, c.event);
    EXPECT_EQ(f.part, c.part);
    EXPECT_EQ(f.bar, c.bar);
    EXPECT_EQ(f.cell, c.cell);
    EXPECT_EQ(f.row, c.row);
  }
}

TEST_F(AnchorQueriesTest, AQueryAddsNothingToTheScore) {
  const int before = openingPartCount(1);
  // The index lies two past the end of the opening group. A lookup that made missing parts on
  // demand would raise the count compared below.
  select(1, PositionRecord::kOpeningGroup, before + 2, 0);
  EXPECT_FALSE(engine_->anchorPart().has_value());
  EXPECT_EQ(openingPartCount(1), before);
  EXPECT_EQ(eventCount(1, 0), 0);
}

TEST_F(AnchorQueriesTest, TheCopiesCarryTheObjectsFields) {
  // Within the part, the bar and the cell the values differ from field to field, so a copy that
  // mixed up two of them would fail. The change returns the main part's index for the selection
  // that follows.
  const int mainPart = engine_->change([](ScoreDocument& doc) {
    ElementPainter& part = addEvent(doc, 0, 1, 1);
    part.drawFlag = 1;
    part.style = 4;
    part.accidental = 2;
    part.level = -3;
    LayoutNode& event = *doc.root.getPart(0)->getRecord(1)->getNode(0);
    event.setSwitchFlag(1);
    event.zeroDuration = 1;
    ElementOps& bar = *doc.root.getPart(0);
    bar.setKeyedNumber(3);
    bar.hideHeader = 1;
    bar.restCount = 5;
    ElementRecord& cell = *bar.getRecord(1);
    cell.flagValue = 1;
    cell.number = 7;
    cell.extraText = u"0,G";
    ItemRecord& row = *doc.rows.getItem(1);
    row.type = -3;
    row.fontSpec = u"DejaVu Serif:bold";
    row.fontSize = 40.0f;
    return event.mainPartIndex;
  });
  // The selection goes down to the part, so all five queries have an object to copy.
  select(0, 1, 0, mainPart);

  const auto e = engine_->anchorEvent();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->valueCode, 1);
  EXPECT_EQ(e->switchFlag, 1);
  EXPECT_EQ(e->zeroDuration, 1);
  const auto p = engine_->anchorPart();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, LayoutNode::kMainKind);
  EXPECT_EQ(p->drawFlag, 1);
  EXPECT_EQ(p->style, 4);
  EXPECT_EQ(p->accidental, 2);
  EXPECT_EQ(p->level, -3);
  const auto b = engine_->anchorBar();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->keyedNumber, 3);
  EXPECT_EQ(b->hideHeader, 1);
  EXPECT_EQ(b->restCount, 5);
  const auto c = engine_->anchorCell();
  ASSERT_TRUE(c);
  // The copy's names differ from the model's here: flag comes from flagValue and keyText from
  // extraText.
  EXPECT_EQ(c->flag, 1);
  EXPECT_EQ(c->number, 7);
  EXPECT_EQ(c->keyText, u"0,G");
  const auto r = engine_->anchorRow();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, -3);
  EXPECT_EQ(r->fontSpec, u"DejaVu Serif:bold");
  EXPECT_EQ(r->fontSize, 40.0f);
}

TEST_F(AnchorQueriesTest, ThePageLineCountIsTheIndexEntryOfTheAnchorsPage) {
  // No anchor gives no value at all, while an anchor whose page has no entry gives -1. The two
  // answers must stay apart.
  EXPECT_FALSE(engine_->anchorPageLineCount().has_value());
  // The small score's bars stand on its second page.
  ASSERT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.renderer.findPageOfElement(1); }), 1);
  select(1, 0, PositionRecord::kUnset);
  // No entry for the page yet.
  EXPECT_EQ(engine_->anchorPageLineCount(), -1);
  engine_->change([](ScoreDocument& doc) {
    const int width = doc.paperWidthMm;
    const int height = doc.paperHeightMm;
    doc.indexTable.selectGroup(width, height);
    // The entries of pages 0 and 1; the table keeps each count less one.
    doc.indexTable.setEntryAttributes(width, height, 0, texts::kIndexPageKey, 0, u"count=3");
    // The keys run downwards from kIndexPageKey, so page 1 has the key one below that of page 0.
    doc.indexTable.setEntryAttributes(width, height, 0, texts::kIndexPageKey - 1, 0, u"count=5");
  });
  // Bar 1 stands on page 1, whose count=5 is kept as 4. An answer of 2 would come from the count=3
  // of page 0.
  EXPECT_EQ(engine_->anchorPageLineCount(), 4);
  // A bar on no page has no entry.
  clearSelection();
  select(9, 0, PositionRecord::kUnset);
  EXPECT_EQ(engine_->anchorPageLineCount(), -1);
}

// An edit holds the score across its change: a query waits for it rather than copy a half-made
// change.
TEST_F(AnchorQueriesTest, EveryQueryWaitsForAnEditHoldingTheScore) {
  addEvent(0, 0, 0);
  // With an event and its part selected, the object queries have something to copy and must reach
  // the score to do it.
  select(0, 0, 0, 0);
  const std::vector<std::pair<const char*, std::function<void()>>> queries = {
      {"event", [this] { (void)engine_->anchorEvent(); }},
      {"part", [this] { (void)engine_->anchorPart(); }},
      {"bar", [this] { (void)engine_->anchorBar(); }},
      {"cell", [this] { (void)engine_->anchorCell(); }},
      {"row", [this] { (void)engine_->anchorRow(); }},
      {"page line count", [this] { (void)engine_->anchorPageLineCount(); }},
  };
  for (const auto& [what, query] : queries) {
    SCOPED_TRACE(what);
    std::atomic<bool> done{false};
    // Declared outside the change because it can be joined only after the change has ended: a join
    // inside would wait for a query that itself waits for the score.
    std::thread reader;
    // The test thread holds the score as an edit would.
    engine_->change([&](ScoreDocument&) {
      reader = std::thread([&] {
        query();
        done = true;
      });
      // Gives a query that does not wait the time to finish and be caught. A thread that starts
      // late leaves done false, so a slow machine cannot make the check fail.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_FALSE(done.load());
    });
    // Once the change has let go of the score the query must come to its end, or the join would
    // hang.
    reader.join();
    EXPECT_TRUE(done.load());
  }
}

}  // namespace
}  // namespace vexnor
