/*
 * Derives a size unit from a text width and draws dots and labels on the hub. initFontScale has to
 * run before the dot forms that take the state, since they load the zoom it stores. All four dot
 * forms end in drawDot, which writes to the hub's target surface directly, while labels go through
 * the hub's own drawing calls.
 */
#include "graphics/unit_drawing.h"

#include <cmath>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

float drawDot(float zoom, GraphicsHub& hub, float a, float b, float size, bool right) {
  // At size 36 and zoom 10 the gap is 3 and the diameter 6.2, so the call returns 9.2; both scale
  // in proportion to size.
  const float g = zoom * 0.3f * size / 36.0f;
  const float d = zoom * 0.62f * size / 36.0f;
  const float r = d / 2.0f;
  DrawSurface* target = hub.target();
  const int mode = hub.paintMode();
  if (hub.drawingEnabled() && target != nullptr && (mode == 0 || mode == 1) && std::isfinite(a) &&
      std::isfinite(b) && std::isfinite(r)) {
    const int left = numbers::roundToInt(a - r);
    // The dot's centre is b + r or b - r; taking r off again gives the top edge, b or b - d before
    // rounding.
    const int top = right ? numbers::roundToInt((b + r) - r) : numbers::roundToInt((b - r) - r);
    const int side = numbers::roundToInt(2.0f * r);
    if (mode == 0) {
      target->fillOval(left, top, side, side);
    } else {
      target->strokeOval(left, top, side, side);
    }
  }
  return g + d;
}

}  // namespace

void UnitDrawing::initFontScale(CommonUtil& state, GraphicsHub& hub) {
  state.zoom.store(measureFontScale(hub, CommonUtil::symbolFontSpec.get()));
}

float UnitDrawing::drawDotRight(const CommonUtil& state, GraphicsHub& hub, float a, float b, float size) {
  return drawDot(state.zoom.load(), hub, a, b, size, true);
}

float UnitDrawing::drawDotLeft(const CommonUtil& state, GraphicsHub& hub, float a, float b, float size) {
  return drawDot(state.zoom.load(), hub, a, b, size, false);
}

float UnitDrawing::measureFontScale(GraphicsHub& hub, TextView symbolFontSpec) {
  hub.setFont(symbolFontSpec);
  hub.setFontSize(36.0f);
  return static_cast<float>(numbers::divide(hub.getTextWidth(texts::kFontScaleReference), 2));
}

float UnitDrawing::drawDotRight(float zoom, GraphicsHub& hub, float a, float b, float size) {
  return drawDot(zoom, hub, a, b, size, true);
}

float UnitDrawing::drawDotLeft(float zoom, GraphicsHub& hub, float a, float b, float size) {
  return drawDot(zoom, hub, a, b, size, false);
}

void UnitDrawing::drawLabel(GraphicsHub& hub, TextView text, float x, float y, float width, float height,
                            TextView textColor, TextView boxColor) {
  // The box comes first so that the text lies over it; its bottom edge is 5 units below the y the
  // text is drawn at.
  if (const auto box = UnitHelpers::colorFromText(boxColor)) {
    hub.setColor(*box);
    hub.setPaintMode(0);
    hub.drawRect(x + 2.0f, y + 2.0f, x + 2.0f + width, y + 2.0f + height + 5.0f);
  }
  if (const auto color = UnitHelpers::colorFromText(textColor)) {
    hub.setColor(*color);
    hub.drawText(text, x + 2.0f, y + 2.0f + height);
  }
}

}  // namespace vexnor
