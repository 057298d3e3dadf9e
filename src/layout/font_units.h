// The two length units of an element part's or connector item's font: the
// width of the sample text and the font height, measured on the drawing
// context at the given size scaled by the document's symbol size percent.
// Both leave that font selected on the hub.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class FontUnits {
 public:
  // Without an application state the size is taken as it stands.
  static void select(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size);
  static float sampleWidth(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size);
  static float height(GraphicsHub& hub, const CommonUtil* state, TextView fontSpec, float size);
};

}  // namespace vexnor
