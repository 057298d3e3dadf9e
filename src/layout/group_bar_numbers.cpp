// The number of a tuplet run (the 3 of a triplet), drawn in the place of the
// run's numbered-group mark, midway between its first and last stem.
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/group_bar_painter.h"
#include "model/layout_node.h"

namespace vexnor {

namespace {

// The span kind of a numbered group's mark (either sign).
constexpr int kNumberedGroupKind = 9;
// A mark placement that shows no number.
constexpr int kNoNumberPlacement = 3;
// The tuplet code is normal x this + actual; the actual count is shown.
constexpr int kTupletCodeBase = 1000;

ElementPainter* lastNumberedMark(const LayoutNode* event) {
  if (event == nullptr) return nullptr;
  for (auto it = event->parts.rbegin(); it != event->parts.rend(); ++it) {
    const int kind = (*it)->kind;
    if (kind == kNumberedGroupKind || kind == -kNumberedGroupKind) return it->get();
  }
  return nullptr;
}

}  // namespace

void GroupBarPainter::drawRunNumber(GraphicsHub& hub, const StemItem& first, const StemItem& last) {
  ElementPainter* mark = lastNumberedMark(first.owner);
  ElementPainter* closingMark = lastNumberedMark(last.owner);
  if (mark == nullptr || closingMark == nullptr || mark->accidental == kNoNumberPlacement) return;

  // The application state's number size setting; a negative one is a
  // percentage of the mark's own size.
  float size = appState.groupBarSlope.load();
  if (size < 0.0f) size = size * (-mark->size * mark->scale) / 100.0f;
  hub.pushFont(mark->fontSpec, size);

  const Text text = numbers::formatInt(numbers::remainder(first.owner->tupletCode, kTupletCodeBase));
  const float fontHeight = static_cast<float>(hub.getFontHeight());
  const float textWidth = static_cast<float>(hub.getTextWidth(text));

  float middle = first.x + (last.x - first.x - textWidth) / 2.0f;
  if (first.up) middle = middle + textWidth;
  const float x = middle + mark->getScaledWidth();
  const float y = first.stemEnd + slopeBetween(first, last) * (middle - first.x) + mark->getScaledHeight();
  if (first.up) {
    hub.drawText(text, x, y);
    mark->bounds.set(x, y - fontHeight, x + textWidth, y);
  } else {
    hub.drawText(text, x, y + fontHeight);
    mark->bounds.set(x, y, x + textWidth, y + fontHeight);
  }
  // The closing mark shows nothing of its own; a run within one event keeps
  // the number's box on its one mark.
  if (closingMark != mark) closingMark->bounds.reset();
}

}  // namespace vexnor
