#include "layout/span_positions.h"

#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"

namespace vexnor::span_positions {

ElementRecord* cellAt(const ElementReader& reader, const PositionRecord& position) {
  if (position.rowIndex < 0) return nullptr;
  return reader.resolveRecord(position);
}

LayoutNode* nodeAt(const ElementReader& reader, const PositionRecord& position) {
  ElementRecord* cell = cellAt(reader, position);
  if (cell == nullptr) return nullptr;
  if (position.eventIndex == kLineStartEvent) return cell->firstNode.get();
  // Placeholder events of an empty cell carry spans too (drawn in grey where hidden things
  // are shown), so the events are indexed directly.
  const int event = position.eventIndex;
  if (event < 0 || event >= static_cast<int>(cell->events.size())) return nullptr;
  return cell->events[static_cast<std::size_t>(event)].get();
}

ElementPainter* partAt(const ElementReader& reader, const PositionRecord& position) {
  if (position.partIndex < 0) return nullptr;
  const LayoutNode* node = nodeAt(reader, position);
  return node != nullptr ? node->getPart(position.partIndex) : nullptr;
}

float heightOf(const ElementPainter& part) { return part.bottomExtent; }

}  // namespace vexnor::span_positions
