// What each draw publishes of the selection for the window's entry over it: the frame the
// marks put around it and the selected element's font, taken with the draw and never changed
// afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_fixture.h"
#include "engine/frame_snapshot.h"
#include "engine/melody_view_score.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// Renders a six-bar melody score and compares the selection data in the published frame with what
// a paint of the same draw marks. Row 0 first gets a known font and size, then each test changes
// the selection, draws with relayoutAndDraw and takes the frame from the engine. The order
// matters: a selection or edit made after a draw is not in that frame. The marked box is read back
// from the document after a separate paint, so the two boxes come by different routes.
constexpr int kBars = 6;

class SelectionViewTest : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    // A skip or fatal failure in the base set-up returns here without ending this function, so it
    // has to be asked for before the base's state and fonts are used.
    if (IsSkipped() || HasFatalFailure()) return;
    engine_ = test_support::makeMelodyViewEngine(*state_, *settings_, fonts_->registry, window_, kDpi, kBars);
    if (HasFailure()) return;
    engine_->change([](ScoreDocument& doc) {
      ItemRecord& row = *doc.rows.getItem(0);
      row.fontSpec = u"DejaVu Serif";
      row.fontSize = 30.0f;
    });
    engine_->relayoutAndDraw(false);
  }
  void TearDown() override {
    // The engine was built on the base fixture's state, settings and font registry, so it goes
    // before the base takes them down.
    engine_.reset();
    ShippedFontPageTest::TearDown();
  }

  void select(int bar, int event, int part) {
    engine_->change([&](ScoreDocument& doc) {
      // Clearing first leaves the toggled element as the sole selection, whatever an earlier case
      // in the loop had selected.
      doc.selection.clear();
      doc.selection.toggle(bar, 0, event, part, -1, -1, -1);
    });
  }
  // The frame the window's paint of the newest draw marks around the selection.
  BoxValue paintedFrame() {
    GraphicsHub hub(fonts_->registry);
    // An inch is 25.4 mm, so this turns the view's pixel size into the millimetres the hub is
    // given.
    const float mmPerPixel = 25.4f / static_cast<float>(kDpi);
    EXPECT_TRUE(hub.setSizeForState(*state_, test_support::kMelodyViewWidth * mmPerPixel,
                                    test_support::kMelodyViewHeight * mmPerPixel));
    DragHandle handle(*state_);
    engine_->paintView(hub, handle);
    // The paint leaves the box it marked in firstBox, so this read has to follow paintView.
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.firstBox; });
  }

  test_support::FakeEngineWindow window_;
  std::unique_ptr<ScoreEngine> engine_;
};

TEST_F(SelectionViewTest, TheDrawPublishesTheMarkedFrameAndTheElementsFont) {
  const struct {
    const char* name;
    int bar;
    int event;
    // -2: the event's main part.
    int part;
    bool hasWidth;
  } cases[] = {
      {"a note's head", 1, 1, -2, true},
      {"a whole event", 1, 2, -1, true},
      {"the caret in a cell", 2, -1, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int part = c.part;
    // The index of the main part depends on the event's contents, so the document is asked for it
    // instead of fixing a number in the table.
    if (part == -2) {
      part = engine_->change([&c](ScoreDocument& doc) {
        return doc.root.getPart(c.bar)->getRecord(0)->events.at(1)->findMainPart();
      });
    }
    select(c.bar, c.event, part);
    engine_->relayoutAndDraw(false);
    const std::shared_ptr<const FrameSnapshot> frame = engine_->frame();
    ASSERT_TRUE(frame && frame->selection);
    const SelectionView& view = *frame->selection;
    ASSERT_TRUE(view.box.isSet);
    const BoxValue painted = paintedFrame();
    EXPECT_FLOAT_EQ(view.box.x1, painted.x1);
    EXPECT_FLOAT_EQ(view.box.y1, painted.y1);
    EXPECT_FLOAT_EQ(view.box.x2, painted.x2);
    EXPECT_FLOAT_EQ(view.box.y2, painted.y2);
    // A caret has equal x1 and x2 but still has height, which the next check asks of each case.
    EXPECT_EQ(view.box.x2 > view.box.x1, c.hasWidth);
    EXPECT_GT(view.box.y2, view.box.y1);
    EXPECT_EQ(view.fontText, u"DejaVu Serif");
    EXPECT_EQ(view.sizeText, u"30.0");
    EXPECT_FLOAT_EQ(view.zoomPercent, 100.0f) << "the zoom the user sees, not pixels per unit";
  }
}

TEST_F(SelectionViewTest, NothingSelectedPublishesNoSelection) {
  engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  engine_->relayoutAndDraw(false);
  ASSERT_NE(engine_->frame(), nullptr);
  EXPECT_FALSE(engine_->frame()->selection.has_value());
}

// An edit and a move of the selection reach the window with the next draw; a frame already
// handed out keeps what it was drawn with.
TEST_F(SelectionViewTest, AnEditIsPublishedWithTheNextDrawAndEarlierFramesStayAsTheyWere) {
  select(1, 1, -1);
  engine_->relayoutAndDraw(false);
  const std::shared_ptr<const FrameSnapshot> before = engine_->frame();
  ASSERT_TRUE(before && before->selection);

  engine_->applyInput(u"row;", u"fontsize=44", true);
  engine_->relayoutAndDraw(false);
  const std::shared_ptr<const FrameSnapshot> edited = engine_->frame();
  ASSERT_TRUE(edited && edited->selection);
  EXPECT_EQ(edited->selection->sizeText, u"44.0");
  // The shared pointer keeps the first frame alive past the second draw, so a draw that wrote into
  // the old frame would show 44.0 here.
  EXPECT_EQ(before->selection->sizeText, u"30.0");

  select(3, -1, -1);
  engine_->relayoutAndDraw(false);
  const std::shared_ptr<const FrameSnapshot> moved = engine_->frame();
  ASSERT_TRUE(moved && moved->selection);
  const BoxValue& was = edited->selection->box;
  const BoxValue& now = moved->selection->box;
  EXPECT_TRUE(now.x1 != was.x1 || now.y1 != was.y1) << "the frame follows the selection";
  EXPECT_FLOAT_EQ(now.x2, now.x1) << "a caret has no width";
}

}  // namespace
}  // namespace vexnor
