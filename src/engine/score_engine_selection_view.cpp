// The selection as the window's entry over it needs it, taken with each draw: the frame the
// marks put around it, in window pixels of that draw, and the selected element's font.
#include <array>
#include <optional>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "layout/element_painter.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"

namespace vexnor {
namespace {

namespace words = selector_words;

}  // namespace

BoxValue ScoreEngine::anchorMarkBox(const PositionRecord& anchor) {
  const ModelLock::Hold hold = modelLock_.hold();
  if (const ShapeTextPainter* shape = doc_.spanShapes.getShape(anchor.shapeIndex)) return shape->box;
  if (const TextBlock* block = doc_.textBlocks.at(anchor.textBlockIndex)) return block->box;
  const ElementPainter* element = doc_.root.findElement(anchor);
  if (anchor.eventIndex >= 0 && anchor.partIndex < 0 && element != nullptr) return element->bounds;
  PositionRecord resolved = anchor;
  resolved.resolveBox(&doc_.root, &doc_.spanShapes, &doc_.textBlocks);
  return resolved.box;
}

std::optional<SelectionView> ScoreEngine::describeSelection(float zoom) {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchorPointer = doc_.selection.getAnchor();
  if (anchorPointer == nullptr) return std::nullopt;
  const PositionRecord anchor = *anchorPointer;
  const Text kind = doc_.selection.describeAnchor();
  SelectionView view;
  const BoxValue box = anchorMarkBox(anchor);
  if (box.isSet) view.box.setScaled(box.x1, box.y1, box.x2, box.y2, zoom);
  // An empty cell's caret stands at its left edge, as the anchor cursor draws it.
  const bool headerPart = anchor.eventIndex == PositionRecord::kHeaderNode && anchor.partIndex >= 0;
  if (anchor.shapeIndex < 0 && anchor.textBlockIndex < 0 && !headerPart && anchor.rowIndex >= 0 &&
      anchor.eventIndex < 0 && !words::has(kind, texts::kSelectedPart)) {
    view.box.x2 = view.box.x1;
  }
  view.offset = static_cast<float>(selectionOffset());
  const auto firstGiven = [&](std::span<const char16_t* const> keys) {
    std::array<Text, 1> value;
    for (const char16_t* key : keys) {
      value[0].clear();
      visitSelection(kind, key, value);
      if (!value[0].empty()) break;
    }
    return value[0];
  };
  view.fontText = firstGiven(texts::kSelectionFontKeys);
  view.sizeText = firstGiven(texts::kSelectionSizeKeys);
  view.zoomPercent = displayScaleOf(zoom);
  return view;
}

}  // namespace vexnor
