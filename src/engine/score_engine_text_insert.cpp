// Paste of a copy text: part texts go to the selection's own paste, event
// texts bar by bar and row by row after the anchor's event. One paste is one
// undo, the bars it inserts included.
#include <algorithm>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "foundation/text_helpers.h"
#include "layout/layout_line.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

bool holdsNothing(TextView item) { return item.size() <= texts::kEmptyCopyItemLength; }

// The index of the object in the owning list; -1 when it is gone.
template <typename Owned, typename Object>
int indexIn(const std::vector<std::unique_ptr<Owned>>& list, const Object* object) {
  if (object == nullptr) return kUnset;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == object) return static_cast<int>(i);
  }
  return kUnset;
}

// A pasted text comes from outside: only a plain event element goes in. A
// header-node element would replace the cell's header and drop its events.
bool readsAsEvent(TextView item, const ElementRecord& cell) {
  XmlNode probe(item, texts::kEventTag);
  if (probe.startTag().empty()) return false;
  const auto event = LayoutNode::fromElement(probe, texts::kHistoryTextVersion, cell.model, cell.graphics);
  return event != nullptr && event->eventKind != ElementRecord::kHeaderNodeKind;
}

}  // namespace

void ScoreEngine::insertFromText(TextView mode, TextView text) {
  const ModelLock::Hold hold = modelLock.hold();
  const EditGroupScope group(history);
  int i = kUnset;
  int j = kUnset;
  int k = kUnset;
  int m = kUnset;
  SelectionPath anchor = unsetSelectionPath();
  selection.getAnchorPath(anchor);
  if (anchor[0] >= 0 && anchor[1] >= 0) {
    // Remembered as objects: a replacing deletion moves their indexes.
    const ElementOps* bar = root.getPart(anchor[0]);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(anchor[1]) : nullptr;
    const LayoutNode* event = cell != nullptr && anchor[2] >= 0 ? cell->getNode(anchor[2]) : nullptr;
    const ElementPainter* part = event != nullptr && anchor[3] >= 0 ? event->getPart(anchor[3]) : nullptr;
    SelectionPath caret = anchor;
    if (mode == texts::kReplaceSelectionMode) {
      deleteSelectedElements(texts::kReplaceDeletionMode, texts::kDeleteBackwardKey);
      selection.getAnchorPath(caret);
    }
    selection.clearEntries(true);
    i = kUnset;
    for (int b = 0; b < root.getPartCount(); ++b) {
      if (root.getPart(b) == bar) i = b;
    }
    const ElementOps* foundBar = root.getPart(i);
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
    selectPosition(i, j, k, m, kUnset);
  }
  anchor = unsetSelectionPath();
  selection.getAnchorPath(anchor);
  if (anchor[0] >= 0 && anchor[1] >= 0) {
    i = anchor[0];
    j = anchor[1];
    k = anchor[2];
    m = anchor[3];
  }

  SelectionPath result = {i, j, k + 1, m, kUnset};
  std::array<int, SelectionList::kPathDepth> written = unsetSelectionPath();
  const std::vector<Text> barItems = TextHelpers::split(text, texts::kCopyBarSeparator);
  if (selection.insertTextAt(rows, &history, windowCursorSide(), selection.getAnchor(), text, written)) {
    result = {written[0], written[1], written[2], written[3], kUnset};
  } else if (i >= 0 && !text.empty() && !barItems.empty()) {
    int resultBar = i;
    int resultRow = j;
    int resultEvent = k;
    int used = 0;
    for (const Text& barItem : barItems) {
      if (holdsNothing(barItem)) continue;
      const int t = i + used;
      resultBar = t;
      const bool firstItem = used == 0;
      ++used;
      if (t < root.getPartCount()) {
        EditSlots slots;
        EditSlots::addIndex(slots.barIndices, t);
        EditSlots::addItem(slots.barTexts, root.getPart(t)->toPropertyText());
        history.record(EditKind::kBarsChanged, std::move(slots), selection);
      } else {
        insertBar(-t);
        k = kUnset;
      }
      // The shown rows of the bar's line, from the anchor's row on.
      std::vector<int> shownRows;
      if (const LayoutLine* line = renderer.findLineOfElement(t); line != nullptr && j < line->slotCount()) {
        for (int s = std::max(j, 0); s < line->slotCount(); ++s) {
          if (line->slot(s)->visible) shownRows.push_back(s);
        }
      }
      int eventsRead = 0;
      const std::vector<Text> cellItems = TextHelpers::split(barItem, texts::kCopyCellSeparator);
      for (int n = 0; n < static_cast<int>(cellItems.size()); ++n) {
        const int r = n < static_cast<int>(shownRows.size()) ? shownRows[static_cast<std::size_t>(n)] : j + n;
        resultRow = r;
        const Text& cellItem = cellItems[static_cast<std::size_t>(n)];
        if (holdsNothing(cellItem) || r >= rows.itemCount()) continue;
        ElementRecord* target = root.getPart(t)->getRecord(r);
        if (target == nullptr) continue;
        // Later bars go in front of what a taken cell holds.
        if (!firstItem && !target->isEmpty && target->eventCount() > 0) {
          insertBar(-t);
          k = kUnset;
          target = root.getPart(t)->getRecord(r);
          if (target == nullptr) continue;
        }
        const std::vector<Text> eventItems = TextHelpers::split(cellItem, texts::kCopyEventSeparator);
        for (int e = 0; e < static_cast<int>(eventItems.size()); ++e) {
          const int s = target->isEmpty ? 0 : target->eventCount();
          const int p = std::min(k + e, s);
          resultEvent = p;
          const Text& eventItem = eventItems[static_cast<std::size_t>(e)];
          if (!readsAsEvent(eventItem, *target)) continue;
          XmlNode node(eventItem, texts::kEventTag);
          if (node.content().empty()) continue;
          ElementReader::readEventXml(*target, p + 1, node, texts::kHistoryTextVersion);
          ++eventsRead;
        }
        target->updateEmptyFlag();
      }
      if (eventsRead > 0) root.getPart(t)->layout(rows);
    }
    result = {resultBar, resultRow, resultEvent + 1, m, kUnset};
  }
  selection.clearEntries(true);
  selectPosition(result[0], result[1], result[2], result[3], kUnset);
  markChanged();
}

}  // namespace vexnor
