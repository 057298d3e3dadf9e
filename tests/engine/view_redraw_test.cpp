// The view redraws only where its drawing changed: after each change the picture must be
// the one an engine brought to the same state draws from nothing, pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/document_counts.h"
#include "engine/engine_fixture.h"
#include "engine/frame_snapshot.h"
#include "engine/melody_view_score.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/retained_draw_surface.h"

namespace vexnor {
namespace {

// Must be large enough to put the last bar on a page that is not visible, as the case with a limit
// of 0 needs.
constexpr int kBars = 48;
using test_support::kMelodyViewHeight;
using test_support::kMelodyViewWidth;

using Step = std::function<void(ScoreEngine&)>;

class ViewRedrawTest : public test_support::ShippedFontPageTest {
 protected:
  // Each case calls this twice, for the engine that redraws step by step and for the one that
  // draws once; both start from the same arguments.
  std::unique_ptr<ScoreEngine> makeEngine() {
    return test_support::makeMelodyViewEngine(*state_, *settings_, fonts_->registry, window_, kDpi, kBars);
  }

  test_support::FakeEngineWindow window_;
};

// Dots on the second event of the bar, the anchor left on it.
Step dotEvent(int bar, bool on) {
  // The selection is set first because applyInput works without being told a bar or an event.
  return [bar, on](ScoreEngine& e) {
    e.change([bar](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(bar, 0, 1, -1, -1, -1, -1);
    });
    e.applyInput(u"event;", on ? u"dots=1" : u"dots=0", true);
  };
}

Step lastBarDots() {
  // The bar is looked up when the step runs, since no engine exists yet while the table of cases
  // is built.
  return [](ScoreEngine& e) { dotEvent(test_support::documentBarCount(e) - 1, true)(e); };
}

Step zoomTo(float zoom) {
  return [zoom](ScoreEngine& e) { e.editView([zoom](ScoreEngine::ViewState& v) { v.zoom = zoom; }); };
}

Step scrollBy(float dx, float dy) {
  return [dx, dy](ScoreEngine& e) {
    e.editView([dx, dy](ScoreEngine::ViewState& v) {
      v.viewX += dx;
      v.viewY += dy;
    });
  };
}

// The pixels that differ, with the first one named.
int differingPixels(const RasterImage& a, const RasterImage& b, std::string& first) {
  // A size mismatch gives -1, which fails both the check for 0 and the check for more than 0;
  // first is left untouched then.
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      // The scan goes row by row, so the pixel named is the leftmost one of the topmost differing
      // row.
      if (count++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count;
}

TEST_F(ViewRedrawTest, TheReusedPictureIsTheOneDrawnFromNothing) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // At most this share of the tiles is drawn again for the last step, in percent.
    int mostRedrawnPercent;
  };
  // A limit of 100 leaves the tile count unbounded, so for the zoom and the plain scroll only the
  // picture is tested. A limit of 0 allows no redrawn tile.
  const std::vector<Case> cases = {
      {"an edit on a visible page", {dotEvent(1, true)}, 50},
      {"the edit taken back", {dotEvent(1, true), dotEvent(1, false)}, 50},
      {"an edit on a page not visible", {lastBarDots()}, 0},
      {"a zoom change", {zoomTo(130.0f)}, 100},
      {"a scroll", {scrollBy(-37.0f, 11.0f)}, 100},
      {"an edit after a scroll", {scrollBy(-37.0f, 11.0f), dotEvent(2, true)}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ScoreEngine> live = makeEngine();
    live->relayoutAndDraw(false);
    // This engine draws after every step, so each redraw can reuse what the previous one left.
    for (const Step& step : c.steps) {
      step(*live);
      live->relayoutAndDraw(false);
    }
    const RetainedDrawSurface* retained = live->backSurface().retainedTarget();
    ASSERT_NE(retained, nullptr);
    // Multiplied out to avoid integer division: 1 tile of 400 would round down to 0 percent and
    // pass a limit of 0, but here 100 is compared with 0 and fails.
    EXPECT_LE(retained->redrawnTiles() * 100, retained->tileCount() * c.mostRedrawnPercent);

    std::unique_ptr<ScoreEngine> fresh = makeEngine();
    // All steps are applied before the only draw, so this engine has no earlier picture to reuse.
    for (const Step& step : c.steps) step(*fresh);
    fresh->relayoutAndDraw(false);
    // Guards the reference: if any tile were not drawn here, the comparison below would lose its
    // meaning.
    ASSERT_EQ(fresh->backSurface().retainedTarget()->redrawnTiles(),
              fresh->backSurface().retainedTarget()->tileCount());

    const auto liveFrame = live->frame();
    const auto freshFrame = fresh->frame();
    ASSERT_TRUE(liveFrame->image && freshFrame->image);
    EXPECT_EQ(liveFrame->visiblePages, freshFrame->visiblePages);
    std::string first;
    EXPECT_EQ(differingPixels(*liveFrame->image, *freshFrame->image, first), 0) << "first at " << first;
  }
}

// Frames are taken up again once no reader holds them: never while one does.
TEST_F(ViewRedrawTest, AFrameHeldByAReaderKeepsItsPicture) {
  std::unique_ptr<ScoreEngine> engine = makeEngine();
  engine->relayoutAndDraw(false);
  // Holding this pointer makes the test the reader whose frame must not be taken up again.
  const std::shared_ptr<const FrameSnapshot> held = engine->frame();
  ASSERT_TRUE(held->image);
  // A separate copy of the pixels, since comparing the held image with itself later would show
  // nothing.
  std::vector<ArgbColor> pixels;
  for (int y = 0; y < held->image->height(); ++y) {
    for (int x = 0; x < held->image->width(); ++x) pixels.push_back(held->image->pixel(x, y));
  }
  // Dots go on, off, on, off, so each round changes the drawing and calls for another frame while
  // the first is still held.
  for (int round = 0; round < 4; ++round) {
    dotEvent(1, round % 2 == 0)(*engine);
    engine->relayoutAndDraw(false);
  }
  // The loop ends with the dots off; putting them on again makes the current picture differ from
  // the held one.
  dotEvent(1, true)(*engine);
  engine->relayoutAndDraw(false);

  std::size_t changed = 0;
  std::size_t i = 0;
  for (int y = 0; y < held->image->height(); ++y) {
    // The index advances in the same row order in which the copy was filled.
    for (int x = 0; x < held->image->width(); ++x) changed += held->image->pixel(x, y) != pixels[i++] ? 1 : 0;
  }
  EXPECT_EQ(changed, 0u);
  std::string first;
  // Without this the test would also pass if the engine had stopped producing new pictures.
  EXPECT_GT(differingPixels(*held->image, *engine->frame()->image, first), 0);
}

}  // namespace
}  // namespace vexnor
