/*
 * Deletes what each selected entry points at, using the mode and the key to choose between the
 * entry itself and its neighbour at the caret. Shapes, links and group elements are dealt with at
 * once; events and parts are mostly just marked, and one sweep removes them after the last entry,
 * so these removals do not shift the indexes of entries still to come. Old texts of bars and rows
 * are gathered along the way for a single record. The path of the last entry, adjusted by its
 * deletion, becomes the new selection.
 */
#include "engine/edits/element_delete_edit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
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
constexpr int kOnElement = 0;
constexpr int kBeforeEvent = 1;
constexpr int kAfterEvent = 2;
constexpr int kBeforePart = 3;

Text keyedText(TextView value) {
  Text out;
  PropertyItem::append(out, texts::kKeyText, value);
  return out;
}

}  // namespace

// A negative lowestBar means that no bar has been noted yet. Noting bars 4, 2 and 7 leaves the
// range 2 to 7, which is all the sweep visits.
void ElementDeleteEdit::Marks::noteBar(int bar) {
  lowestBar = lowestBar < 0 ? bar : std::min(lowestBar, bar);
  highestBar = std::max(highestBar, bar);
}

void ElementDeleteEdit::run(int mode, TextView key) {
  mode_ = mode;
  forward_ = key == texts::kDeleteForwardKey;
  // The count is read again each round: a re-flow may change the selection.
  for (int entryIndex = 0; entryIndex < doc_.selection.size(); ++entryIndex) deleteEntry(entryIndex);
  sweep();
  // A re-flow of row text clears record_, and then neither the layout nor the record of the
  // gathered bars is done here.
  if (record_) record();
  selectCaret();
  engine_.markChanged();
}

void ElementDeleteEdit::deleteEntry(int entryIndex) {
  // The path holds bar, row, event, part and sub-part in that order. It starts afresh for every
  // entry, so the last one decides where the caret ends up.
  path_ = unsetSelectionPath();
  doc_.selection.getEntryPath(entryIndex, path_);
  const PositionRecord& entry = *doc_.selection.get(entryIndex);
  PositionRecord q;
  q.barIndex = path_[0];
  q.rowIndex = path_[1];
  q.eventIndex = path_[2];
  q.partIndex = path_[3];
  q.subPartCode = path_[4];
  q.shapeIndex = entry.shapeIndex;
  q.textBlockIndex = entry.textBlockIndex;
  const int caret = caretPosition(q);
  if (forward_) stepForward(q, caret);

  if (q.shapeIndex >= 0) {
    deleteShape(q.shapeIndex);
    return;
  }
  // Has to come before everything below that changes the bar, or the saved text would already show
  // the deletion.
  bars_.add(doc_.root, q.barIndex);
  ElementOps* ops = doc_.root.getPart(q.barIndex);
  if (ops != nullptr && deleteGroupElement(q, *ops)) return;
  if (q.rowIndex == PositionRecord::kWholeBar && ops != nullptr) ops->setKeyedNumber(0);
  if (q.subPartCode >= 0) {
    deleteLink(q);
    return;
  }
  const ItemRecord* item = doc_.rows.getItem(q.rowIndex);
  ElementRecord* cell = ops != nullptr ? ops->getRecord(q.rowIndex) : nullptr;
  // An entry that names a part also names its event, so the part is tested first.
  if (q.partIndex >= 0) {
    deletePart(q, ops, cell, item, caret);
  } else if (q.eventIndex >= 0) {
    deleteEvent(q, ops, cell, item, caret);
  }
}

int ElementDeleteEdit::caretPosition(PositionRecord& q) const {
  int caret = mode_;
  // With several entries selected the caret mode is ignored and each entry is deleted itself.
  if (doc_.selection.size() > 1) {
    caret = kOnElement;
  } else if (caret == kBeforeEvent && q.subPartCode < 0) {
    // Before event 3 is treated as after event 2, so a backward delete takes event 2. The path
    // keeps 3 and is lowered when the event is deleted.
    --q.eventIndex;
    caret = kAfterEvent;
  } else if (caret == kBeforePart) {
    --q.partIndex;
  }
  return caret;
}

