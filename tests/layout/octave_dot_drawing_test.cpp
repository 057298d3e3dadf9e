// A numbered note's octave dots are drawn once, beside its digit: below it for a lower octave,
// above it for a higher one, never a second set at the top of its row.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/line_layout_fixture.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;

class OctaveDotDrawingTest : public test_support::LineLayoutTest {
 protected:
  void SetUp() override {
    LineLayoutTest::SetUp();
    renderer_->spanShapes = &shapes_;
  }

  SpanShapeList shapes_;
};

TEST_F(OctaveDotDrawingTest, ANumberedNoteDrawsEachOctaveDotOnceBesideItsDigit) {
  struct Case {
    int level;
    bool below;
  };
  for (const Case c : {Case{-2, true}, Case{-1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.level);
    startOver();
    renderer_->spanShapes = &shapes_;
    const int row = score_->addRow(0);
    score_->addBars(1);
    LayoutNode& note = score_->addEvent(0, row);
    ElementPainter& digit = *note.getPart(note.findMainPart());
    digit.level = c.level;
    std::shared_ptr<LayoutLine> l = renderer_->takeLine(1, 0, 0, 0.0f, nullptr);
    renderer_->measureLine(0.0f, 0, 0, 1, *l, nullptr);
    renderer_->placeColumns(0.0f, 0.0f, *l);
    surface_->clear();
    renderer_->drawBarLine(*hub_, 0, 0, 1000.0f, *l, false, -1, 0, 0.0f, true);

    ASSERT_TRUE(digit.bounds.isSet);
    const std::vector<RecordedCall> dots = surface_->calls(RecordedCall::Kind::FillOval);
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(c.level < 0 ? -c.level : c.level));
    for (const RecordedCall& dot : dots) {
      const double top = dot.args[1];
      const double bottom = top + dot.args[3];
      // The digit's drawn bounds hold its glyph; its dots stand past its baseline or top.
      const float baseline = digit.bounds.y1 + digit.topExtent;
      if (c.below) {
        EXPECT_GE(top, baseline - 1.0);
      } else {
        EXPECT_LE(bottom, baseline - digit.fontHeight + 1.0);
      }
    }
  }
}

}  // namespace
}  // namespace vexnor
