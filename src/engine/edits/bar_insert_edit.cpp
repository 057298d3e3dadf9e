// One new bar: a whole bar before or after the selected one (or at an
// index), or, with a shift-group list, room opened at the selection for the
// listed row groups only.
#include "engine/edits/bar_insert_edit.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

}  // namespace

void BarInsertEdit::run(int mode) {
  if (doc_.settings.shiftGroups.size() >= texts::kShiftListSetLength) {
    insertBarShifting(mode);
  } else {
    insertWholeBar(mode);
  }
}

void BarInsertEdit::insertBarShifting(int mode) {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0) return;
  // Mode 1 opens the room after the anchor bar; any other mode opens it at the anchor bar itself.
  const int start = mode == 1 ? anchor->barIndex + 1 : anchor->barIndex;
  const int oldCount = doc_.root.getPartCount();
  // The bars that change and the appended bar are undone together.
  std::optional<EditGroupScope> group;
  // When the caller already has a group open, both records join it instead of starting one here.
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  EditSlots changed;
  // The texts have to be taken before any cell moves. When the room opens past the last bar the
  // loop finds nothing, and recordBars then adds no record.
  for (int u = start; u < oldCount; ++u) {
    EditSlots::addIndex(changed.barIndices, u);
    EditSlots::addItem(changed.barTexts, doc_.root.getPart(u)->toPropertyText());
  }
  doc_.history.recordBars(changed.barIndices, EditKind::kBarsChanged, changed.barTexts, doc_.selection);
  // The new bar goes at the end, not at the start index, because rows outside the shift groups
  // must keep their cells in the bars they are in.
  const int last = doc_.root.insertPart(ElementReader::kAppend, engine_.defaultTimeSignature());
  EditSlots appended;
  EditSlots::addIndex(appended.barIndices, last);
  doc_.history.record(EditKind::kBarsInserted, std::move(appended), doc_.selection);
  engine_.markChanged();
  if (doc_.root.getPartCount() < 2) return;

  for (int row = 0; row < doc_.rows.itemCount(); ++row) {
    if (!engine_.isShiftedRow(row)) continue;
    auto& lastCells = doc_.root.getPart(last)->cells;
    if (row >= static_cast<int>(lastCells.size())) continue;
    const auto slot = static_cast<std::size_t>(row);
    // Cells hold no reference to their bar: moving them binds them to the new one.
    std::unique_ptr<ElementRecord> empty = std::move(lastCells[slot]);
    // Runs from the end so that no cell is overwritten before it has moved. With start 2 and last
    // 5, the cell of bar 4 goes to 5, 3 to 4 and 2 to 3, and the empty cell set aside from bar 5
    // lands in bar 2.
    for (int u = last - 1; u >= start; --u) {
      doc_.root.getPart(u + 1)->cells[slot] = std::move(doc_.root.getPart(u)->cells[slot]);
    }
    doc_.root.getPart(start)->cells[slot] = std::move(empty);
  }
  for (int u = start; u <= last; ++u) doc_.root.getPart(u)->layout(doc_.rows);
}

void BarInsertEdit::insertWholeBar(int mode) {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const bool hasAnchor = anchor != nullptr && anchor->barIndex >= 0;
  const int barCount = doc_.root.getPartCount();
  const ElementOps* source = nullptr;
  int index = barCount;
  bool leading = false;
  // A negative mode gives the index directly, capped at the end: -3 in a score of ten bars inserts
  // at index 3 and takes bar 2 as the source.
  if (mode < 0) {
    index = std::min(-mode, barCount);
    source = doc_.root.getPart(index - 1);
  } else if (mode == 0 || mode == 1 || mode == 2) {
    // Mode 0 inserts before the anchor, 1 and 2 after it, and 2 also sets the leading line mode.
    // Without an anchor the bar is appended and has no source.
    if (hasAnchor) {
      source = doc_.root.getPart(anchor->barIndex);
      index = anchor->barIndex + (mode == 0 ? 0 : 1);
      leading = mode == 2;
    }
  } else {
    return;
  }
  // Copied out now, since the anchor belongs to the selection that is cleared before the row is
  // used.
  const int anchorRow = hasAnchor ? anchor->rowIndex : kUnset;
  index = doc_.root.insertPart(index, engine_.defaultTimeSignature());
  ElementOps& bar = *doc_.root.getPart(index);
  if (leading) bar.lineMode = texts::kLeadingBarLineMode;
  if (source != nullptr) {
    bar.applyProperties(Text(texts::kBarKeyTime) + texts::kListKeySeparator + source->timeSignature.text);
    bar.label.applyFieldsText(source->label.fieldsText());
    bar.layout(doc_.rows);
  }
  // The index is enough, as undo just removes the bar. Recording comes before the selection is
  // cleared so that undo can put the old one back.
  EditSlots slots;
  EditSlots::addIndex(slots.barIndices, index);
  doc_.history.record(EditKind::kBarsInserted, std::move(slots), doc_.selection);

  doc_.selection.clear();
  if (hasAnchor) {
    engine_.selectPosition(index, anchorRow, kUnset, kUnset, kUnset);
  } else {
    engine_.selectPosition(0, kUnset, kUnset, kUnset, kUnset);
  }
  engine_.markChanged();
}

}  // namespace vexnor
