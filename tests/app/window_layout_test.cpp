/*
 * Checks the window geometry in three stages: the pure computation from pixels and dpi, the gate
 * that decides whether a size deserves a new layout, and the pass that writes a computed layout
 * into the controller's objects. The last stage compares those objects with a fresh computation
 * for the same size.
 */
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include "control/controller_fixture.h"

namespace vexnor {
namespace {

TEST(WindowLayoutTest, NumbersAt96Dpi) {
  const WindowLayout l = WindowLayout::compute(1000, 700, 96);
  EXPECT_NEAR(l.panelWidth, 566.93f, 0.005f);
  EXPECT_NEAR(l.panelHeight, 136.06f, 0.005f);
  EXPECT_NEAR(l.panelX, (1000.0f - l.panelWidth) / 2.0f, 1e-4f);
  EXPECT_NEAR(l.topBarHeight, 22.68f, 0.005f);
  EXPECT_FLOAT_EQ(l.topOffset, l.topBarHeight);
  EXPECT_FLOAT_EQ(l.panelY, l.topOffset);
  EXPECT_FLOAT_EQ(l.canvasWidth, 1000.0f);
  EXPECT_NEAR(l.canvasHeight, 132.28f, 0.005f);
  EXPECT_FLOAT_EQ(l.canvasX, 0.0f);
  // Centred on the content height from the window's top edge.
  EXPECT_NEAR(l.canvasY, (700.0f - l.canvasHeight) / 2.0f, 1e-3f);
  // Pixels turn into millimetres by 25.4 / dpi: 1000 * 25.4 / 96 = 264.58.
  EXPECT_NEAR(l.contentWidthMm, 264.58f, 0.005f);
}

TEST(WindowLayoutTest, TheGateLetsThroughNewUsableSizesOrForce) {
  ContentSizeGate gate;
  const struct {
    int width;
    int height;
    bool force;
    bool runs;
  } steps[] = {
      {10, 10, false, false},  // the size before the first layout
      {800, 600, false, true}, {800, 600, false, false}, {800, 600, true, true},  {0, 600, true, false},
      {800, 0, false, false},  {801, 600, false, true},  {801, 601, false, true}, {801, 601, false, false},
  };
  // One gate runs through all rows, so their order matters: a row is judged against the last size
  // let through. Force repeats 800x600 but does not rescue a width of 0, and a change of one side
  // alone is enough.
  for (const auto& s : steps) {
    EXPECT_EQ(gate.pass(s.width, s.height, s.force), s.runs) << s.width << "x" << s.height << " " << s.force;
  }
  // A degenerate size left the last layout's size.
  EXPECT_EQ(gate.width(), 801);
  EXPECT_EQ(gate.height(), 601);
}

class AppliedLayoutTest : public test_support::ControllerTest {
 protected:
  void apply(int width, int height, bool first) {
    LayoutTargets targets{*state_, *items_, *panel_, *hub_, *overlay_, *engine_, *layouts_};
    // The dpi comes from the shared state, so a test sets it before the first call.
    applyWindowLayout(WindowLayout::compute(width, height, state_->dpi.load()), targets, first);
  }
};

TEST_F(AppliedLayoutTest, EveryPassSetsTheSameGeometryAndPostsOneRelayout) {
  state_->dpi = 96;
  recordCodes({ScoreEngine::kRelayoutCode});
  apply(1000, 700, true);
  // The passes end on the size they began with, so an offset that added up from pass to pass would
  // show below.
  for (const auto& [w, h] : {std::pair{900, 500}, std::pair{1200, 800}, std::pair{1000, 700}})
    apply(w, h, false);
  const WindowLayout expected = WindowLayout::compute(1000, 700, 96);
  EXPECT_FLOAT_EQ(panel_->y(), expected.topOffset);
  EXPECT_FLOAT_EQ(panel_->x(), expected.panelX);
  EXPECT_FLOAT_EQ(panel_->width(), expected.panelWidth);
  EXPECT_FLOAT_EQ(items_->topBarHeight(), expected.topBarHeight);
  EXPECT_FLOAT_EQ(overlay_->originY(), expected.canvasY);
  // The view top is a whole number: 22.68 loses its fraction, where rounding would give 23.
  EXPECT_EQ(state_->viewTop.load(), 22);
  EXPECT_EQ(state_->viewWidth.load(), 1000);
  EXPECT_EQ(state_->viewHeight.load(), 700);
  // Four passes, their re-layouts coalesced in the queue.
  runEngine();
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
}

}  // namespace
}  // namespace vexnor
