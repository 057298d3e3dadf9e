// The outlined boxes that stand in for what is not drawn: the light grey box
// of a placeholder label or mark where hidden things are shown, and the
// magenta box of a placeholder part replayed from its drawing key.
#pragma once

#include "platform/graphics/argb_color.h"

namespace vexnor {

class BoxValue;
class GraphicsHub;

class MarkerBox {
 public:
  static constexpr ArgbColor kPlaceholderGrey = argb::make(255, 204, 204, 204);
  static constexpr ArgbColor kReplayMagenta = argb::make(255, 255, 0, 255);

  // Outlines the box moved by (dx, dy) in the colour, then gives the hub its
  // own colour back at full opacity; the hub stays in outline mode.
  static void outline(GraphicsHub& hub, const BoxValue& box, ArgbColor color, float dx = 0.0f,
                      float dy = 0.0f);
};

}  // namespace vexnor
