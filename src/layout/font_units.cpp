/*
 * Selects a font on the drawing context and measures it there. Both measurements run through
 * select first, so the hub's metrics refer to the requested font at its scaled size.
 */
#include "layout/font_units.h"

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/layout_texts.h"

namespace vexnor {

void FontUnits::select(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size) {
  hub.setFont(fontSpec);
  float scaled = size;
  if (state != nullptr) {
    // A size of 12 at 150 percent becomes 1800 here and 18 after the division.
    scaled = scaled * static_cast<float>(CommonUtil::scalePercentOrDefault(*state));
    scaled = scaled / 100.0f;
  }
  hub.setFontSize(scaled);
}

float FontUnits::sampleWidth(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size) {
  select(hub, state, fontSpec, size);
  return static_cast<float>(hub.getTextWidth(texts::kWidthSampleText));
}

float FontUnits::height(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size) {
  select(hub, state, fontSpec, size);
  return static_cast<float>(hub.getFontHeight());
}

}  // namespace vexnor
