// Aligning the selected parts (code 101) at the topmost drawn top edge.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"

namespace vexnor {

void ScoreEngine::registerAlignHandler() {
  setHandler(kAlignCode, [this](const WorkMessage& message) {
    if (message.value == texts::kAlignOperation) alignSelection();
  });
}

void ScoreEngine::alignSelection() {
  const ModelLock::Hold hold = modelLock.hold();
  // Parts the last draw did not place have no top edge to align.
  const auto drawnPart = [this](const PositionRecord& entry) -> ElementPainter* {
    ElementPainter* part = root.findElement(entry);
    return part != nullptr && part->bounds.isSet ? part : nullptr;
  };
  std::optional<float> top;
  for (const PositionRecord& entry : selection.entries) {
    if (const ElementPainter* part = drawnPart(entry))
      top = std::min(top.value_or(part->bounds.y1), part->bounds.y1);
  }

  EditSlots changed;
  std::vector<int> bars;
  std::vector<std::pair<ElementPainter*, float>> moves;
  for (const PositionRecord& entry : selection.entries) {
    if (entry.barIndex < 0 || root.getPart(entry.barIndex) == nullptr) continue;
    if (std::find(bars.begin(), bars.end(), entry.barIndex) == bars.end()) {
      bars.push_back(entry.barIndex);
      EditSlots::addIndex(changed.barIndices, entry.barIndex);
      EditSlots::addItem(changed.barTexts, root.getPart(entry.barIndex)->toPropertyText());
    }
    ElementPainter* part = drawnPart(entry);
    // The offset counts in the part's natural heights and moves it down as
    // it grows: a part below the top moves up by its distance from it.
    const bool listed =
        std::any_of(moves.begin(), moves.end(), [part](const auto& m) { return m.first == part; });
    if (part != nullptr && !listed && top && part->naturalHeight > 0.0f) {
      moves.emplace_back(part, (part->bounds.y1 - *top) / part->naturalHeight);
    }
  }
  if (bars.empty()) return;
  history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, selection);
  for (const auto& [part, distance] : moves) part->scaleY = part->scaleY - distance;
  for (int bar : bars) root.getPart(bar)->layout(rows);
  markChanged();
}

}  // namespace vexnor
