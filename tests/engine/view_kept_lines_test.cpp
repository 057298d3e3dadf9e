// Lines of bars whose drawing did not change are repeated from the last frame instead of
// being drawn again. After each change the picture, the boxes the hit tests read and the
// span shapes must be those a full redraw of the same state gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/frame_snapshot.h"
#include "engine/melody_view_score.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/retained_draw_surface.h"

namespace vexnor {
namespace {

// Must be large enough that the last bar lies on a page outside the view, which one of the cases
// edits.
constexpr int kBars = 48;

using Step = std::function<void(ScoreEngine&)>;

class ViewKeptLinesTest : public test_support::ShippedFontPageTest {
 protected:
  std::unique_ptr<ScoreEngine> makeEngine() {
    return test_support::makeMelodyViewEngine(*state_, *settings_, fonts_->registry, window_, kDpi, kBars);
  }

  test_support::FakeEngineWindow window_;
};

// Selects the second event of the bar's first row. The clear comes first so that the toggle starts
// from an empty selection, even when an earlier step chose the same event.
Step selectEvent(int bar) {
  return [bar](ScoreEngine& e) {
    e.change([bar](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(bar, 0, 1, -1, -1, -1, -1);
    });
  };
}

// The step keeps only the pointers and runs later, so kind and value must outlive it; the callers
// pass string literals.
Step input(int bar, const char16_t* kind, const char16_t* value) {
  return [bar, kind, value](ScoreEngine& e) {
    // applyInput is given no target of its own, so the selection has to be in place before it.
    selectEvent(bar)(e);
    e.applyInput(kind, value, true);
  };
}

Step dots(int bar, bool on) { return input(bar, u"event;", on ? u"dots=1" : u"dots=0"); }

// The position comes from the selection; the argument of insertBar does not name a bar.
Step insertBarAfter(int bar) {
  return [bar](ScoreEngine& e) {
    selectEvent(bar)(e);
    e.insertBar(1);
  };
}

// Moves relative to the current view, so repeated steps add up, whereas zoomTo sets an absolute
// value in percent.
Step scrollBy(float dx, float dy) {
  return [dx, dy](ScoreEngine& e) {
    e.editView([dx, dy](ScoreEngine::ViewState& v) {
      v.viewX += dx;
      v.viewY += dy;
    });
  };
}

Step zoomTo(float zoom) {
  return [zoom](ScoreEngine& e) { e.editView([zoom](ScoreEngine::ViewState& v) { v.zoom = zoom; }); };
}

// The set flag is stored beside the coordinates, so a box that is unset but still holds the same
// numbers counts as different.
void addBox(std::vector<float>& out, const BoxValue& box) {
  out.insert(out.end(), {box.x1, box.y1, box.x2, box.y2, box.rotation, box.isSet ? 1.0f : 0.0f});
}

// Everything a hit test reads from the last draw: the drawn bars, the boxes of the bars,
// cells, events and parts, and the span shapes.
std::vector<float> hitState(const ScoreEngine& e) {
  // Everything is flattened in one fixed order, so two states can be compared as plain vectors.
  return e.read([](const ScoreDocument& doc) {
    std::vector<float> out = {static_cast<float>(doc.renderer.firstDrawnBar),
                              static_cast<float>(doc.renderer.lastDrawnBar)};
    for (int b = 0; b < doc.root.getPartCount(); ++b) {
      const ElementOps& bar = *doc.root.getPart(b);
      addBox(out, bar.secondBox);
      for (int r = 0; r < bar.cellCount(); ++r) {
        const ElementRecord& cell = *bar.getRecord(r);
        addBox(out, cell.box);
        for (const auto& node : cell.events) {
          addBox(out, node->box);
          for (const auto& part : node->parts) addBox(out, part->bounds);
        }
      }
    }
    // The count goes in before the boxes, so a lost or added shape shows up as a difference in
    // itself.
    out.push_back(static_cast<float>(doc.spanShapes.size()));
    for (int s = 0; s < doc.spanShapes.size(); ++s) addBox(out, doc.spanShapes.getShape(s)->box);
    return out;
  });
}

// A running total: only its growth across a redraw tells whether that redraw repeated lines.
std::uint64_t repeatedLines(const ScoreEngine& e) {
  return e.read([](const ScoreDocument& doc) { return doc.renderer.lineDrawings.repeatCount(); });
}

// Stored row by row, so the pixel at (x, y) has the index y * width + x, which firstDifference
// relies on.
std::vector<ArgbColor> pixelsOf(const RasterImage& image) {
  std::vector<ArgbColor> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
  }
  return pixels;
}

// Turns the index back into coordinates: with a width of 100, index 250 is (50, 2). Sizes are
// compared only when the common part is equal.
std::string firstDifference(const std::vector<ArgbColor>& a, const std::vector<ArgbColor>& b, int width) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      const auto w = static_cast<std::size_t>(width);
      return "(" + std::to_string(i % w) + ", " + std::to_string(i / w) + ")";
    }
  }
  return a.size() == b.size() ? "none" : "sizes differ";
}

