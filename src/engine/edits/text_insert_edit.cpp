// Paste of a copy text: part texts go to the selection's own paste, event
// texts bar by bar and row by row after the anchor's event. One paste is one
// undo, the bars it inserts included.
#include "engine/edits/text_insert_edit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "foundation/text_helpers.h"
#include "layout/layout_line.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// Pastes a copy text at the anchor, after first deleting the selected elements if the mode asks
// for it. The start path is settled before anything is written, since that deletion can move
// indexes. The selection's own paste is tried first; if it declines, the text is split into bars,
// then cells, then events, and each event is checked before it is read into its cell. The members
// event_, lastRow_ and lastEvent_ carry the position between these steps, and run selects the
// resulting path at the end.
constexpr int kUnset = PositionRecord::kUnset;

// Short items are leftovers of splitting or blank cells: three characters count as nothing, four
// are tried.
bool holdsNothing(TextView item) { return item.size() <= texts::kEmptyCopyItemLength; }

// The index of the object in the owning list; -1 when it is gone.
template <typename Owned, typename Object>
int indexIn(const std::vector<std::unique_ptr<Owned>>& list, const Object* object) {
  // A null object means nothing was selected at that level. The search compares addresses and
  // never reads the object, so it also works for one already deleted.
  if (object == nullptr) return kUnset;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == object) return static_cast<int>(i);
  }
  return kUnset;
}

// A pasted text comes from outside: only a plain event element goes in. A
// header-node element would replace the cell's header and drop its events.
bool readsAsEvent(TextView item, const ElementRecord& cell) {
  // Builds a trial event and drops it again. The cell lends its model and graphics but is not
  // changed, so a refused text leaves no trace.
  XmlNode probe(item, texts::kEventTag);
  if (probe.startTag().empty()) return false;
  const auto event = LayoutNode::fromElement(probe, texts::kHistoryTextVersion, cell.model, cell.graphics);
  return event != nullptr && event->eventKind != ElementRecord::kHeaderNodeKind;
}

}  // namespace

void TextInsertEdit::run(TextView mode, TextView text) {
  // Opened before startPath, so that the replacing deletion falls into the same undo step as the
  // paste.
  const EditGroupScope group(doc_.history);
  const SelectionPath start = startPath(mode);
  const int i = start[0];
  const int j = start[1];
  const int m = start[3];
  event_ = start[2];

  // The result when nothing is pasted by either way: the position after the start event, which is
  // 0 when no event is selected, as kUnset is -1.
  SelectionPath result = {i, j, event_ + 1, m, kUnset};
  std::array<int, SelectionList::kPathDepth> written = unsetSelectionPath();
  const std::vector<Text> barItems = TextHelpers::split(text, texts::kCopyBarSeparator);
  // Gets the whole text first. On success it has filled written with the path to select, and the
  // bar-wise paste is skipped.
  if (doc_.selection.insertTextAt(doc_.rows, &doc_.history, engine_.windowCursorSide(),
                                  doc_.selection.getAnchor(), text, written)) {
    result = {written[0], written[1], written[2], written[3], kUnset};
  } else if (i >= 0 && !text.empty() && !barItems.empty()) {
    result = pasteBars(barItems, i, j, m);
  }
  doc_.selection.clearEntries(true);
  engine_.selectPosition(result[0], result[1], result[2], result[3], kUnset);
  engine_.markChanged();
}

SelectionPath TextInsertEdit::startPath(TextView mode) {
  int i = kUnset;
  int j = kUnset;
  int k = kUnset;
  int m = kUnset;
  SelectionPath anchor = unsetSelectionPath();
  doc_.selection.getAnchorPath(anchor);
  if (anchor[0] >= 0 && anchor[1] >= 0) {
    // Remembered as objects: a replacing deletion moves their indexes.
    const ElementOps* bar = doc_.root.getPart(anchor[0]);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(anchor[1]) : nullptr;
    const LayoutNode* event = cell != nullptr && anchor[2] >= 0 ? cell->getNode(anchor[2]) : nullptr;
    const ElementPainter* part = event != nullptr && anchor[3] >= 0 ? event->getPart(anchor[3]) : nullptr;
    SelectionPath caret = anchor;
    // The caret is read again after the deletion, as a fallback for when the remembered event is
    // no longer there.
    if (mode == texts::kReplaceSelectionMode) {
      engine_.deleteSelectedElements(texts::kReplaceDeletionMode, texts::kDeleteBackwardKey);
      doc_.selection.getAnchorPath(caret);
    }
    doc_.selection.clearEntries(true);
    i = kUnset;
    // Finds the bar by identity, since its index may have changed. Cell, event and part are then
    // searched level by level, and a level that is not found leaves those below it unset.
    for (int b = 0; b < doc_.root.getPartCount(); ++b) {
      if (doc_.root.getPart(b) == bar) i = b;
    }
    const ElementOps* foundBar = doc_.root.getPart(i);
    j = foundBar != nullptr ? indexIn(foundBar->cells, cell) : kUnset;
    const ElementRecord* foundCell = j >= 0 ? foundBar->getRecord(j) : nullptr;
    k = foundCell != nullptr ? indexIn(foundCell->events, event) : kUnset;
    const LayoutNode* foundEvent = k >= 0 ? foundCell->getNode(k) : nullptr;
    m = foundEvent != nullptr ? indexIn(foundEvent->parts, part) : kUnset;
    // A replaced event is gone: the paste goes where the deletion left the
    // caret, which is where the event stood.
    if (event != nullptr && k < 0 && caret[0] >= 0 && caret[1] >= 0) {
      i = caret[0];
      j = caret[1];
      k = caret[2];
      m = kUnset;
    }
    engine_.selectPosition(i, j, k, m, kUnset);
  }
  // The path is read back because the selection may settle on another position than the one asked
  // for. The computed indexes serve when it has no bar and row.
  anchor = unsetSelectionPath();
  doc_.selection.getAnchorPath(anchor);
  if (anchor[0] >= 0 && anchor[1] >= 0) return {anchor[0], anchor[1], anchor[2], anchor[3], kUnset};
  return {i, j, k, m, kUnset};
}

