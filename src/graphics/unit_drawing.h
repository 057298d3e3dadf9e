// The drawing helpers that go with the unit helpers (foundation/unit_helpers.h): the size unit
// measured on the symbol font, the augmentation dot and the label box. They draw through the
// drawing context, so they live in the drawing layer rather than in the foundation.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class UnitDrawing {
 public:
  UnitDrawing() = delete;

  // Sets the state's size unit from the hub's symbol font (measureFontScale); called once at
  // start-up with the window's drawing context.
  static void initFontScale(CommonUtil& state, GraphicsHub& hub);
  // Half the width, in whole device units, of the reference text in the symbol font at size
  // 36, truncated: the size unit. Leaves that font selected on the hub.
  static float measureFontScale(GraphicsHub& hub, TextView symbolFontSpec);

  // One dot centred on a along x, occupying [b, b + d] (right) or [b - d, b] (left) along y;
  // returns the room taken, gap + diameter, whether or not drawing is enabled. The state
  // forms take the state's size unit as zoom.
  static float drawDotRight(const CommonUtil& state, GraphicsHub& hub, float a, float b, float size);
  static float drawDotLeft(const CommonUtil& state, GraphicsHub& hub, float a, float b, float size);
  static float drawDotRight(float zoom, GraphicsHub& hub, float a, float b, float size);
  static float drawDotLeft(float zoom, GraphicsHub& hub, float a, float b, float size);

  // A filled box below-right of (x, y) in the box colour and the text on it in the text
  // colour; either colour unset leaves that part out.
  static void drawLabel(GraphicsHub& hub, TextView text, float x, float y, float width, float height,
                        TextView textColor, TextView boxColor);
};

}  // namespace vexnor
