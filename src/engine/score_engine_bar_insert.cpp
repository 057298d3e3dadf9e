// One new bar: a whole bar before or after the selected one (or at an
// index), or, with a shift-group list, room opened at the selection for the
// listed row groups only.
#include <optional>
#include <utility>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

}  // namespace

// Every row while the list names no group, and rows whose group head is
// missing or has no id.
bool ScoreEngine::isShiftedRow(int row) const {
  const TextView list = settings.shiftGroups;
  if (list.size() <= texts::kShiftListUnset) return true;
  const ItemRecord* head = rows.groupHead(row);
  if (head == nullptr || head->id < 0) return true;
  const Text key = texts::kShiftGroupSeparator + numbers::formatInt(head->id) + texts::kShiftGroupSeparator;
  return list.find(key) != TextView::npos;
}

void ScoreEngine::insertBar(int mode) {
  const ModelLock::Hold hold = modelLock.hold();
  if (settings.shiftGroups.size() >= texts::kShiftListSetLength) {
    insertBarShifting(mode);
  } else {
    insertWholeBar(mode);
  }
}

void ScoreEngine::insertBarShifting(int mode) {
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0) return;
  const int start = mode == 1 ? anchor->barIndex + 1 : anchor->barIndex;
  const int oldCount = root.getPartCount();
  // The bars that change and the appended bar are undone together.
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  EditSlots changed;
  for (int u = start; u < oldCount; ++u) {
    EditSlots::addIndex(changed.barIndices, u);
    EditSlots::addItem(changed.barTexts, root.getPart(u)->toPropertyText());
  }
  history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, selection);
  const int last = root.insertPart(ElementReader::kAppend, defaultTimeSignature());
  EditSlots appended;
  EditSlots::addIndex(appended.barIndices, last);
  history.record(EditKind::kBarsInserted, std::move(appended), selection);
  markChanged();
  if (root.getPartCount() < 2) return;

  for (int row = 0; row < rows.itemCount(); ++row) {
    if (!isShiftedRow(row)) continue;
    auto& lastCells = root.getPart(last)->cells;
    if (row >= static_cast<int>(lastCells.size())) continue;
    const auto slot = static_cast<std::size_t>(row);
    // Cells hold no reference to their bar: moving them binds them to the new one.
    std::unique_ptr<ElementRecord> empty = std::move(lastCells[slot]);
    for (int u = last - 1; u >= start; --u) {
      root.getPart(u + 1)->cells[slot] = std::move(root.getPart(u)->cells[slot]);
    }
    root.getPart(start)->cells[slot] = std::move(empty);
  }
  for (int u = start; u <= last; ++u) root.getPart(u)->layout(rows);
}

void ScoreEngine::insertWholeBar(int mode) {
  const PositionRecord* anchor = selection.getAnchor();
  const bool hasAnchor = anchor != nullptr && anchor->barIndex >= 0;
  const int barCount = root.getPartCount();
  const ElementOps* source = nullptr;
  int index = barCount;
  bool leading = false;
  if (mode < 0) {
    index = std::min(-mode, barCount);
    source = root.getPart(index - 1);
  } else if (mode == 0 || mode == 1 || mode == 2) {
    if (hasAnchor) {
      source = root.getPart(anchor->barIndex);
      index = anchor->barIndex + (mode == 0 ? 0 : 1);
      leading = mode == 2;
    }
  } else {
    return;
  }
  const int anchorRow = hasAnchor ? anchor->rowIndex : kUnset;
  index = root.insertPart(index, defaultTimeSignature());
  ElementOps& bar = *root.getPart(index);
  if (leading) bar.lineMode = texts::kLeadingBarLineMode;
  if (source != nullptr) {
    bar.applyProperties(Text(texts::kBarKeyTime) + texts::kListKeySeparator + source->timeSignature.text);
    bar.label.applyFieldsText(source->label.fieldsText());
    bar.layout(rows);
  }
  EditSlots slots;
  EditSlots::addIndex(slots.barIndices, index);
  history.record(EditKind::kBarsInserted, std::move(slots), selection);

  selection.clear();
  if (hasAnchor) {
    selectPosition(index, anchorRow, kUnset, kUnset, kUnset);
  } else {
    selectPosition(0, kUnset, kUnset, kUnset, kUnset);
  }
  markChanged();
}

}  // namespace vexnor
