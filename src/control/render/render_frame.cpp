#include "control/render/render_frame.h"

#include <utility>

#include "platform/graphics/cairo_draw_surface.h"

namespace vexnor {
namespace {

RasterImage copyOf(const RasterImage& drawn) {
  RasterImage copy(drawn.width(), drawn.height());
  // Painted unscaled over a transparent image, the pixels come across unchanged.
  copy.createSurface()->drawImage(drawn, 0, 0);
  return copy;
}

}  // namespace

RenderFrame::RenderFrame(const RasterImage& drawn, std::vector<PanelItem> buttons)
    : image_(copyOf(drawn)), buttons_(std::move(buttons)) {}

Text RenderFrame::buttonAt(float x, float y) const {
  for (const PanelItem& button : buttons_) {
    if (button.bounds.hitTest(x, y)) return button.name;
  }
  return Text();
}

}  // namespace vexnor
