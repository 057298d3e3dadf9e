// The score view as the window shows it, drawn with the shipped fonts: two
// pages of a staff side by side, three selected events filled, the anchor
// cursor on a note of the second page and the row handle at its line's start.
// Compared with stored PNGs that were checked by eye (VEXNOR_UPDATE_GOLDEN=1
// writes them).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/frame_snapshot.h"
#include "engine/melody_view_score.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "support/golden_picture.h"

namespace vexnor {
namespace {

constexpr int kBars = 24;
using test_support::kMelodyViewHeight;
using test_support::kMelodyViewWidth;

class ViewPictureTest : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_ = test_support::makeMelodyViewEngine(*state_, *settings_, fonts_->registry, window_, kDpi, kBars,
                                                 Text(texts::kCellKeyFlag) + u'=' + texts::kTruthWord);
    if (HasFailure()) return;
    engine_->relayoutAndDraw(false);
    ASSERT_EQ(engine_->frame()->visiblePages, (std::vector<int>{0, 1}));
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    const float mmPerPixel = 25.4f / static_cast<float>(kDpi);
    ASSERT_TRUE(
        hub_->setSizeForState(*state_, kMelodyViewWidth * mmPerPixel, kMelodyViewHeight * mmPerPixel));
  }
  void TearDown() override {
    engine_.reset();
    ShippedFontPageTest::TearDown();
  }

  // The first bar of the second page.
  int secondPageBar() const {
    return engine_->read([](const ScoreDocument& doc) {
      for (const auto& line : doc.renderer.pages.at(1).lines) {
        if (line->isTextLine == 0) return line->firstIndex;
      }
      return -1;
    });
  }

  // Events 0 to 2 of bar 1 selected, the anchor on a part of the second note of the second
  // page's second bar, painted with the cursor side.
  void paint(int side) {
    const int bar = secondPageBar() + 1;
    engine_->change([bar](ScoreDocument& doc) {
      doc.selection.clear();
      for (int e = 0; e < 3; ++e) doc.selection.toggle(1, 0, e, -1, -1, -1, -1);
      LayoutNode& node = *doc.root.getPart(bar)->getRecord(0)->events.at(1);
      PositionRecord anchor;
      anchor.barIndex = bar;
      anchor.rowIndex = 0;
      anchor.eventIndex = 1;
      // The event's widest part: a note head.
      anchor.partIndex = node.findMainPart();
      for (int k = 0; k < node.partCount(); ++k) {
        const BoxValue& box = node.getPart(k)->bounds;
        const BoxValue& best = node.getPart(anchor.partIndex)->bounds;
        if (box.x2 - box.x1 > best.x2 - best.x1) anchor.partIndex = k;
      }
      doc.selection.setAnchor(anchor);
    });
    window_.side = side;
    hub_->setColor(0x888888);
    hub_->setPaintMode(0);
    hub_->drawRect(0.0f, 0.0f, kMelodyViewWidth, kMelodyViewHeight);
    DragHandle handle(*state_);
    engine_->paintView(*hub_, handle);
    ASSERT_TRUE(handle.handleBox.isSet);
    const float zoom = engine_->view().drawnZoom / 100.0f;
    EXPECT_TRUE(tintedNear(handle.handleBox.x1 * zoom, handle.handleBox.centerY() * zoom, kBlue));
  }

  BoxValue selectionFrame() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.firstBox; });
  }

  // Whether a pixel within two of (x, y) is tinted by the colour: its channel
  // (red or blue) well above the other two.
  bool tintedNear(float x, float y, int channelShift) const {
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const ArgbColor c = hub_->image()->pixel(cx + dx, cy + dy);
        const int wanted = static_cast<int>((c >> channelShift) & 0xFF);
        int strongestOther = 0;
        for (const int shift : {16, 8, 0}) {
          if (shift != channelShift)
            strongestOther = std::max(strongestOther, static_cast<int>((c >> shift) & 0xFF));
        }
        if (wanted > strongestOther + 20) return true;
      }
    }
    return false;
  }
  static constexpr int kRed = 16;
  static constexpr int kBlue = 0;

  test_support::FakeEngineWindow window_;
  std::unique_ptr<ScoreEngine> engine_;
};

TEST_F(ViewPictureTest, MarksAndTheAnchorCursorOnTheRightSide) {
  paint(2);
  // The marks are small against the picture's tolerance: each is looked for too.
  const BoxValue frame = selectionFrame();
  EXPECT_TRUE(tintedNear(frame.x2, (frame.y1 + frame.y2) / 2.0f, kRed));
  EXPECT_FALSE(tintedNear(frame.x1 - 4.0f, (frame.y1 + frame.y2) / 2.0f, kRed));
  const float zoom = engine_->view().drawnZoom / 100.0f;
  const BoxValue marked =
      engine_->read([](const ScoreDocument& doc) { return doc.selection.entries.front().box; });
  EXPECT_TRUE(tintedNear(marked.centerX() * zoom, marked.centerY() * zoom, kBlue));
  test_support::expectLikeGolden(*hub_->image(),
                                 std::string(VEXNOR_TEST_DATA) + "/engine/golden_view_cursor_right.png");
}

TEST_F(ViewPictureTest, MarksAndTheAnchorCursorWithItsTick) {
  paint(5);
  const BoxValue frame = selectionFrame();
  // The tick reaches 10 / 240 inch left of the frame's top-left corner.
  EXPECT_TRUE(tintedNear(frame.x1 - 3.0f, frame.y1, kRed));
  EXPECT_FALSE(tintedNear(frame.x2 + 3.0f, (frame.y1 + frame.y2) / 2.0f, kRed));
  test_support::expectLikeGolden(*hub_->image(),
                                 std::string(VEXNOR_TEST_DATA) + "/engine/golden_view_cursor_tick.png");
}

}  // namespace
}  // namespace vexnor