void ElementDeleteEdit::stepForward(PositionRecord& q, int caret) {
  if (caret == kBeforePart) {
    const LayoutNode* node = doc_.root.resolveNode(q);
    if (node != nullptr && q.partIndex + 1 < node->partCount()) {
      // Makes up for the step back in caretPosition, so the target is the part that follows the
      // caret. The path moves along, and the deletion later takes it back by one.
      ++q.partIndex;
      ++path_[3];
    }
  }
  if (caret == kAfterEvent) {
    const ElementOps* ops = doc_.root.getPart(q.barIndex);
    const ElementRecord* cell = ops != nullptr ? ops->getRecord(q.rowIndex) : nullptr;
    if (cell != nullptr && q.eventIndex + 1 < cell->eventCount()) {
      ++q.eventIndex;
      ++path_[2];
    } else if (q.barIndex + 1 < doc_.root.getPartCount()) {
      // Past the last event of a cell the target is the first event of the same row in the next
      // bar: from bar 2, event 3 of four, it becomes bar 3, event 0.
      ++q.barIndex;
      ++path_[0];
      q.eventIndex = 0;
      path_[2] = 0;
    }
  }
}

void ElementDeleteEdit::deleteShape(int shapeIndex) {
  const ShapeTextPainter* shape = doc_.spanShapes.getShape(shapeIndex);
  if (shape == nullptr) return;
  // Both end bars are saved, since a part may be taken out of each.
  if (shape->startPos.barIndex >= 0) bars_.add(doc_.root, shape->startPos.barIndex);
  if (shape->endPos.barIndex >= 0) bars_.add(doc_.root, shape->endPos.barIndex);
  // The positions are copied because they are still needed after the shape has been told to delete
  // itself.
  const PositionRecord start = shape->startPos;
  const PositionRecord end = shape->endPos;
  bool groupShape = false;
  if (start.barIndex >= 0) {
    groupShape = start.rowIndex == PositionRecord::kOpeningGroup;
  } else if (end.barIndex >= 0) {
    groupShape = end.rowIndex == PositionRecord::kClosingGroup;
  } else {
    return;
  }
  if (groupShape) {
    // A shape on a group stays in the shape list; the first part of the group at each end has its
    // kind set to 0 instead.
    const auto clearFirst = [](ElementGroup& group) {
      if (ElementPainter* first = group.part(0)) first->kind = 0;
    };
    if (ElementOps* startBar = doc_.root.getPart(start.barIndex)) clearFirst(startBar->openingGroup);
    if (ElementOps* endBar = doc_.root.getPart(end.barIndex)) clearFirst(endBar->closingGroup);
    return;
  }
  doc_.spanShapes.readFromText(shapeIndex, keyedText(texts::kShapeDeletionValue), doc_.root);
  // The later part of one event first, so that the earlier index holds.
  std::vector<PositionRecord> ends = {start, end};
  if (start.barIndex == end.barIndex && start.rowIndex == end.rowIndex &&
      start.eventIndex == end.eventIndex && end.partIndex > start.partIndex) {
    std::swap(ends[0], ends[1]);
  }
  for (const PositionRecord& at : ends) {
    // An end that does not name a part inside an ordinary event has nothing to remove.
    if (at.barIndex < 0 || at.rowIndex < 0 || at.eventIndex < 0 || at.partIndex < 0) continue;
    if (LayoutNode* node = doc_.root.resolveNode(at)) node->removePart(at.partIndex);
  }
}

// Returns true for any entry in an opening or closing group, which ends the handling of that
// entry.
bool ElementDeleteEdit::deleteGroupElement(const PositionRecord& q, ElementOps& ops) {
  if (q.rowIndex == PositionRecord::kOpeningGroup) {
    if (q.eventIndex == PositionRecord::kGlyphBoxes) {
      if (const GlyphBox* glyph = ops.openingGroup.glyphs.getMark(q.partIndex)) {
        // The two rows of the glyph are saved first because clearing its marks works on the rows
        // as well as on the bar.
        listRow(glyph->startRow);
        listRow(glyph->endRow);
      }
      ops.openingGroup.glyphs.clearMarkRows(q.partIndex, doc_.rows);
    } else {
      ops.openingGroup.clearElement(q.eventIndex);
    }
    return true;
  }
  if (q.rowIndex == PositionRecord::kClosingGroup) {
    ops.closingGroup.clearElement(q.eventIndex);
    return true;
  }
  return false;
}

