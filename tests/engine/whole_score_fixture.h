// The engine's small score as a loaded document has it, for the whole-score
// edits: row 0 holds three quarter events in bars 0 to 2 and none in bar 3;
// row 1 holds one event in every bar. Edits are checked through the document
// writer and loader and undone through the engine's queue.
#pragma once

#include <gtest/gtest.h>

#include "engine/document_difference.h"
#include "engine/document_reload.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/recording_overlay.h"
#include "engine/score_engine.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor::test_support {

class WholeScoreTest : public EngineTest {
 protected:
  static constexpr int kEmptyBar = 3;
  static constexpr int kUnset = PositionRecord::kUnset;

  void SetUp() override {
    EngineTest::SetUp();
    overlay_.clear();
    // The same score, on an engine that shows status texts.
    engine_ = std::make_unique<ScoreEngine>(*state_, *settings_, *registry_,
                                            ScoreEngine::Links{&window_, &commands_, &overlay_}, clock_);
    engine_->change([](ScoreDocument& doc) {
      for (int i = 0; i < 2; ++i) doc.rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
      for (int i = 0; i < kBarCount; ++i) doc.root.insertPart(ElementReader::kAppend, u"4/4");
    });
    // The settings and texts as a read document has them, so that the
    // written text reads back unchanged.
    settings_->parse(0, true, settings_->toText());
    engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
    engine_->change([](ScoreDocument& doc) {
      for (Text& text : doc.docTexts) text = texts::kBlankText;
      for (int bar = 0; bar < kBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < (bar == kEmptyBar ? 0 : 3); ++i) {
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"a", Text(), doc.rows);
        }
        target.addNodeDefault(1, ElementOps::kAppend, 0, 0, 0, 0, 0, u"b", Text(), doc.rows);
        target.layout(doc.rows);
      }
    });
    layOut();
  }
  // The engine thread does not run in these tests: what the door hands out
  // stays the test's alone while it looks.
  ElementRecord& cell(int bar, int row) {
    return engine_->change(
        [&](ScoreDocument& doc) -> ElementRecord& { return *doc.root.getPart(bar)->getRecord(row); });
  }
  LayoutNode& event(int bar, int index, int row = 0) { return *cell(bar, row).getNode(index); }
  // The kinds of the event's parts that are no main part, in order.
  std::vector<int> marks(int bar, int index, int row = 0) {
    std::vector<int> out;
    for (const auto& part : event(bar, index, row).parts) {
      if (part->kind != LayoutNode::kMainKind) out.push_back(part->kind);
    }
    return out;
  }
  Text reloaded(const Text& document) {
    DocumentReloader reloader(*state_, *registry_, clock_);
    return reloader.reloaded(document);
  }
  // The document before and after the edit reads back unchanged, and one
  // undo gives back the text from before it.
  void expectRoundTrip(const std::function<void()>& edit) {
    const Text before = engine_->serialiseState();
    EXPECT_SAME_DOCUMENT(reloaded(before), before);
    edit();
    const Text after = engine_->serialiseState();
    EXPECT_NE(after, before);
    EXPECT_SAME_DOCUMENT(reloaded(after), after);
    undo();
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  }

  RecordingOverlay overlay_;
};

}  // namespace vexnor::test_support