TEST_F(ViewKeptLinesTest, RepeatedLinesGiveWhatAFullRedrawGives) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The last redraw repeats at least one line.
    bool repeats;
  };
  // The expected flag is about the last step alone. In the case of an edit followed by a scroll,
  // lines repeated while drawing the edit do not count.
  const std::vector<Case> cases = {
      {"dots on a bar of a middle line", {dots(5, true)}, true},
      {"the dots taken off again", {dots(5, true), dots(5, false)}, true},
      {"two edits on lines apart", {dots(1, true), dots(9, true)}, true},
      {"the anchor moved to another line", {selectEvent(1), selectEvent(9)}, true},
      {"a bar's number hidden", {input(6, u"bar;", u"numbered=0")}, true},
      // Every later bar moves on by one: the lines from the first one on are all new.
      {"a bar inserted on the first line", {insertBarAfter(3)}, false},
      {"a row's top gap", {input(2, u"row;", u"topgap=80")}, false},
      {"an edit on a page not shown", {dots(kBars - 1, true)}, true},
      {"an edit, then a scroll", {dots(5, true), scrollBy(-37.0f, 11.0f)}, false},
      {"an edit, then a zoom", {dots(5, true), zoomTo(130.0f)}, false},
      {"a redraw without a change", {[](ScoreEngine&) {}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ScoreEngine> e = makeEngine();
    // The first draw gives the later ones something to repeat from.
    e->relayoutAndDraw(false);
    std::uint64_t repeatedBefore = 0;
    for (const Step& step : c.steps) {
      step(*e);
      // Read after the step and before its redraw, so on leaving the loop it holds the total from
      // just before the last redraw.
      repeatedBefore = repeatedLines(*e);
      e->relayoutAndDraw(false);
    }
    const bool repeated = repeatedLines(*e) > repeatedBefore;
    EXPECT_EQ(repeated, c.repeats);
    const auto kept = e->frame();
    ASSERT_TRUE(kept->image);
    // Pixels and hit state are copied now because the full redraw below writes the document's
    // boxes anew.
    const std::vector<ArgbColor> keptPixels = pixelsOf(*kept->image);
    const std::vector<float> keptHits = hitState(*e);

    // Both stores have to be emptied. With the line drawings left in place, the reference picture
    // could itself be made of repeated lines, and the comparison would prove nothing.
    e->change([](ScoreDocument& doc) { doc.renderer.lineDrawings.clear(); });
    e->backSurface().retainedTarget()->invalidate();
    e->relayoutAndDraw(false);
    const auto full = e->frame();
    ASSERT_TRUE(full->image);
    // Confirms that the reference really was drawn in full, with no tile carried over.
    ASSERT_EQ(e->backSurface().retainedTarget()->redrawnTiles(),
              e->backSurface().retainedTarget()->tileCount());
    const std::vector<ArgbColor> fullPixels = pixelsOf(*full->image);
    // Compared inside EXPECT_TRUE so that a failure reports one coordinate instead of listing
    // pixel values.
    EXPECT_TRUE(keptPixels == fullPixels)
        << "first difference at " << firstDifference(keptPixels, fullPixels, full->image->width());
    // The document now holds the boxes of the full redraw, so this sets them against the copy
    // taken before it.
    EXPECT_EQ(keptHits, hitState(*e));
  }
}

}  // namespace
}  // namespace vexnor
