// Which events of a group head take no token when a text is spread over a
// row beside it: events without duration, and events whose main part shows
// the glyph that rhythm entry gives a dash or a zero.
#pragma once

#include "engine/engine_texts.h"
#include "layout/element_painter.h"
#include "model/layout_node.h"

namespace vexnor {

inline bool takesNoToken(const LayoutNode& event) {
  if (event.zeroDuration != 0) return true;
  if (event.mainPart == nullptr) return false;
  const Text& text = event.mainPart->nameText;
  return text == texts::kRhythmDashText || text == texts::kRhythmZeroText;
}

}  // namespace vexnor