SelectionPath TextInsertEdit::pasteBars(const std::vector<Text>& barItems, int bar, int row, int part) {
  int resultBar = bar;
  // Starting values for a text whose items all turn out empty: the result is then the position
  // after the start event.
  lastRow_ = row;
  lastEvent_ = event_;
  int used = 0;
  for (const Text& barItem : barItems) {
    // Empty items use up no bar: from bar 3, the items X, empty, Y go to bars 3 and 4.
    if (holdsNothing(barItem)) continue;
    const int t = bar + used;
    resultBar = t;
    const bool firstItem = used == 0;
    ++used;
    // An existing bar is saved before its cells change. Past the end a bar is inserted, and event_
    // is unset so that its events start at the front.
    if (t < doc_.root.getPartCount()) {
      EditSlots slots;
      EditSlots::addIndex(slots.barIndices, t);
      EditSlots::addItem(slots.barTexts, doc_.root.getPart(t)->toPropertyText());
      doc_.history.record(EditKind::kBarsChanged, std::move(slots), doc_.selection);
    } else {
      engine_.insertBar(-t);
      event_ = kUnset;
    }
    pasteCells(barItem, t, row, firstItem);
  }
  // An event is read in at one past lastEvent_, so this path points at the last event pasted.
  return {resultBar, lastRow_, lastEvent_ + 1, part, kUnset};
}

void TextInsertEdit::pasteCells(TextView barItem, int t, int j, bool firstItem) {
  const std::vector<int> shownRows = shownRowsFrom(t, j);
  int eventsRead = 0;
  const std::vector<Text> cellItems = TextHelpers::split(barItem, texts::kCopyCellSeparator);
  for (int n = 0; n < static_cast<int>(cellItems.size()); ++n) {
    // Hidden rows are skipped: pasting from row 0 with rows 0, 2 and 3 shown puts the third cell
    // in row 3. When the shown rows run out, the cell's place is counted straight on from the
    // start row.
    const int r = n < static_cast<int>(shownRows.size()) ? shownRows[static_cast<std::size_t>(n)] : j + n;
    lastRow_ = r;
    const Text& cellItem = cellItems[static_cast<std::size_t>(n)];
    // Cells beyond the last row are dropped; a paste adds bars but no rows.
    if (holdsNothing(cellItem) || r >= doc_.rows.itemCount()) continue;
    ElementRecord* target = doc_.root.getPart(t)->getRecord(r);
    if (target == nullptr) continue;
    // Later bars go in front of what a taken cell holds.
    if (!firstItem && !target->isEmpty && target->eventCount() > 0) {
      engine_.insertBar(-t);
      event_ = kUnset;
      // Index t now means the inserted bar, so the cell is fetched again; the old pointer would
      // still lead to the taken one.
      target = doc_.root.getPart(t)->getRecord(r);
      if (target == nullptr) continue;
    }
    const std::vector<Text> eventItems = TextHelpers::split(cellItem, texts::kCopyEventSeparator);
    for (int e = 0; e < static_cast<int>(eventItems.size()); ++e) {
      // Counted anew for each event, as each one read in makes the cell longer.
      const int s = target->isEmpty ? 0 : target->eventCount();
      // Consecutive events follow each other: with event_ 2 in a cell of five, the first goes in
      // at index 3 and the second at 4. With event_ -1 the first goes in at 0.
      const int p = std::min(event_ + e, s);
      lastEvent_ = p;
      const Text& eventItem = eventItems[static_cast<std::size_t>(e)];
      if (!readsAsEvent(eventItem, *target)) continue;
      XmlNode node(eventItem, texts::kEventTag);
      if (node.content().empty()) continue;
      ElementReader::readEventXml(*target, p + 1, node, texts::kHistoryTextVersion);
      ++eventsRead;
    }
    // Brought up to date once the cell's events are in, because later cells and bars test this
    // flag to see whether a cell is taken.
    target->updateEmptyFlag();
  }
  // One layout per bar item, after its last cell, and none when no event was read in.
  if (eventsRead > 0) doc_.root.getPart(t)->layout(doc_.rows);
}

std::vector<int> TextInsertEdit::shownRowsFrom(int bar, int row) const {
  std::vector<int> shownRows;
  if (const LayoutLine* line = doc_.renderer.findLineOfElement(bar);
      line != nullptr && row < line->slotCount()) {
    // An unset row starts from the top. If the bar has no line or the row lies beyond its slots,
    // the list stays empty and pasteCells counts rows straight on.
    for (int s = std::max(row, 0); s < line->slotCount(); ++s) {
      if (line->slot(s)->visible) shownRows.push_back(s);
    }
  }
  return shownRows;
}

}  // namespace vexnor
