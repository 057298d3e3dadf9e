// Aligning selected parts: after the edit and a layout pass, the drawn top
// edges of the parts are equal.
#include <gtest/gtest.h>

#include <vector>

#include "engine/document_counts.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/whole_score_fixture.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::WholeScoreTest;

constexpr int kTextMark = 4;

// The marks start at different heights, so a test can tell an align that worked from one that did
// nothing. The tests read the tops, select marks, align and read the tops again.
class AlignTest : public WholeScoreTest {
 protected:
  // A text mark on event 0 of bars 0 to 2, each at its own height.
  void SetUp() override {
    WholeScoreTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      const float offsets[] = {0.0f, 0.5f, -0.25f};
      for (int b = 0; b < 3; ++b) {
        firstEvent(doc, b).addPart(LayoutNode::kAppend, kTextMark, 0, 0, u"t").scaleY = offsets[b];
        doc.root.getPart(b)->layout(doc.rows);
      }
    });
    layOut();
  }
  static LayoutNode& firstEvent(const ScoreDocument& doc, int bar) {
    return *doc.root.getPart(bar)->getRecord(0)->getNode(0);
  }
  // SetUp appends the mark last, so its index is one less than the part count, whatever parts the
  // event already had.
  int markIndex(int bar) {
    return engine_->read([bar](const ScoreDocument& doc) { return firstEvent(doc, bar).partCount() - 1; });
  }
  // Reads the bounds the last layout pass left, so an edit shows here only after layOut().
  std::vector<float> tops() {
    return engine_->read([](const ScoreDocument& doc) {
      std::vector<float> out;
      for (int b = 0; b < 3; ++b) out.push_back(firstEvent(doc, b).parts.back()->bounds.y1);
      return out;
    });
  }
  // The bulk mode text is set just while the marks are picked and is empty again before an align
  // runs.
  void selectMarks(std::vector<int> bars) {
    engine_->change([](ScoreDocument& doc) { doc.selection.modeText = texts::kBulkModeText; });
    for (int b : bars) select(b, 0, 0, markIndex(b));
    engine_->change([](ScoreDocument& doc) { doc.selection.modeText.clear(); });
  }
  // The message is only queued by the post; the turn handles it, and the layout pass then brings
  // the bounds that tops() reads up to date.
  void align() {
    engine_->postMessage(ScoreEngine::kAlignCode, texts::kAlignOperation, Text());
    engine_->turn();
    layOut();
  }
};

TEST_F(AlignTest, TheDrawnTopEdgesEndUpEqual) {
  const std::vector<float> before = tops();
  ASSERT_NE(before[0], before[1]);
  ASSERT_NE(before[0], before[2]);
  // The smallest y1 is the target: aligned marks take the top of the highest one, not an average.
  const float topmost = std::min({before[0], before[1], before[2]});
  selectMarks({0, 1, 2});
  align();
  EXPECT_EQ(tops(), std::vector<float>(3, topmost));
}

TEST_F(AlignTest, OnlyTheSelectedPartsMoveAndAnotherNameDoesNothing) {
  const std::vector<float> before = tops();
  // The same message code with another operation name must leave no history entry either. The
  // selection stays, so the align below works on the same two marks and `before` still holds.
  selectMarks({0, 1});
  engine_->postMessage(ScoreEngine::kAlignCode, u"other", Text());
  engine_->turn();
  layOut();
  EXPECT_EQ(tops(), before);
  EXPECT_EQ(test_support::documentHistorySize(*engine_), 0);
  align();
  EXPECT_EQ(tops()[1], std::min(before[0], before[1]));
  EXPECT_EQ(tops()[2], before[2]);
}

TEST_F(AlignTest, OneUndoGivesBackTheDocument) {
  selectMarks({0, 1, 2});
  expectRoundTrip([this] { align(); });
}

}  // namespace
}  // namespace vexnor
