// Element deletion at the caret. Events and parts are only marked while the
// selection is walked, so that the indexes of later entries stay valid; one
// sweep at the end takes them out. Everything else changes at once.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "layout/connector_painter.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/glyph_painter.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;
// Where the caret stands relative to the selected position. This decides which neighbour a
// deletion takes and, in some rows, whether an element is reset or removed.
constexpr int kOnElement = 0;
constexpr int kBeforeEvent = 1;
constexpr int kAfterEvent = 2;
constexpr int kBeforePart = 3;

// Wraps a value as a single text property, the form in which the reset and deletion values are
// handed to parts and shapes.
Text keyedText(TextView value) {
  Text out;
  PropertyItem::append(out, texts::kKeyText, value);
  return out;
}

// What the walk has marked and which bars and rows it must record.
struct DeletionMarks {
  // Marks are addresses that the sweep only compares, so indexes shifted by earlier removals do
  // not matter to them.
  std::set<const LayoutNode*> events;
  std::set<const ElementPainter*> parts;
  // Stays -1 while nothing is marked, and the sweep then does not run at all.
  int lowestBar = -1;
  int highestBar = -1;

  // Widens the range of bars to sweep: bars 5 and then 2 give 2 to 5. Bars in between are visited
  // too but hold no marks.
  void noteBar(int bar) {
    lowestBar = lowestBar < 0 ? bar : std::min(lowestBar, bar);
    highestBar = std::max(highestBar, bar);
  }
  void mark(const LayoutNode& event, int bar) {
    events.insert(&event);
    noteBar(bar);
  }
  void mark(const ElementPainter& part, int bar) {
    parts.insert(&part);
    noteBar(bar);
  }
};

}  // namespace

