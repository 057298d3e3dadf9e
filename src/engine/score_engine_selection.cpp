// Commands that replace or move the selection, and the steps other edits use
// to move on after input.
#include <array>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "layout/element_group.h"
#include "model/element_ops.h"
#include "model/element_record.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

// Scope codes of the selection.
constexpr int kRowScope = 1;
constexpr int kBarScope = 2;
constexpr int kAllScope = 3;

// A missing bar or a missing cell counts as 0 events, so loops bounded by this result pass over
// bars that lack the row.
int eventCountAt(const ElementReader& root, int bar, int row) {
  const ElementOps* target = root.getPart(bar);
  const ElementRecord* cell = target != nullptr ? target->getRecord(row) : nullptr;
  return cell != nullptr ? cell->eventCount() : 0;
}

// The entries a bulk command adds are never toggled off, while the command
// runs, by an entry already there.
class BulkMode {
 public:
  // The mode text stays set for this object's lifetime, and the destructor clears it on every way
  // out. It is cleared rather than restored, so two of these must not be nested on one list.
  explicit BulkMode(SelectionList& selection) : selection_(selection) {
    selection_.modeText = texts::kBulkModeText;
  }
  ~BulkMode() { selection_.modeText.clear(); }
  // A copy's destructor would clear the mode text while the first object still needs it.
  BulkMode(const BulkMode&) = delete;
  BulkMode& operator=(const BulkMode&) = delete;

 private:
  SelectionList& selection_;
};

void toggleEvent(SelectionList& selection, int bar, int row, int event) {
  selection.toggle(bar, row, event, kUnset, kUnset, kUnset, kUnset);
}

// A bar's opening or closing group as a whole.
void toggleGroup(SelectionList& selection, int bar, int group) {
  // The group code travels in the slot that holds the row for an event, and every deeper level
  // stays unset.
  selection.toggle(bar, group, kUnset, kUnset, kUnset, kUnset, kUnset);
}

}  // namespace

// Takes the row from the anchor and adds that row's events in every bar. An anchor path shallower
// than two levels leaves the selection as it was. If the row is 2 and a bar has only one cell,
// that bar adds nothing.
void ScoreEngine::selectRowCells(bool dropAnchor) {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2) return;
  const int row = path[1];
  doc_.selection.clearEntries(dropAnchor);
  for (int bar = 0; bar < doc_.root.getPartCount(); ++bar) {
    for (int event = 0; event < eventCountAt(doc_.root, bar, row); ++event)
      toggleEvent(doc_.selection, bar, row, event);
  }
  doc_.selection.selectionKind = kRowScope;
}

void ScoreEngine::selectWholeBar() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2) return;
  const int bar = path[0];
  doc_.selection.clearEntries(false);
  {
    // The inner block ends the bulk mode as soon as the last entry is in, before the scope is
    // recorded.
    const BulkMode bulk(doc_.selection);
    const ElementOps* target = doc_.root.getPart(bar);
    for (int row = 0; target != nullptr && row < target->cellCount(); ++row) {
      for (int event = 0; event < eventCountAt(doc_.root, bar, row); ++event)
        toggleEvent(doc_.selection, bar, row, event);
    }
  }
  doc_.selection.selectionKind = kBarScope;
}

void ScoreEngine::selectAll() {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.selection.clearEntries(true);
  {
    const BulkMode bulk(doc_.selection);
    for (int bar = 0; bar < doc_.root.getPartCount(); ++bar) {
      for (int row = 0; row < doc_.root.getPart(bar)->cellCount(); ++row) {
        for (int event = 0; event < eventCountAt(doc_.root, bar, row); ++event)
          toggleEvent(doc_.selection, bar, row, event);
      }
    }
  }
  doc_.selection.selectionKind = kAllScope;
}

// Clears first, so the selection ends up empty when no group has drawLines set. A bar with both
// groups flagged adds two entries.
void ScoreEngine::selectFlagged() {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.selection.clearEntries(true);
  const BulkMode bulk(doc_.selection);
  for (int bar = 0; bar < doc_.root.getPartCount(); ++bar) {
    const ElementOps* target = doc_.root.getPart(bar);
    if (target->openingGroup.drawLines) toggleGroup(doc_.selection, bar, PositionRecord::kOpeningGroup);
    if (target->closingGroup.drawLines) toggleGroup(doc_.selection, bar, PositionRecord::kClosingGroup);
  }
}

