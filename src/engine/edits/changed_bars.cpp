/*
 * Collects the bars of one edit with their old texts, then records and lays out that same list. An
 * edit must add a bar before changing it, because the text is taken at the first add.
 */
#include "engine/edits/changed_bars.h"

#include <algorithm>

#include "engine/edit_history.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {

void ChangedBars::add(const ElementReader& root, int bar) {
  const ElementOps* ops = root.getPart(bar);
  if (ops == nullptr || std::find(bars_.begin(), bars_.end(), bar) != bars_.end()) return;
  bars_.push_back(bar);
  // Index and text are appended together, which keeps item k of both slots on the same bar.
  EditSlots::addIndex(slots_.barIndices, bar);
  EditSlots::addItem(slots_.barTexts, ops->toPropertyText());
}

void ChangedBars::record(EditHistory& history, const SelectionList& selection) const {
  history.recordBars(slots_.barIndices, EditKind::kBarsChanged, slots_.barTexts, selection);
}

void ChangedBars::layout(const ElementReader& root, const ElementBuilder& rows) const {
  for (int bar : bars_) {
    if (ElementOps* ops = root.getPart(bar)) ops->layout(rows);
  }
}

}  // namespace vexnor