void ElementDeleteEdit::deleteLink(const PositionRecord& q) {
  if (q.barIndex >= 0 && q.rowIndex >= 0 && q.eventIndex >= 0 && q.partIndex >= 0) {
    const LayoutNode* node = doc_.root.resolveNode(q);
    ElementPainter* part = node != nullptr ? node->getPart(q.partIndex) : nullptr;
    if (part != nullptr) {
      // The code packs a list number and an item index: with a span of 100, code 205 would be item
      // 5 of list 2. Codes beyond the last list count as higher indexes in that list.
      const int list = std::min(q.subPartCode / PositionRecord::kConnectorSlotSpan,
                                PositionRecord::kConnectorSlotCount - 1);
      const int index = q.subPartCode - list * PositionRecord::kConnectorSlotSpan;
      if (index < part->links(list).size()) part->editLinks(list).removeItem(index);
    }
  }
  --path_[4];
}

void ElementDeleteEdit::deletePart(PositionRecord& q, ElementOps* ops, ElementRecord* cell,
                                   const ItemRecord* item, int caret) {
  if (ops == nullptr || q.rowIndex < 0) return;
  if (q.eventIndex == PositionRecord::kHeaderNode) {
    if (ElementPainter* header = doc_.root.resolveElement(&q)) header->setGlyphText(texts::kFillerText);
    return;
  }
  LayoutNode* node = cell != nullptr ? cell->getNode(q.eventIndex) : nullptr;
  ElementPainter* part = node != nullptr ? node->getPart(q.partIndex) : nullptr;
  if (item == nullptr || part == nullptr) return;
  // The main part stands for its whole event, so deleting it is handled at event level, while
  // other ordinary parts are marked alone.
  if (part->kind == LayoutNode::kMainKind) {
    deleteMainPart(q, *ops, *cell, *node, *part, *item, caret);
  } else if (ItemRecord::isNegativeType(item->type) && part->kind == LayoutNode::kHeadKind) {
    // A head showing a value is reset first; a reset one takes its event.
    if (!part->glyphText().empty() && part->glyphText() != texts::kPlaceholderPartText) {
      part->applyAttributes(kUnset, keyedText(texts::kPartResetValue));
    } else {
      markEvent(*node, q.barIndex);
      --path_[2];
    }
  } else {
    markPart(*part, q.barIndex);
    --path_[3];
  }
}

void ElementDeleteEdit::deleteMainPart(PositionRecord& q, ElementOps& ops, const ElementRecord& cell,
                                       LayoutNode& node, ElementPainter& part, const ItemRecord& item,
                                       int caret) {
  if (ItemRecord::isTypeOneOrThree(item.type) && doc_.selection.size() == 1) {
    const ElementRecord* headCell = ops.getRecord(doc_.rows.groupHeadIndex(q.rowIndex));
    // If this cell and the cell of its group's head row differ in event count, the event is marked
    // for removal; if they agree, the row text is re-flowed. Four events against five is a
    // removal.
    if (headCell != nullptr && headCell->eventCount() != cell.eventCount()) {
      markEvent(node, q.barIndex);
    } else {
      reflowRowText(q);
    }
    // With the caret on the element only the value is reset; the event and the path stay as they
    // are.
    --path_[2];
  } else if (ItemRecord::isNegativeType(item.type) && caret == kOnElement) {
    part.applyAttributes(kUnset, keyedText(texts::kPartResetValue));
  } else {
    markEvent(node, q.barIndex);
    --path_[2];
  }
}

void ElementDeleteEdit::deleteEvent(PositionRecord& q, ElementOps* ops, ElementRecord* cell,
                                    const ItemRecord* item, int caret) {
  LayoutNode* node = cell != nullptr ? cell->getNode(q.eventIndex) : nullptr;
  if (node == nullptr || item == nullptr) return;
  if (ItemRecord::isTypeOneOrThree(item->type) && doc_.selection.size() == 1) {
    // Content that runs past the bar's length loses the event outright, for example an end of 5 in
    // a length of 4. Content that fits keeps the event here: a caret beside it re-flows the row
    // text, a caret on it resets the node's text. A cell was found, so ops cannot be null.
    if (ops->measureLength < cell->contentEnd) {
      markEvent(*node, q.barIndex);
    } else if (caret != kOnElement) {
      reflowRowText(q);
    } else {
      ops->resetNodeText(q.rowIndex, q.eventIndex);
    }
  } else {
    markEvent(*node, q.barIndex);
  }
  --path_[2];
}

