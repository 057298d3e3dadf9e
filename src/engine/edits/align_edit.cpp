/*
 * Lines the selected parts up at the highest drawn top edge among them. A first pass finds that
 * edge; a second saves the text of each affected bar and works out every move while nothing has
 * changed yet. Only then is the record made, the offsets applied and the bars laid out, so undo
 * gets the old texts and the old selection.
 */
#include "engine/edits/align_edit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/edits/changed_bars.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"

namespace vexnor {

ElementPainter* AlignEdit::drawnPart(const PositionRecord& entry) const {
  ElementPainter* part = doc_.root.findElement(entry);
  return part != nullptr && part->bounds.isSet ? part : nullptr;
}

std::optional<float> AlignEdit::topmostEdge() const {
  // Stays empty until a drawn part is met, whose own edge then seeds the minimum.
  std::optional<float> top;
  for (const PositionRecord& entry : doc_.selection.entries) {
    if (const ElementPainter* part = drawnPart(entry))
      top = std::min(top.value_or(part->bounds.y1), part->bounds.y1);
  }
  return top;
}

void AlignEdit::run() {
  const std::optional<float> top = topmostEdge();
  ChangedBars bars;
  std::vector<std::pair<ElementPainter*, float>> moves;
  for (const PositionRecord& entry : doc_.selection.entries) {
    if (entry.barIndex < 0 || doc_.root.getPart(entry.barIndex) == nullptr) continue;
    bars.add(doc_.root, entry.barIndex);
    ElementPainter* part = drawnPart(entry);
    // The offset counts in the part's natural heights and moves it down as
    // it grows: a part below the top moves up by its distance from it.
    const bool listed =
        std::any_of(moves.begin(), moves.end(), [part](const auto& m) { return m.first == part; });
    // A part selected through several entries moves once. With the top at 10, an edge at 30 and a
    // natural height of 20, the distance is 1 and scaleY drops by 1.
    if (part != nullptr && !listed && top && part->naturalHeight() > 0.0f) {
      moves.emplace_back(part, (part->bounds.y1 - *top) / part->naturalHeight());
    }
  }
  if (bars.empty()) return;
  bars.record(doc_.history, doc_.selection);
  for (const auto& [part, distance] : moves) part->scaleY = part->scaleY - distance;
  bars.layout(doc_.root, doc_.rows);
  engine_.markChanged();
}

void ScoreEngine::registerAlignHandler() {
  setHandler(kAlignCode, [this](const WorkMessage& message) {
    if (message.value == texts::kAlignOperation) alignSelection();
  });
}

void ScoreEngine::alignSelection() {
  const ModelLock::Hold hold = modelLock_.hold();
  AlignEdit(*this, doc_).run();
}

}  // namespace vexnor