// Runs in a fixed order: save the old texts, walk the selection, sweep out the marks, lay out,
// record, then select the new caret position. Two positions are kept for each entry: q names what
// is deleted, and path is where the caret ends up.
void ScoreEngine::deleteSelectedElements(int mode, TextView key) {
  const ModelLock::Hold hold = modelLock.hold();
  const bool forward = key == texts::kDeleteForwardKey;

  // These texts become the undo record, so a bar or row must be listed before its first change.
  std::vector<int> barList;
  Text barIndices;
  Text barTexts;
  Text rowIndices;
  Text rowTexts;
  std::set<int> rowsListed;
  const auto listBar = [&](int bar) {
    const ElementOps* ops = root.getPart(bar);
    // A bar is listed once, and its first text counts. A later one would already contain part of
    // the deletion.
    if (ops == nullptr || std::find(barList.begin(), barList.end(), bar) != barList.end()) return;
    barList.push_back(bar);
    EditSlots::addIndex(barIndices, bar);
    EditSlots::addItem(barTexts, ops->toPropertyText());
  };
  // Glyph marks live in the rows that open and close them.
  const auto listRow = [&](int row) {
    const ItemRecord* item = rows.getItem(row);
    if (item == nullptr || !rowsListed.insert(row).second) return;
    EditSlots::addIndex(rowIndices, row);
    EditSlots::addItem(rowTexts, item->toAttributeText());
  };

  DeletionMarks marks;
  // Turned off when the change is handed to distributeRowText; this method then neither lays out
  // the listed bars nor records them.
  bool record = true;
  SelectionPath path = unsetSelectionPath();
  // The count is read again each round: a re-flow may change the selection.
  for (int entryIndex = 0; entryIndex < selection.size(); ++entryIndex) {
    path = unsetSelectionPath();
    selection.getEntryPath(entryIndex, path);
    const PositionRecord& entry = *selection.get(entryIndex);
    PositionRecord q;
    q.barIndex = path[0];
    q.rowIndex = path[1];
    q.eventIndex = path[2];
    q.partIndex = path[3];
    q.subPartCode = path[4];
    q.shapeIndex = entry.shapeIndex;
    q.textBlockIndex = entry.textBlockIndex;

    // With several entries selected the caret side has no meaning, and each entry is deleted
    // itself. A single caret before event 3 becomes a caret after event 2: q moves to 2 while path
    // stays at 3. Marking the event then lowers path to 2, which is where the old event 3 stands
    // after the sweep.
    int caret = mode;
    if (selection.size() > 1) {
      caret = kOnElement;
    } else if (caret == kBeforeEvent && q.subPartCode < 0) {
      --q.eventIndex;
      caret = kAfterEvent;
    } else if (caret == kBeforePart) {
      --q.partIndex;
    }
    // Deleting forward moves both q and path one on. For the caret before event 3, q returns to 3
    // and path becomes 4, so event 3 is deleted and the caret ends at index 3, on the event that
    // followed. This comes before the bar is listed, because the target can lie in the next bar.
    if (forward) {
      if (caret == kBeforePart) {
        const LayoutNode* node = root.resolveNode(q);
        if (node != nullptr && q.partIndex + 1 < node->partCount()) {
          ++q.partIndex;
          ++path[3];
        }
      }
      if (caret == kAfterEvent) {
        const ElementOps* ops = root.getPart(q.barIndex);
        const ElementRecord* cell = ops != nullptr ? ops->getRecord(q.rowIndex) : nullptr;
        if (cell != nullptr && q.eventIndex + 1 < cell->eventCount()) {
          ++q.eventIndex;
          ++path[2];
        } else if (q.barIndex + 1 < root.getPartCount()) {
          ++q.barIndex;
          ++path[0];
          q.eventIndex = 0;
          path[2] = 0;
        }
      }
    }

    // A shape can reach over two bars, and both are listed. An index that finds no shape lists
    // nothing and is passed over below.
    const ShapeTextPainter* shape = q.shapeIndex >= 0 ? spanShapes.getShape(q.shapeIndex) : nullptr;
    if (shape != nullptr) {
      if (shape->startPos.barIndex >= 0) listBar(shape->startPos.barIndex);
      if (shape->endPos.barIndex >= 0) listBar(shape->endPos.barIndex);
    } else if (q.shapeIndex < 0) {
      listBar(q.barIndex);
    }

    ElementOps* ops = root.getPart(q.barIndex);
    if (q.shapeIndex >= 0) {
      if (shape == nullptr) continue;
      // The ends are copied because the deletion text is applied to the shape before its end parts
      // are removed.
      const PositionRecord start = shape->startPos;
      const PositionRecord end = shape->endPos;
      // The start decides whether the shape hangs on bar groups or on events; the end is asked
      // only when the start has no bar. A shape with neither is passed over.
      bool groupShape = false;
      if (start.barIndex >= 0) {
        groupShape = start.rowIndex == PositionRecord::kOpeningGroup;
      } else if (end.barIndex >= 0) {
        groupShape = end.rowIndex == PositionRecord::kClosingGroup;
      } else {
        continue;
      }
      // For a group shape only the first elements of the two groups are set to kind 0; the shape
      // gets no deletion text and no event loses a part.
      if (groupShape) {
        const auto clearFirst = [](ElementGroup& group) {
          if (ElementPainter* first = group.part(0)) first->kind = 0;
        };
        if (ElementOps* startBar = root.getPart(start.barIndex)) clearFirst(startBar->openingGroup);
        if (ElementOps* endBar = root.getPart(end.barIndex)) clearFirst(endBar->closingGroup);
        continue;
      }
      spanShapes.readFromText(q.shapeIndex, keyedText(texts::kShapeDeletionValue), root);
      // The later part of one event first, so that the earlier index holds.
      std::vector<PositionRecord> ends = {start, end};
      // With ends at parts 1 and 3 of one event, part 3 goes first. Removing part 1 first would
      // move part 3 to index 2, and the second removal would miss it.
      if (start.barIndex == end.barIndex && start.rowIndex == end.rowIndex &&
          start.eventIndex == end.eventIndex && end.partIndex > start.partIndex) {
        std::swap(ends[0], ends[1]);
      }
      for (const PositionRecord& at : ends) {
        if (at.barIndex < 0 || at.rowIndex < 0 || at.eventIndex < 0 || at.partIndex < 0) continue;
        if (LayoutNode* node = root.resolveNode(at)) node->removePart(at.partIndex);
      }
      continue;
    }
    if (q.rowIndex == PositionRecord::kOpeningGroup && ops != nullptr) {
      if (q.eventIndex == PositionRecord::kGlyphBoxes) {
        // For a glyph box the part index is the index of the mark. Both of its rows must be listed
        // before clearMarkRows changes them.
        if (const GlyphBox* glyph = ops->openingGroup.glyphs.getMark(q.partIndex)) {
          listRow(glyph->startRow);
          listRow(glyph->endRow);
        }
        ops->openingGroup.glyphs.clearMarkRows(q.partIndex, rows);
      } else {
        ops->openingGroup.clearElement(q.eventIndex);
      }
      continue;
    }
    if (q.rowIndex == PositionRecord::kClosingGroup && ops != nullptr) {
      ops->closingGroup.clearElement(q.eventIndex);
      continue;
    }
    // The walk goes on after this, so the event and part indexes of the entry still decide what
    // else happens.
    if (q.rowIndex == PositionRecord::kWholeBar && ops != nullptr) ops->setKeyedNumber(0);

    if (q.subPartCode >= 0) {
      if (q.barIndex >= 0 && q.rowIndex >= 0 && q.eventIndex >= 0 && q.partIndex >= 0) {
        const LayoutNode* node = root.resolveNode(q);
        ElementPainter* part = node != nullptr ? node->getPart(q.partIndex) : nullptr;
        if (part != nullptr) {
          // A sub-part code is the list number times the span, plus the index in that list. With a
          // span of 1000, code 2003 is item 3 of list 2. Codes beyond the last list are counted
          // into the last list, and an index past its end removes nothing.
          const int list = std::min(q.subPartCode / PositionRecord::kConnectorSlotSpan,
                                    PositionRecord::kConnectorSlotCount - 1);
          const int index = q.subPartCode - list * PositionRecord::kConnectorSlotSpan;
          if (index < part->links(list).size()) part->editLinks(list).removeItem(index);
        }
      }
      --path[4];
      continue;
    }

    const ItemRecord* item = rows.getItem(q.rowIndex);
    ElementRecord* cell = ops != nullptr ? ops->getRecord(q.rowIndex) : nullptr;
    if (q.partIndex >= 0) {
      if (ops == nullptr || q.rowIndex < 0) continue;
      // A header keeps its element and only has its text replaced by the filler.
      if (q.eventIndex == PositionRecord::kHeaderNode) {
        if (ElementPainter* header = root.resolveElement(&q)) header->glyphText = texts::kFillerText;
        continue;
      }
      LayoutNode* node = cell != nullptr ? cell->getNode(q.eventIndex) : nullptr;
      ElementPainter* part = node != nullptr ? node->getPart(q.partIndex) : nullptr;
      if (item == nullptr || part == nullptr) continue;
      const bool negative = ItemRecord::isNegativeType(item->type);
      // An event does not outlive its main part, so deleting that part marks the whole event,
      // unless the part is reset or the row text is redistributed.
      if (part->kind == LayoutNode::kMainKind) {
        if (ItemRecord::isTypeOneOrThree(item->type) && selection.size() == 1) {
          // The event is marked when the row and its group head differ in event count; with equal
          // counts the row text is redistributed instead.
          const ElementRecord* headCell = ops->getRecord(rows.groupHeadIndex(q.rowIndex));
          if (headCell != nullptr && headCell->eventCount() != cell->eventCount()) {
            marks.mark(*node, q.barIndex);
          } else {
            distributeRowText(&q, 1, collectRowTextAt(1, 1, &q), 0);
            record = false;
          }
          // On the element itself the main part of such a row is only reset and the event stays.
          // This also holds for every multiple selection, which forces that caret mode.
          --path[2];
        } else if (negative && caret == kOnElement) {
          part->applyAttributes(kUnset, keyedText(texts::kPartResetValue));
        } else {
          marks.mark(*node, q.barIndex);
          --path[2];
        }
      } else if (negative && part->kind == LayoutNode::kHeadKind) {
        // A head showing a value is reset first; a reset one takes its event.
        if (!part->glyphText.empty() && part->glyphText != texts::kPlaceholderPartText) {
          part->applyAttributes(kUnset, keyedText(texts::kPartResetValue));
        } else {
          marks.mark(*node, q.barIndex);
          --path[2];
        }
      } else {
        // Any other part goes alone; its event stays, and the caret moves to the part before it.
        marks.mark(*part, q.barIndex);
        --path[3];
      }
      continue;
    }
    if (q.eventIndex >= 0) {
      LayoutNode* node = cell != nullptr ? cell->getNode(q.eventIndex) : nullptr;
      if (node == nullptr || item == nullptr) continue;
      if (ItemRecord::isTypeOneOrThree(item->type) && selection.size() == 1) {
        // With content past the measure length, say a content end of 120 in a bar of 96, the event
        // can simply go. Otherwise a caret beside the event redistributes the row text, and a
        // caret on it resets the text and keeps the event in place.
        if (ops->measureLength < cell->contentEnd) {
          marks.mark(*node, q.barIndex);
        } else if (caret != kOnElement) {
          distributeRowText(&q, 1, collectRowTextAt(1, 1, &q), 0);
          record = false;
        } else {
          ops->resetNodeText(q.rowIndex, q.eventIndex);
        }
      } else {
        marks.mark(*node, q.barIndex);
      }
      --path[2];
    }
  }

  // The sweep, from the last event and part back so that indexes hold.
  for (int b = marks.lowestBar; b >= 0 && b <= marks.highestBar; ++b) {
    ElementOps* ops = root.getPart(b);
    if (ops == nullptr) continue;
    for (int r = 0; r < ops->cellCount(); ++r) {
      bool removed = false;
      // Events and parts are both taken from the highest index down, so a removal never shifts one
      // still to be visited.
      for (int e = ops->getRecord(r)->eventCount() - 1; e >= 0; --e) {
        // A head row's removal may have taken events of this member row.
        LayoutNode* node = ops->getRecord(r)->getNode(e);
        if (node == nullptr) continue;
        if (marks.events.contains(node)) {
          ops->removeNodeInGroup(r, e, rows);
          removed = true;
          // The parts of a removed event must not be looked at any more.
          continue;
        }
        for (int p = node->partCount() - 1; p >= 0; --p) {
          if (marks.parts.contains(node->getPart(p))) node->removePart(p);
        }
      }
      // A cell left without events is empty again.
      if (removed) ops->getRecord(r)->updateEmptyFlag();
    }
  }

  if (record) {
    // The layout runs after the sweep, on the final content; the record below uses the texts saved
    // before the first change.
    for (int bar : barList) {
      if (ElementOps* ops = root.getPart(bar)) ops->layout(rows);
    }
    EditSlots slots;
    slots.barIndices = barIndices;
    slots.barTexts = barTexts;
    slots.rowIndices = rowIndices;
    slots.rowTexts = rowTexts;
    // The selection goes into the record, so it may be cleared only afterwards. Nothing is
    // recorded when no bar or row was listed.
    if (!barList.empty() || !rowsListed.empty()) history.record(EditKind::kBarsChanged, slots, selection);
  }
  selection.clear();
  // A negative event moves the caret to the last event of the bar before, in the same row.
  // Deleting event 0 of bar 4 gives event -1, and with five events in bar 3 the caret lands on
  // event 4 there. In front of bar 0 the range check keeps the missing bar from being read.
  if (path[2] < 0) {
    --path[0];
    if (path[0] >= 0 && path[0] < root.getPartCount() && path[1] >= 0) {
      const ElementRecord* cell = root.getPart(path[0])->getRecord(path[1]);
      path[2] = cell != nullptr ? cell->eventCount() - 1 : kUnset;
    }
  }
  // The path is that of the last entry walked, so after a multiple deletion the caret stands
  // there.
  selectPosition(path[0], path[1], path[2], path[3], path[4]);
  markChanged();
}

}  // namespace vexnor
