// Paste from text on the engine's small score: row 0 holds three quarter
// events in every bar; each event's text names its bar and index ("1.2").
// Copy texts are built from the events they name, as the copy writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document_counts.h"
#include "engine/document_difference.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/selection_list.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// Pastes made-up copy texts into the small score with insertFromText and checks where the events
// land, which bars are added and what is selected afterwards. A test selects an anchor, builds its
// text from eventItem, cellEnd and barEnd, and calls paste, which stores the document text in
// before_ just before the insert. expectOneUndoRestores then undoes once and compares with
// before_, so it belongs after the paste it checks.
constexpr int kUnset = PositionRecord::kUnset;

class TextInsertTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < 3; ++i) {
          const Text name = numbers::formatInt(bar) + u"." + numbers::formatInt(i);
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    layOut();
  }
  static ElementRecord& cell(const ScoreDocument& doc, int bar, int row = 0) {
    return *doc.root.getPart(bar)->getRecord(row);
  }
  int eventCount(int bar, int row) {
    return engine_->read([&](const ScoreDocument& doc) { return cell(doc, bar, row).eventCount(); });
  }
  // Joins the main texts of a cell with single spaces, so one comparison checks the number, order
  // and content of its events. An empty cell gives an empty string.
  std::string texts(int bar, int row = 0) {
    return engine_->read([&](const ScoreDocument& doc) {
      std::string out;
      for (int i = 0; i < cell(doc, bar, row).eventCount(); ++i) {
        if (i > 0) out += ' ';
        out += toUtf8(cell(doc, bar, row).getNode(i)->mainPart->nameText);
      }
      return out;
    });
  }
  // Gives bar, row and event of the one selected position. With no selection, or more than one,
  // the result is empty and differs from any expected triple.
  std::vector<int> selected() {
    return engine_->read([](const ScoreDocument& doc) -> std::vector<int> {
      if (doc.selection.size() != 1) return {};
      const PositionRecord& at = *doc.selection.get(0);
      return {at.barIndex, at.rowIndex, at.eventIndex};
    });
  }
  // A copy item of an event of row 0 with its main text renamed.
  Text eventItem(TextView name, int eventKind = 0) {
    // The item is written from a real event, event 0 of bar 0, which carries the wanted name and
    // kind only while toPropertyText runs. Both are put back inside the same change, so building a
    // text leaves the score as it was.
    const Text item = engine_->change([&](ScoreDocument& doc) {
      LayoutNode& source = *cell(doc, 0).getNode(0);
      const Text kept = source.mainPart->nameText;
      const int keptKind = source.eventKind;
      source.mainPart->nameText = Text(name);
      source.eventKind = eventKind;
      Text written = source.toPropertyText();
      source.mainPart->nameText = kept;
      source.eventKind = keptKind;
      return written;
    });
    // The separator closes the item instead of joining two, so items can be strung together with +
    // and the last one needs no special case.
    return item + texts::kCopyEventSeparator;
  }
  static Text cellEnd() { return texts::kCopyCellSeparator; }
  static Text barEnd() { return texts::kCopyBarSeparator; }
  void paste(TextView text, TextView mode = u"") {
    // Each paste overwrites the snapshot, so a test with several pastes has to check the undo of
    // one before it makes the next.
    before_ = engine_->serialiseState();
    engine_->insertFromText(mode, text);
  }
  void expectOneUndoRestores() {
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before_);
  }
  Text before_;
};

TEST_F(TextInsertTest, BarItemsGoAfterTheAnchorAndATakenCellGetsABarInFront) {
  select(0, 0, 2);
  // The first bar item puts x and y behind event 2 of bar 0. The second would go to bar 1, but
  // that cell already holds 1.0 to 1.2, so z gets a new bar in front of it and the old bar 1
  // becomes bar 2.
  paste(eventItem(u"x") + eventItem(u"y") + cellEnd() + barEnd() + eventItem(u"z") + cellEnd() + barEnd());
  EXPECT_EQ(texts(0), "0.0 0.1 0.2 x y");
  EXPECT_EQ(test_support::documentBarCount(*engine_), kBarCount + 1);
  EXPECT_EQ(texts(1), "z");
  EXPECT_EQ(texts(2), "1.0 1.1 1.2");
  EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
  expectOneUndoRestores();
  EXPECT_EQ(test_support::documentBarCount(*engine_), kBarCount);
}

TEST_F(TextInsertTest, APastePastTheLastBarAppendsBars) {
  select(kBarCount - 1, 0, 0);
  // The anchor is event 0 of the last bar, so x goes between 3.0 and 3.1. No bar follows for the
  // second item, and one is appended for y.
  paste(eventItem(u"x") + cellEnd() + barEnd() + eventItem(u"y") + cellEnd() + barEnd());
  ASSERT_EQ(test_support::documentBarCount(*engine_), kBarCount + 1);
  EXPECT_EQ(texts(kBarCount - 1), "3.0 x 3.1 3.2");
  EXPECT_EQ(texts(kBarCount), "y");
  expectOneUndoRestores();
}

