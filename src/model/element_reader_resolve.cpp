// Resolving positions. A position outlives what it addressed: the selection
// and the edit history keep positions across deletes and undos, so every
// level is checked against its list and a position that no longer exists
// resolves to nothing.
#include "layout/connector_painter.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"

namespace vexnor {
namespace {

ElementGroup& groupOf(ElementOps& bar, int rowLevel) {
  return rowLevel == PositionRecord::kOpeningGroup ? bar.openingGroup : bar.closingGroup;
}

const ElementGroup& groupOf(const ElementOps& bar, int rowLevel) {
  return rowLevel == PositionRecord::kOpeningGroup ? bar.openingGroup : bar.closingGroup;
}

LayoutNode* eventOf(const ElementRecord& cell, int index) {
  if (index < 0 || index >= static_cast<int>(cell.events.size())) return nullptr;
  return cell.events[static_cast<std::size_t>(index)].get();
}

// The event's box reaches to the next event, the last event's to the end of
// the cell, so that the whole room an event takes selects it.
void stretchEventBox(const ElementRecord& cell, int index, BoxValue& box) {
  if (const LayoutNode* next = eventOf(cell, index + 1)) {
    if (box.x2 < next->box.x1) box.x2 = next->box.x1;
  } else {
    box.x2 = cell.box.x2;
  }
}

// A part's box, or with a sub-part code the box of that connector item when
// the item exists.
const BoxValue* partBox(const ElementPainter& part, int subPartCode) {
  const ConnectorSpec* item = subPartCode >= 0 ? part.getLinkItem(subPartCode) : nullptr;
  return item != nullptr ? &item->bounds : &part.bounds;
}

}  // namespace

ElementRecord* ElementReader::resolveRecord(const PositionRecord& position) const {
  const ElementOps* bar = getPart(position.barIndex);
  return bar == nullptr ? nullptr : bar->getRecord(position.rowIndex);
}

LayoutNode* ElementReader::resolveNode(const PositionRecord& position) const {
  ElementRecord* cell = resolveRecord(position);
  if (cell == nullptr) return nullptr;
  // A position on the header node is worked with: an implied node is made for it.
  if (position.eventIndex == PositionRecord::kHeaderNode) return &cell->ensureHeaderNode();
  return eventOf(*cell, position.eventIndex);
}

LayoutNode* ElementReader::resolveNodeByPath(std::span<const int> levels) const {
  PositionRecord position;
  if (!position.fromArray(levels)) return nullptr;
  return resolveNode(position);
}

ElementPainter* ElementReader::resolveElement(const PositionRecord* position) {
  if (position == nullptr) return nullptr;
  ElementOps* bar = getPart(position->barIndex);
  if (bar != nullptr && PositionRecord::isGroupRow(position->rowIndex) && position->eventIndex >= 0) {
    // A group part past the list is the new part an edit of the group adds.
    return groupOf(*bar, position->rowIndex).getOrAppendElement(position->eventIndex);
  }
  return findElement(*position);
}

ElementPainter* ElementReader::findElement(const PositionRecord& position) const {
  const ElementOps* bar = getPart(position.barIndex);
  if (bar == nullptr) return nullptr;
  const int event = position.eventIndex;
  const int part = position.partIndex;
  if (PositionRecord::isGroupRow(position.rowIndex)) {
    return groupOf(*bar, position.rowIndex).part(event);
  }
  ElementRecord* cell = bar->getRecord(position.rowIndex);
  if (cell == nullptr) return nullptr;
  if (event >= 0) {
    LayoutNode* node = eventOf(*cell, event);
    if (node == nullptr) return nullptr;
    if (part >= 0) return node->getPart(part);
    node->findMainPart();
    return node->mainPart;
  }
  if (part < 0) return nullptr;
  if (event == PositionRecord::kHeaderNode) {
    // The part is worked with: an implied node is made for a part it has.
    return part < cell->headerPartCount() ? cell->ensureHeaderNode().getPart(part) : nullptr;
  }
  if (event == PositionRecord::kUnset) return cell->firstNode ? cell->firstNode->getPart(part) : nullptr;
  return nullptr;
}

const BoxValue* ElementReader::resolveBox(const PositionRecord& position) {
  ElementOps* bar = getPart(position.barIndex);
  if (bar == nullptr) return nullptr;
  const int row = position.rowIndex;
  const int event = position.eventIndex;
  const int part = position.partIndex;
  if (row < 0) {
    if (!PositionRecord::isGroupRow(row)) return &bar->secondBox;
    ElementGroup& group = groupOf(*bar, row);
    if (event == PositionRecord::kGlyphBoxes) {
      const GlyphBox* mark = group.glyphs.getMark(part);
      return mark != nullptr ? &mark->box : &bar->secondBox;
    }
    if (event < 0) return &group.box;
    return &group.getOrAppendElement(event)->bounds;
  }
  ElementRecord* cell = bar->getRecord(row);
  if (cell == nullptr) return nullptr;
  if (event < 0) {
    if (event != PositionRecord::kHeaderNode || part < 0) return &cell->box;
    return cell->headerPartBox(part);
  }
  LayoutNode* node = eventOf(*cell, event);
  if (node == nullptr) return nullptr;
  stretchEventBox(*cell, event, node->box);
  if (part < 0) return &node->box;
  const ElementPainter* element = node->getPart(part);
  return element != nullptr ? partBox(*element, position.subPartCode) : nullptr;
}

bool ElementReader::hasExtent(const PositionRecord& position) const {
  if (position.barIndex < 0 || position.rowIndex < 0) return true;
  const ElementRecord* cell = resolveRecord(position);
  if (cell == nullptr) return false;
  return cell->box.x1 != cell->box.x2 || cell->box.y2 != cell->box.y1;
}

}  // namespace vexnor
