/*
 * Draws a box's outline in a borrowed hub colour, reading the hub's own first because setting the
 * marker's overwrites it.
 */
#include "layout/marker_box.h"

#include "graphics/graphics_hub.h"
#include "model/box_value.h"

namespace vexnor {

void MarkerBox::outline(GraphicsHub& hub, const BoxValue& box, ArgbColor color, float dx, float dy) {
  const ArgbColor kept = hub.getColor();
  hub.setPaintMode(1);
  hub.setColorAlpha(color, argb::alpha(color));
  box.drawOffset(hub, dx, dy);
  hub.setColorAlpha(kept, 255);
}

}  // namespace vexnor