void ElementDeleteEdit::reflowRowText(PositionRecord& q) {
  engine_.distributeRowText(&q, 1, engine_.collectRowTextAt(1, 1, &q), 0);
  // Turns off the layout and record for the whole edit. Both callers come here only with a single
  // selected entry.
  record_ = false;
}

void ElementDeleteEdit::markEvent(const LayoutNode& event, int bar) {
  // Marks are addresses, not indexes, so they still match after neighbours have been removed.
  marks_.events.insert(&event);
  marks_.noteBar(bar);
}

void ElementDeleteEdit::markPart(const ElementPainter& part, int bar) {
  marks_.parts.insert(&part);
  marks_.noteBar(bar);
}

void ElementDeleteEdit::listRow(int row) {
  const ItemRecord* item = doc_.rows.getItem(row);
  // A failed insert means the row is listed already; its first text, from before any change, is
  // the one to keep.
  if (item == nullptr || !rowsListed_.insert(row).second) return;
  EditSlots::addIndex(rowIndices_, row);
  EditSlots::addItem(rowTexts_, item->toAttributeText());
}

void ElementDeleteEdit::sweep() {
  for (int b = marks_.lowestBar; b >= 0 && b <= marks_.highestBar; ++b) {
    ElementOps* ops = doc_.root.getPart(b);
    if (ops == nullptr) continue;
    for (int r = 0; r < ops->cellCount(); ++r) {
      bool removed = false;
      // Events and parts are walked from the last down so that a removal does not shift those
      // still to be visited: with events 1 and 3 marked, 3 goes first and 1 is still at 1.
      for (int e = ops->getRecord(r)->eventCount() - 1; e >= 0; --e) {
        // A head row's removal may have taken events of this member row.
        LayoutNode* node = ops->getRecord(r)->getNode(e);
        if (node == nullptr) continue;
        if (marks_.events.contains(node)) {
          ops->removeNodeInGroup(r, e, doc_.rows);
          removed = true;
          continue;
        }
        for (int p = node->partCount() - 1; p >= 0; --p) {
          if (marks_.parts.contains(node->getPart(p))) node->removePart(p);
        }
      }
      // A cell left without events is empty again.
      if (removed) ops->getRecord(r)->updateEmptyFlag();
    }
  }
}

void ElementDeleteEdit::record() {
  bars_.layout(doc_.root, doc_.rows);
  // These texts date from before the deletion, although the layout has just run. Undo of a
  // bars-changed record also reads the row slots, so one record covers both, and the selection is
  // still the old one here.
  EditSlots slots = bars_.slots();
  slots.rowIndices = rowIndices_;
  slots.rowTexts = rowTexts_;
  if (!bars_.empty() || !rowsListed_.empty())
    doc_.history.record(EditKind::kBarsChanged, slots, doc_.selection);
}

void ElementDeleteEdit::selectCaret() {
  doc_.selection.clear();
  // When the first event of a bar went, the caret moves to the last event of the same row in the
  // bar before: bar 3, event -1 becomes bar 2, event 3 if that cell has four events.
  if (path_[2] < 0) {
    --path_[0];
    if (path_[0] >= 0 && path_[0] < doc_.root.getPartCount() && path_[1] >= 0) {
      const ElementRecord* cell = doc_.root.getPart(path_[0])->getRecord(path_[1]);
      path_[2] = cell != nullptr ? cell->eventCount() - 1 : kUnset;
    }
  }
  engine_.selectPosition(path_[0], path_[1], path_[2], path_[3], path_[4]);
}

void ScoreEngine::deleteSelectedElements(int mode, TextView key) {
  const ModelLock::Hold hold = modelLock_.hold();
  // A new edit object for each call starts with no marks, rows or bars left from an earlier
  // deletion.
  ElementDeleteEdit(*this, doc_).run(mode, key);
}

}  // namespace vexnor