void ScoreEngine::selectAnchorEvent() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2) return;
  doc_.selection.clearEntries(false);
  toggleEvent(doc_.selection, path[0], path[1], path[2]);
}

void ScoreEngine::selectNextBar() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  // One level is enough here, because the row is only passed along and may be unset.
  if (doc_.selection.getAnchorPath(path) < 1) return;
  moveToNextBar(path[0], path[1]);
}

// Takes no hold itself; both callers here already have one. With 8 bars, bar 6 moves the selection
// to bar 7, while bar 7 fails the test (8 < 8) and goes to insertBar instead.
void ScoreEngine::moveToNextBar(int bar, int row) {
  if (bar + 1 < doc_.root.getPartCount()) {
    doc_.selection.clearEntries(true);
    selectPosition(bar + 1, row, kUnset, kUnset, kUnset);
  } else {
    insertBar(1);
  }
}

void ScoreEngine::selectNextRow() {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2) return;
  // On the last row nothing is cleared or selected; a property is posted instead.
  if (path[1] + 1 < doc_.rows.itemCount()) {
    doc_.selection.clearEntries(true);
    selectPosition(path[0], path[1] + 1, kUnset, kUnset, kUnset);
  } else {
    postProperty(texts::kNextRowPropertyText);
  }
}

// Negative path levels start from 0. With 4 events in each cell, event 2 and a count of 3 give
// event 3, then event 0 of the next bar, then event 1. A count of 0 still clears the selection and
// selects the starting position again.
void ScoreEngine::advanceSelection(int count) {
  const ModelLock::Hold hold = modelLock_.hold();
  SelectionPath path = unsetSelectionPath();
  doc_.selection.getAnchorPath(path);
  int bar = path[0] < 0 ? 0 : path[0];
  const int row = path[1] < 0 ? 0 : path[1];
  int event = path[2] < 0 ? 0 : path[2];
  for (int i = 0; i < count; ++i) {
    ++event;
    const ElementOps* target = doc_.root.getPart(bar);
    // An empty cell uses up one step and passes on to the next bar. Where the bar is missing or
    // has no such row, the event number just keeps rising in the same bar.
    if (target != nullptr && row < target->cellCount() && event >= eventCountAt(doc_.root, bar, row)) {
      event = 0;
      ++bar;
    }
  }
  doc_.selection.clearEntries(true);
  selectPosition(bar, row, event, path[3], path[4]);
}

bool ScoreEngine::isFullAtEvent(int bar, int row, int event) const {
  const ElementOps* target = doc_.root.getPart(bar);
  const ElementRecord* cell = target != nullptr ? target->getRecord(row) : nullptr;
  // Only the last event or one beyond it can pass: of 4 events, event 2 stops here and event 3
  // goes on. The null test on the cell also covers a missing bar, which makes the later reads
  // through target valid.
  if (cell == nullptr || event + 1 < cell->eventCount()) return false;
  if (target->measureLength <= 0 || cell->isEmpty) return false;
  // The bar layout keeps where the cell's content ends (tuplets included).
  return cell->contentEnd >= target->measureLength;
}

// The path is both input and output. It is left untouched when it has fewer than three levels,
// when its bar or row is negative, or when the cell is not full at that event.
void ScoreEngine::advanceIfBarFull(std::span<int> path) {
  const ModelLock::Hold hold = modelLock_.hold();
  if (path.size() < 3) return;
  const int bar = path[0];
  const int row = path[1];
  const int event = path[2];
  if (bar < 0 || row < 0) return;
  if (!isFullAtEvent(bar, row, event)) return;
  moveToNextBar(bar, row);
  // The caller's path follows the move, whether the next bar existed or insertBar was called. The
  // row is kept and the event is unset.
  path[0] = bar + 1;
  path[2] = kUnset;
}

}  // namespace vexnor
