// The fixed shapes of the drawing context: the paths come from ShapePaths; here they meet
// the target, and the glyph columns and rows are fitted and repeated.
#include <cmath>
#include <initializer_list>

#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/shape_paths.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

// A single NaN or infinity makes a shape method return before rounding, path building or a glyph
// loop sees it.
bool finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Glyph loops stop where the position no longer advances: a glyph of no size, or a position
// so large that adding the step leaves it where it was.
bool advances(float from, float to) { return to > from; }

}  // namespace

// Measured in whatever font and size are set at the call, so brackets get larger hooks under a
// larger font. Zero becomes 1 because drawTwoWayPath divides by the result.
int GraphicsHub::hookUnit() const {
  const int unit = numbers::divide(getTextWidth(texts::kHookUnitText), 2);
  return unit == 0 ? 1 : unit;
}

void GraphicsHub::drawRoundRect(float x, float y, float width, float height, float arc) {
  if (!canPaintShapes() || !finite({x, y, width, height, arc})) return;
  const int w = numbers::roundToInt(width);
  const int h = numbers::roundToInt(height);
  // Tested after rounding, so -0.4 counts as zero and passes. A negative size must stop here:
  // roundedRectangle clamps the arc between 0 and the size, and std::clamp needs bounds in order.
  if (w < 0 || h < 0) return;
  const VectorPath path = ShapePaths::roundedRectangle(
      static_cast<float>(numbers::roundToInt(x)), static_cast<float>(numbers::roundToInt(y)),
      static_cast<float>(w), static_cast<float>(h), static_cast<float>(numbers::roundToInt(arc)));
  if (paintMode_ == 0) {
    target_->fillPath(path);
  } else {
    target_->strokePath(path);
  }
}

void GraphicsHub::fillBoxPath(float x1, float y1, float x2, float y2, float thickness) {
  if (!canDraw() || !finite({x1, y1, x2, y2, thickness})) return;
  target_->fillPath(ShapePaths::arcBand(x1, y1, x2, y2, thickness));
}

void GraphicsHub::drawFourPointPath(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                    float y4) {
  if (!canDraw() || !finite({x1, y1, x2, y2, x3, y3, x4, y4})) return;
  target_->fillPath(ShapePaths::quadrilateral(x1, y1, x2, y2, x3, y3, x4, y4));
}

void GraphicsHub::drawKindPath(float x1, float y1, float x2, float y2, int kind) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  const float hook = static_cast<float>(3 * hookUnit());
  const VectorPath path = ShapePaths::hookedLine(x1, y1, x2, y2, kind, hook);
  // An unknown kind comes back as an empty path and draws nothing.
  if (!path.empty()) target_->strokePath(path);
}

void GraphicsHub::drawTwoWayPath(float x1, float y1, float x2, float y2, int variant, bool upward) {
  if (!canDraw() || !finite({x1, y1, x2, y2}) || x1 == x2) return;
  const float left = static_cast<float>(numbers::roundToInt(x1));
  const float right = static_cast<float>(numbers::roundToInt(x2));
  const float span = static_cast<float>(numbers::toInt(right - left));
  const int unit = hookUnit();
  // Variant 1 forces the arch, 0 chooses by span, other values give the bracket. With a unit of 6,
  // a span of 60 is 10 units and becomes an arch; 61 becomes a bracket whose two hooks take 36,
  // leaving 25 of straight line.
  const bool arch = variant == 1 || (variant == 0 && span / static_cast<float>(unit) <= 10.0f);
  target_->strokePath(arch ? ShapePaths::arch(left, y1, right, y2, span, static_cast<float>(unit), upward)
                           : ShapePaths::hookedBracket(left, y1, right, y2, static_cast<float>(3 * unit)));
}

void GraphicsHub::fillBracePath(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  // The second argument is a signed reach, not an x position: x2 left of x1 makes it negative and
  // mirrors the brace.
  target_->fillPath(ShapePaths::brace(x1, x2 - x1, y1, y2));
}

void GraphicsHub::drawConnectorPathKind5(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  target_->strokePath(ShapePaths::openBracket(x1, y1, x2, y2));
}

// Leaves the symbol font selected, at the fitted size or at 36 when nothing fits, so text drawn
// next needs its font set again.
void GraphicsHub::drawConnectorPathKind4(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  setFont(texts::kFontSymbol);
  setFontSize(36.0f);
  const int w36 = getTextWidth(texts::kColumnSizingGlyph);
  const float boxWidth = x2 - x1;
  // No width to fit to: the size stays and nothing is drawn.
  if (w36 <= 0 || !(boxWidth > 0.0f)) return;
  // A glyph 18 wide at size 36 in a box 10 wide gets size 20. The font height is read only
  // afterwards, as the step belongs to the new size.
  setFontSize((boxWidth * 36.0f) / static_cast<float>(w36));
  const float step = 0.4f * static_cast<float>(getFontHeight());
  const float last = y2 + step;
  // The first glyph sits one step below y1, so the limit is one step below y2: from 0 to 20 with a
  // step of 8, glyphs go at 8, 16 and 24.
  for (float y = y1 + step; y <= last;) {
    drawTextRun(texts::kColumnGlyph, x1, y, 1.0f, 1.0f);
    const float next = y + step;
    // Tested after drawing, so a step of zero still gives one glyph and then ends the loop.
    if (!advances(y, next)) break;
    y = next;
  }
}

void GraphicsHub::drawSymbolText(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  setFont(texts::kFontSymbol);
  setFontSize(36.0f);
  const int h36 = getFontHeight();
  const float boxHeight = y2 - y1;
  // No height to fit to: the size stays and nothing is drawn.
  if (h36 <= 0 || !(boxHeight > 0.0f)) return;
  setFontSize((boxHeight * 36.0f) / static_cast<float>(h36));
  const float w = static_cast<float>(getTextWidth(texts::kRowGlyph));
  const float y = y1 + 0.3f * static_cast<float>(getFontHeight());
  // Only a glyph's start must lie within x2: from 0 to 25 with a width of 10, starts are 0, 10 and
  // 20, and the last advance ends at 30.
  for (float x = x1; x <= x2;) {
    drawTextRun(texts::kRowGlyph, x, y, 1.0f, 1.0f);
    const float next = x + w;
    if (!advances(x, next)) break;
    x = next;
  }
}

}  // namespace vexnor