TEST_F(TextInsertTest, OneUndoTakesBackAPasteOfMoreBarsThanTheHistoryHoldsSteps) {
  constexpr int kPastedBars = 49;
  select(0, 0, 2);
  Text text;
  for (int b = 0; b < kPastedBars; ++b)
    text += eventItem(u"p" + numbers::formatInt(b)) + cellEnd() + barEnd();
  paste(text);
  ASSERT_GE(test_support::documentBarCount(*engine_), kPastedBars);
  expectOneUndoRestores();
  EXPECT_EQ(test_support::documentBarCount(*engine_), kBarCount);
  // An empty history after a single undo shows that the whole paste was recorded as one step, not
  // one step a bar.
  EXPECT_EQ(test_support::documentHistorySize(*engine_), 0);
}

TEST_F(TextInsertTest, CellItemsGoDownTheShownRowsAndAnEmptyOneStillCounts) {
  engine_->insertRowWithCells(2, 0, 0, u"third", u"", u"", 12, 0, u"");
  layOut();
  select(0, 0, 2);
  // Three cell ends stand for three rows: x for row 0, nothing for row 1, z for row 2. If the
  // empty cell were skipped, z would land in row 1.
  paste(eventItem(u"x") + cellEnd() + cellEnd() + eventItem(u"z") + cellEnd() + barEnd());
  EXPECT_EQ(texts(0), "0.0 0.1 0.2 x");
  EXPECT_EQ(eventCount(0, 1), 0);
  EXPECT_EQ(texts(0, 2), "z");
  expectOneUndoRestores();
}

TEST_F(TextInsertTest, HiddenRowsOfTheLineArePassedOver) {
  engine_->insertRowWithCells(2, 0, 0, u"third", u"", u"", 12, 0, u"");
  // The row filter shows rows 0 and 2 only.
  const Text separator = texts::kIdListSeparator;
  // The filter is a list of row ids with a separator before, between and after them. Row 1 is left
  // out.
  settings_->shownRows = engine_->read([&separator](const ScoreDocument& doc) {
    return separator + numbers::formatInt(doc.rows.getItem(0)->id) + separator +
           numbers::formatInt(doc.rows.getItem(2)->id) + separator;
  });
  // The filter lies in the settings, not in the document, so the page lines are dropped and laid
  // out again before the paste.
  engine_->clearPageLines();
  layOut();
  select(0, 0, 2);
  paste(eventItem(u"x") + cellEnd() + eventItem(u"y") + cellEnd() + barEnd());
  EXPECT_EQ(texts(0), "0.0 0.1 0.2 x");
  // The second cell of the text goes to row 2, the next shown row, and the hidden row 1 between
  // them stays empty.
  EXPECT_EQ(eventCount(0, 1), 0);
  EXPECT_EQ(texts(0, 2), "y");
  expectOneUndoRestores();
}

TEST_F(TextInsertTest, AReplacingPasteDeletesFirstAndOneUndoRestoresBoth) {
  select(0, 0, 1);
  // Event 0.1 is deleted and x takes its index 1, which is also the index selected afterwards. The
  // snapshot is older than both steps, so one undo has to reverse the deletion and the insert
  // together.
  paste(eventItem(u"x") + cellEnd() + barEnd(), texts::kReplaceSelectionMode);
  EXPECT_EQ(texts(0), "0.0 x 0.2");
  EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1}));
  expectOneUndoRestores();
}

TEST_F(TextInsertTest, AnEmptyPasteSelectsTheEventAfterTheAnchor) {
  select(0, 0, 1);
  paste(u"");
  // Only the selection moves, from event 1 to event 2. That counts neither as a change of the
  // document nor as a step of the history.
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before_);
  EXPECT_EQ(test_support::documentHistorySize(*engine_), 0);
  EXPECT_EQ(selected(), (std::vector<int>{0, 0, 2}));
}

TEST_F(TextInsertTest, ItemsThatAreNoEventsArePassedOver) {
  // A header node, a tag cut short, free text between separators, and bare control characters:
  // none of them may add an event or a bar.
  const std::vector<Text> pastes = {
      // A header node would take the cell's events with it.
      eventItem(u"h", ElementRecord::kHeaderNodeKind) + cellEnd() + barEnd(),
      u"<event" + barEnd(),
      u"garbage that is long" + cellEnd() + u"<<<>>>" + texts::kCopyEventSeparator + barEnd(),
      Text(u"\u001F\u001D\u001B\u001F\u001D\u001B"),
  };
  select(0, 0, 1);
  for (const Text& text : pastes) {
    SCOPED_TRACE(toUtf8(text));
    paste(text);
    EXPECT_EQ(texts(0), "0.0 0.1 0.2");
    EXPECT_EQ(test_support::documentBarCount(*engine_), kBarCount);
    // Undo after a paste that added nothing must not disturb the score either, and the next text
    // of the loop starts from the same bars.
    expectOneUndoRestores();
  }
}

TEST_F(TextInsertTest, APartTextGoesIntoTheAnchorsEvent) {
  select(0, 0, 0, 0);
  // With a part index in the selection, the copy text comes from the selection itself and not from
  // eventItem.
  const Text copied = engine_->read([](const ScoreDocument& doc) { return doc.selection.toAttributeText(); });
  ASSERT_FALSE(copied.empty());
  engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  window_.side = SelectionList::kPartAfter;
  select(2, 0, 1, 0);
  paste(copied);
  // The pasted part joins event 1 as its second part. The cell still has three events and the main
  // text stays 2.1, as the next check shows.
  EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return cell(doc, 2).getNode(1)->partCount(); }), 2);
  EXPECT_EQ(texts(2), "2.0 2.1 2.2");
  expectOneUndoRestores();
}

}  // namespace
}  // namespace vexnor
