#include "formats/midi/row_read_ahead.h"

#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr std::size_t kLineBytes = 64;

void ask(const void* at) { __builtin_prefetch(at); }

// Every memory line from first up to end.
void askRange(const void* first, const void* end) {
  const char* from = static_cast<const char*>(first);
  const char* to = static_cast<const char*>(end);
  for (const char* at = from; at < to; at += kLineBytes) ask(at);
  ask(to - 1);
}

// What the export reads of an event: its parts and timing up to its main part.
void askEvent(const LayoutNode& event) { askRange(&event.parts, &event.mainPart + 1); }

// What it reads of each part: the kind and the name text.
void askParts(const LayoutNode& event) {
  for (const auto& part : event.parts) askRange(&part->kind, &part->nameText + 1);
}

}  // namespace

const ElementRecord* RowReadAhead::cellAt(int b) const {
  const ElementOps* bar = bars_.getPart(b);
  return bar != nullptr ? bar->getRecord(row_) : nullptr;
}

void RowReadAhead::beforeBar(int b) const {
  if (const ElementOps* bar = bars_.getPart(b + 3)) {
    ask(&bar->cells);
    ask(&bar->label.keyName);
    ask(&bar->label.position);
    ask(&bar->measureLength);
    ask(&bar->restCount);
  }
  if (const ElementRecord* cell = cellAt(b + 2)) {
    ask(&cell->events);
    ask(&cell->extraText);
    ask(&cell->headerText);
    ask(&cell->numberText);
  }
  if (const ElementRecord* cell = cellAt(b + 1)) {
    for (const auto& event : cell->events) askEvent(*event);
  }
  if (const ElementRecord* cell = cellAt(b); cell != nullptr && !cell->events.empty())
    askParts(*cell->events.front());
}

void RowReadAhead::beforeEvent(const ElementRecord& cell, std::size_t i) {
  if (i + 1 < cell.events.size()) askParts(*cell.events[i + 1]);
}

}  // namespace vexnor
