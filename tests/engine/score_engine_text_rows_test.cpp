// A text row built on the engine's small score: row 0 holds four events in
// every bar (the second of bar 0 shows the rhythm zero), and a numbered group
// (rows 2 to 5) follows whose head holds two events in every bar.
#include <gtest/gtest.h>

#include <vector>

#include "engine/document_counts.h"
#include "engine/document_difference.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "layout/element_painter.h"
#include "model/document_body_text.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using test_support::EngineTest;
using BarTexts = std::vector<std::vector<Text>>;

// Turns a text with bar marks such as "[0]" into a new row of word events and checks the tokens
// bar by bar, the row's own record and the history. Each case starts from a fresh score, builds
// the row, writes the document body and reads it back, and then undoes once. The read-back comes
// before the undo because it has to see the new row, and it must leave the history fit for that
// undo.
constexpr int kGroupHead = 2;

class TextRowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The loop below fills row kGroupHead in every bar, so set-up stops here if the group was not
    // made.
    ASSERT_NE(engine_->findElementRecord(texts::kNumberedGroupKind, u""), nullptr);
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < 4; ++i) {
          // The rhythm zero at event 1 of bar 0 takes no word; the first case expects the
          // placeholder "_" there.
          const Text text = bar == 0 && i == 1 ? texts::kRhythmZeroText : u"1";
          target.getRecord(0)->insertNode(0, ElementRecord::kAppend, 2, 1, 0, 0, 0, 0, text, u"", 1);
        }
        for (int i = 0; i < 2; ++i) {
          target.getRecord(kGroupHead)->insertNode(0, ElementRecord::kAppend, 1, 1, 0, 0, 0, 0, u"1", u"", 1);
        }
        target.layout(doc.rows);
      }
    });
  }
  // A fresh score for the next case of a table.
  // The document's body, written and read back into the emptied score,
  // gives the same document text.
  void expectReadsBack() {
    const Text written = engine_->serialiseState();
    GraphicsHub& surface = engine_->backSurface();
    engine_->change([&](ScoreDocument& doc) {
      // The body is written from the same three lists that are emptied next, so it has to be taken
      // first. Emptying them makes sure that what is compared afterwards came from the text.
      const Text body = DocumentBodyText::write(doc.textBlocks, doc.rows, doc.root);
      doc.root.clearParts();
      doc.rows.clear();
      doc.textBlocks.clearBlocks();
      DocumentBodyText(doc.textBlocks, doc.rows, doc.root)
          .read(body, texts::kProgramVersion, *state_, surface, {});
    });
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), written);
  }
  // One text for each event, so comparing the lists also catches a missing or surplus event.
  static std::vector<Text> texts(const ScoreDocument& doc, int bar, int row) {
    const ElementRecord& cell = *doc.root.getPart(bar)->getRecord(row);
    std::vector<Text> out;
    for (int i = 0; i < cell.eventCount(); ++i) out.push_back(cell.getNode(i)->mainPart->nameText);
    return out;
  }
};

TEST_F(TextRowTest, FillsTheRowBarByBarAndUndoesAtOnce) {
  struct Case {
    const char* name;
    int row;
    Text rowName;
    Text text;
    // The row whose id the new row must carry as its group id. The expected lists follow its
    // events: four a bar for row 0, two for the group head.
    int head;
    BarTexts expected;
  };
  // In the first case bar 0 has three events free for words, so three characters fit, the other
  // three read on into bar 1, and its last event gets "_". Bar 2 starts anew with its own line. In
  // the second case the star is dropped, the line for bar 1 may stand before that for bar 0, and
  // the second "[0]" line leaves no trace.
  const std::vector<Case> cases = {
      {"CJK one character a token; a bar without a line reads on; two spaces end a word",
       0,
       u"Lyrics",
       u"[0]\u4F60\u597D\u4E16\u754C\u548C\u5E73\n[2]la  la",
       0,
       {{u"\u4F60", u"_", u"\u597D", u"\u4E16"},
        {u"\u754C", u"\u548C", u"\u5E73", u"_"},
        {u"la ", u" la", u"_", u"_"},
        {u"_", u"_", u"_", u"_"}}},
      {"a sub-row's text row follows the group head; surrogate pairs; lines out of order",
       4,
       u"",
       u"[1]\U00020000\U00020001\r\n[0]ab  c*d\r\n[0]unused",
       kGroupHead,
       {{u"ab ", u" cd"}, {u"\U00020000", u"\U00020001"}, {u"_", u"_"}, {u"_", u"_"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const Text before = engine_->serialiseState();
    const int rowsBefore = test_support::documentRowCount(*engine_);
    // The history is compared with this starting size, so steps made while setting up do not
    // count.
    const int records = test_support::documentHistorySize(*engine_);

    const int at = engine_->buildTextElements(c.rowName, c.text, c.row);
    // The new row lies directly below the given one, even inside a group: row 4 gives 5. The
    // checks below use the index, so a wrong one ends the test.
    ASSERT_EQ(at, c.row + 1);
    ASSERT_EQ(test_support::documentRowCount(*engine_), rowsBefore + 1);
    engine_->read([&](const ScoreDocument& doc) {
      const ItemRecord& added = *doc.rows.getItem(at);
      EXPECT_EQ(added.type, 1);
      EXPECT_EQ(added.kind, ItemRecord::kAttachedKind);
      EXPECT_EQ(added.groupId, doc.rows.getItem(c.head)->id);
      EXPECT_EQ(added.name, c.rowName.empty() ? Text(texts::kDefaultRowName) : c.rowName);
      for (int bar = 0; bar < kBarCount; ++bar) {
        SCOPED_TRACE(bar);
        // Cells are found by row index, so every bar needs a cell for the new row, also a bar
        // without words.
        EXPECT_EQ(doc.root.getPart(bar)->cellCount(), doc.rows.itemCount());
        EXPECT_EQ(texts(doc, bar, at), c.expected[static_cast<std::size_t>(bar)]);
      }
      // The row's name is the font of its events' texts.
      const LayoutNode& first = *doc.root.getPart(0)->getRecord(at)->getNode(0);
      EXPECT_EQ(first.mainPart->fontSpec, added.name);
      EXPECT_EQ(doc.history.size(), records + 1);
    });
    expectReadsBack();

    // The undo is posted as a message and takes effect only when the engine gets its turn.
    engine_->postCode(ScoreEngine::kUndoCode);
    turns(1);
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }
}

TEST_F(TextRowTest, ARowOutOfRangeAddsNothing) {
  const Text before = engine_->serialiseState();
  // The row count is the first index past the end. It is refused like -1, with no row added and no
  // history step.
  EXPECT_EQ(engine_->buildTextElements(u"x", u"[0]a", test_support::documentRowCount(*engine_)), -1);
  EXPECT_EQ(engine_->buildTextElements(u"x", u"[0]a", -1), -1);
  EXPECT_EQ(engine_->serialiseState(), before);
  EXPECT_EQ(test_support::documentHistorySize(*engine_), 0);
}

}  // namespace
}  // namespace vexnor
