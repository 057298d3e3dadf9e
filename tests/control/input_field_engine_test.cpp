// The input field over the real engine: committed input-method text and typed punctuation
// change the document, and one undo each gives it back.
#include <gtest/gtest.h>

#include <memory>

#include "control/controller_fixture.h"
#include "control/input/input_field_handler.h"
#include "control/input/key_input_handler.h"
#include "control/input/score_engine_input.h"
#include "control/input/text_entry_commit.h"
#include "control/input/text_entry_keys.h"
#include "control/key_input_fixture.h"
#include "engine/document_difference.h"
#include "engine/engine_texts.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// Builds the field handler over a real engine input, so these tests see the document itself
// change. No command sink is passed, which leaves key handling and text input as the paths under
// test.
class InputFieldEngineTest : public test_support::ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    keys_ = std::make_unique<KeyInputHandler>(*state_, KeyInputHandler::Links{});
    engineInput_ = std::make_unique<ScoreEngineInput>(*engine_);
    field_ = std::make_unique<InputFieldHandler>(*state_, *keys_, fieldWindow_, *engineInput_, nullptr);
  }
  // Goes backwards through SetUp: the field handler was given the key handler and the engine
  // input, and those stand on the state and engine of the base class, so each goes before what it
  // uses.
  void TearDown() override {
    field_.reset();
    engineInput_.reset();
    keys_.reset();
    ControllerTest::TearDown();
  }

  test_support::FakeInputWindow fieldWindow_;
  std::unique_ptr<KeyInputHandler> keys_;
  std::unique_ptr<ScoreEngineInput> engineInput_;
  std::unique_ptr<InputFieldHandler> field_;
};

TEST_F(InputFieldEngineTest, CommittedTextEntersItsSymbolsAtTheSelection) {
  select(0, 1, -1);
  const Text before = engine_->serialiseState();
  // A composition still running changes nothing.
  field_->inputMethodTextChanged(u"z1", 0);
  // Committed text travels as queued messages, so the engine has to run before the document can be
  // judged. With 0 committed characters even the complete symbol in "z1" must leave no trace.
  runEngine();
  EXPECT_EQ(engine_->serialiseState(), before);
  EXPECT_FALSE(engine_->isModified());

  // All 7 characters are committed. The z gives the 1 its value code 1, the 8 raises the next
  // symbol by one level, the colon stands for a minus, and the closing semicolon gives the 2 its
  // dot. Neither value code nor level carries over to the following symbol.
  field_->inputMethodTextChanged(u"z1 8:2;", 7);
  runEngine();
  const struct {
    const char16_t* text;
    int valueCode;
    int level;
    int dots;
  } expected[] = {{u"1", 1, 0, 0}, {u"-", 0, 1, 0}, {u"2", 0, 0, 1}};
  engine_->read([&](const ScoreDocument& doc) {
    const ElementRecord& cell = *doc.root.getPart(0)->getRecord(1);
    ASSERT_EQ(cell.eventCount(), 3);
    for (int i = 0; i < 3; ++i) {
      const LayoutNode& node = *cell.getNode(i);
      EXPECT_EQ(node.mainPart->nameText, expected[i].text) << i;
      EXPECT_EQ(node.valueCode, expected[i].valueCode) << i;
      EXPECT_EQ(node.mainPart->level, expected[i].level) << i;
      EXPECT_EQ(node.dots, expected[i].dots) << i;
    }
  });
  // A failed ASSERT inside the lambda leaves only the lambda, so the test has to stop here by
  // itself.
  if (HasFatalFailure()) return;
  EXPECT_NE(engine_->serialiseState(), before);
  EXPECT_TRUE(engine_->isModified());
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

TEST_F(InputFieldEngineTest, TogglingTheLastSymbolAwayClearsTheTextAndTogglingAgainPutsItBack) {
  appendQuarters(0, 1, {u"("});
  select(0, 1, 0);
  const Text withMark = engine_->serialiseState();

  // Unlike committed text, a typed mark reaches the document at once, with no engine run in
  // between.
  field_->keyTyped(U'(');
  EXPECT_EQ(engine_->querySelectionDefault(), texts::kBlankPartText);
  const Text cleared = engine_->serialiseState();
  EXPECT_NE(cleared, withMark);

  // The blank text counts as no text: the mark comes back alone.
  field_->keyTyped(U'(');
  EXPECT_EQ(engine_->querySelectionDefault(), u"(");
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), withMark);

  // Each toggle is an undo step of its own, so two steps lead back through the cleared state to
  // the first one.
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), cleared);
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), withMark);
}

// Text ending an entry in the text-entry box reaches the selected event's text as typed,
// separators and all, and sets nothing else.
TEST_F(InputFieldEngineTest, TextEntryTextReachesTheEventWhole) {
  // The samples carry the characters that separate settings in an input text. If "x;size=40" were
  // split there, the event would get the text x and a size.
  for (const char16_t* typed : {u"a;b=c", u"x;size=40", u"semi;", u"plain", u"a,b|c"}) {
    SCOPED_TRACE(toUtf8(typed));
    restart();
    TextEntryKeys entryKeys(entryBox, *keys_, fieldWindow_, *engineInput_, nullptr);
    appendQuarters(1, 0, {u"n"});
    layOut();
    select(1, 0, 0);
    const Text before = engine_->serialiseState();
    entryBox.mode = 1;
    entryBox.shownText = typed;
    entryKeys.keyReleased(0, TextEntryCommit::kEnterKey);
    runEngine();
    // Checks the new text and then puts the old one back, so that the comparison below fails on
    // anything else the entry changed.
    engine_->change([&](ScoreDocument& doc) {
      ElementPainter* part = doc.root.getPart(1)->getRecord(0)->getNode(0)->mainPart;
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->nameText, typed);
      // With its old text back, the document is as it was.
      part->nameText = u"n";
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(engine_->serialiseState() == before);
  }
}

}  // namespace
}  // namespace vexnor
