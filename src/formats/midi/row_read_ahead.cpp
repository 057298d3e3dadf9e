#include "formats/midi/row_read_ahead.h"

#include <vector>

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

template <typename T>
void askItems(const std::vector<T>& items) {
  if (!items.empty()) askRange(items.data(), items.data() + items.size());
}

// What the export reads of an event: its parts and timing up to its main part.
void askEvent(const LayoutNode& event) { askRange(&event.parts, &event.mainPart + 1); }

// What it reads of each part first: the kind and the name text.
void askParts(const LayoutNode& event) {
  for (const auto& part : event.parts) askRange(&part->kind, &part->nameText + 1);
}

// Then, of the heads that sound, the accidental.
void askSoundingHeads(const LayoutNode& event) {
  for (const auto& part : event.parts) {
    if (LayoutNode::isSoundingStaffHead(*part)) ask(&part->accidental);
  }
}

}  // namespace

const ElementRecord* RowReadAhead::cellAt(int b) const {
  const ElementOps* bar = bars_.getPart(b);
  return bar != nullptr ? bar->getRecord(row_) : nullptr;
}

const LayoutNode* RowReadAhead::eventAhead(int b, const ElementRecord& cell, std::size_t i,
                                           std::size_t ahead) const {
  const ElementRecord* at = &cell;
  std::size_t index = i + ahead;
  for (int next = b + 1; index >= at->events.size(); ++next) {
    if (next > b + kEventBars) return nullptr;
    index -= at->events.size();
    at = cellAt(next);
    if (at == nullptr) return nullptr;
  }
  return at->events[index].get();
}

void RowReadAhead::beforeBar(int b) const {
  // Each step reads only what an earlier bar's steps asked for, one bar before.
  if (const ElementOps* bar = bars_.getPart(b + kEventBars + 5)) ask(&bar->cells);
  if (const ElementOps* bar = bars_.getPart(b + kEventBars + 4)) {
    if (row_ >= 0 && static_cast<std::size_t>(row_) < bar->cells.size())
      ask(&bar->cells[static_cast<std::size_t>(row_)]);
    ask(&bar->label.keyName);
    ask(&bar->label.position);
    ask(&bar->measureLength);
    ask(&bar->restCount);
  }
  if (const ElementRecord* cell = cellAt(b + kEventBars + 3)) {
    ask(&cell->events);
    ask(&cell->extraText);
    ask(&cell->headerText);
    ask(&cell->numberText);
  }
  if (const ElementRecord* cell = cellAt(b + kEventBars + 2)) askItems(cell->events);
  if (const ElementRecord* cell = cellAt(b + kEventBars + 1)) {
    for (const auto& event : cell->events) askEvent(*event);
  }
  if (const ElementRecord* cell = cellAt(b + kEventBars)) {
    for (const auto& event : cell->events) askItems(event->parts);
  }
}

void RowReadAhead::beforeEvent(int b, const ElementRecord& cell, std::size_t i) const {
  if (const LayoutNode* event = eventAhead(b, cell, i, 2)) askParts(*event);
  if (const LayoutNode* event = eventAhead(b, cell, i, 1)) askSoundingHeads(*event);
}

}  // namespace vexnor
