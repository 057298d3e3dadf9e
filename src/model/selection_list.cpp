/*
 * Keeps the selected positions and the anchor, and answers questions about them. A click goes
 * through toggle, which asks indexOf whether the position is already selected and then erases or
 * appends an entry. The flags toggle maintains are reset only by clearEntries, so clearing has to
 * go through it and not through the entries alone. Paths and descriptions read the anchor or one
 * entry, while hitPart works on whatever position it is given and resolves it through the element
 * reader.
 */
#include "model/selection_list.h"

#include <algorithm>
#include <array>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/element_reader.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr int kUnset = PositionRecord::kUnset;

// A header part of the clef or key item, which the panels treat as a group.
bool isHeaderGroupItem(const PositionRecord& p) {
  return p.eventIndex == PositionRecord::kHeaderNode && (p.partIndex == 3 || p.partIndex == 4);
}

// Descriptions open with a separator and each word adds one after itself, so a word always stands
// between two separators and can be matched whole.
void appendWord(Text& out, const char16_t* word) {
  out += word;
  out += texts::kPropertyItemSeparator;
}

// All five levels are written, even those past the first negative one; only the returned depth
// stops there. Levels 3, 1, -1, 0, -1 give depth 2, with the 0 still copied. The span must hold
// kPathDepth values.
int writePath(const PositionRecord& position, std::span<int> out) {
  int depth = 0;
  bool leading = true;
  for (int level = 0; level < SelectionList::kPathDepth; ++level) {
    const int value = position.level(level);
    out[static_cast<std::size_t>(level)] = value;
    if (leading && value >= 0) {
      ++depth;
    } else {
      leading = false;
    }
  }
  return depth;
}

}  // namespace

// The reader, shapes and blocks are held by reference or pointer, not owned, so they must outlive
// the list.
SelectionList::SelectionList(ElementReader& root, const SpanShapeList* shapes, const TextBlockList& blocks)
    : root_(root), shapes_(shapes), blocks_(blocks) {
  clear();
}

// The pointer goes into the vector, so adding or removing entries can invalidate it.
const PositionRecord* SelectionList::get(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &entries[static_cast<std::size_t>(index)];
}

void SelectionList::clear() { clearEntries(true); }

// With false, later additions leave entryCounter alone, because countEntries is false too. The
// mode text is emptied either way, so a caller that wants to keep a mode must set it again
// afterwards.
void SelectionList::clearEntries(bool resetAnchor) {
  singleEvent = true;
  stateFlag = false;
  entries.clear();
  firstBox.set(0.0f, 0.0f, 0.0f, 0.0f);
  countEntries = resetAnchor;
  secondBox.set(BoxValue::kUnsetEdge, BoxValue::kUnsetEdge, BoxValue::kUnsetEdge, BoxValue::kUnsetEdge);
  selectionKind = 0;
  modeText.clear();
  if (resetAnchor) {
    anchor.reset();
    entryCounter = 0;
  }
}

void SelectionList::toggle(int bar, int row, int event, int part, int subPart, int shape, int textBlock) {
  if (!selectionEnabled) {
    clear();
    return;
  }
  // With a criteria text set, the lookup is skipped: positions are only added, never toggled off.
  if (modeText.size() < kCriteriaMinLength) {
    const int index = indexOf(bar, row, event, shape, textBlock);
    if (index >= 0) {
      // A match by shape or text block alone in another cell stays selected.
      const PositionRecord& found = entries[static_cast<std::size_t>(index)];
      // indexOf treats -1 as a wildcard, so its match is checked again exactly. The part is not
      // compared: with bar 2, row 1, event 3 selected, a click on another part of that event
      // removes the entry.
      if (found.barIndex == bar && found.rowIndex == row && found.eventIndex == event) {
        entries.erase(entries.begin() + index);
      }
      return;
    }
  }
  PositionRecord added;
  const std::array<int, PositionRecord::kLevelCount> levels = {bar,     row,   event,    part,
                                                               subPart, shape, textBlock};
  added.fromArray(levels);
  if (!anchor) anchor = added;
  // Once false, singleEvent stays false until the next clear, even if the entry that caused it is
  // removed. Copying returns an empty text while it is false. The first entry and shapes do not
  // affect it.
  if (!entries.empty() && shape < 0) {
    if (part < 0 || bar != anchor->barIndex || row != anchor->rowIndex || event != anchor->eventIndex) {
      singleEvent = false;
    }
  }
  entries.push_back(added);
  stateFlag = false;
  if (countEntries) ++entryCounter;
}

// A mismatch code is overwritten by each later entry in the bar. With entries (2, 1, 3) and (2, 4,
// 0), a search for bar 2, row 1, event 5 first notes kEventDiffers, then ends with kRowDiffers.
int SelectionList::indexOf(int bar, int row, int event, int shape, int textBlock) const {
  int result = kNoBarMatch;
  for (int i = 0; i < size(); ++i) {
    const PositionRecord& e = entries[static_cast<std::size_t>(i)];
    if (bar < 0 || e.barIndex == bar) {
      if (row == kUnset) return i;
      if (e.rowIndex == row) {
        if (event == kUnset || e.eventIndex == event) return i;
        result = kEventDiffers;
      } else {
        result = kRowDiffers;
      }
    }
    if ((shape >= 0 && e.shapeIndex == shape) || (textBlock >= 0 && e.textBlockIndex == textBlock)) return i;
  }
  return result;
}

// Null equals nothing, not even another null.
bool SelectionList::samePosition(const PositionRecord* a, const PositionRecord* b) {
  if (a == nullptr || b == nullptr) return false;
  for (int level = 0; level < PositionRecord::kLevelCount; ++level) {
    if (a->level(level) != b->level(level)) return false;
  }
  return true;
}

void SelectionList::findFirstAndLast(std::span<int> out) const {
  int first = kUnset;
  int last = kUnset;
  for (const PositionRecord& e : entries) {
    // Shapes and text blocks have no bar: they neither open nor reset the range.
    if (e.barIndex < 0) continue;
    // The unset start value is below every bar index, so std::min alone would keep it; std::max
    // has no such problem.
    first = first < 0 ? e.barIndex : std::min(first, e.barIndex);
    last = std::max(last, e.barIndex);
  }
  out[0] = first;
  out[1] = last;
}

int SelectionList::getAnchorPath(std::span<int> out) const {
  if (!anchor) return 0;
  return writePath(*anchor, out);
}

int SelectionList::getEntryPath(int index, std::span<int> out) const {
  const PositionRecord* entry = get(index);
  if (entry == nullptr) return 0;
  return writePath(*entry, out);
}

// Levels count as set when they differ from kUnset, so other negative codes, such as the header
// node, count too. describeEntry tests for 0 or more and names its special codes one by one.
Text SelectionList::describeAnchor() const {
  Text out(texts::kPropertyItemSeparator);
  if (!anchor) return out;
  const PositionRecord& a = *anchor;
  if (a.shapeIndex != kUnset) appendWord(out, texts::kSelectedShape);
  if (a.barIndex != kUnset) appendWord(out, texts::kSelectedBar);
  if (PositionRecord::isGroupRow(a.rowIndex)) {
    appendWord(out, texts::kSelectedGroup);
    return out;
  }
  if (isHeaderGroupItem(a)) appendWord(out, texts::kSelectedGroup);
  if (a.rowIndex != kUnset) appendWord(out, texts::kSelectedRow);
  if (a.eventIndex != kUnset) appendWord(out, texts::kSelectedEvent);
  if (a.partIndex != kUnset) {
    appendWord(out, texts::kSelectedPart);
  } else if (a.textBlockIndex != kUnset) {
    appendWord(out, texts::kSelectedTextBlock);
  }
  return out;
}

Text SelectionList::describeEntry(int index) const {
  Text out(texts::kPropertyItemSeparator);
  const PositionRecord* entry = get(index);
  if (entry == nullptr) return out;
  const PositionRecord& e = *entry;
  if (e.shapeIndex >= 0) appendWord(out, texts::kSelectedShape);
  if (e.barIndex >= 0) appendWord(out, texts::kSelectedBar);
  if (PositionRecord::isGroupRow(e.rowIndex)) {
    appendWord(out, texts::kSelectedGroup);
    return out;
  }
  if (isHeaderGroupItem(e)) appendWord(out, texts::kSelectedGroup);
  // A whole-bar entry has no row to name, so the description ends here.
  if (e.rowIndex == PositionRecord::kWholeBar) {
    appendWord(out, texts::kSelectedWholeBar);
    return out;
  }
  if (e.rowIndex >= 0) appendWord(out, texts::kSelectedRow);
  if (e.eventIndex >= 0 || e.eventIndex == PositionRecord::kHeaderNode)
    appendWord(out, texts::kSelectedEvent);
  if (e.subPartCode >= 0) appendWord(out, texts::kSelectedSubPart);
  if (e.partIndex >= 0) {
    appendWord(out, texts::kSelectedPart);
  } else if (e.textBlockIndex >= 0) {
    appendWord(out, texts::kSelectedTextBlock);
  }
  return out;
}

int SelectionList::hitPart(const PositionRecord* position, float x, float y) const {
  if (position == nullptr) return kCentreHandle;
  if (position->subPartCode >= 0) {
    // The code divided by the slot span gives the slot; a slot beyond the last one falls back to
    // the centre.
    const int slot = numbers::divide(position->subPartCode, PositionRecord::kConnectorSlotSpan);
    return slot < PositionRecord::kConnectorSlotCount ? kFirstConnectorHandle + slot : kCentreHandle;
  }
  if (PositionRecord::isGroupRow(position->rowIndex))
    return position->eventIndex >= 0 ? kCentreHandle : kRightHandle;
  const ElementPainter* part = root_.resolveElement(position);
  if (part == nullptr) return -1;

  constexpr float kNoThreshold = -1.0f;
  // From inside the box the side handles count only near the sides, so that
  // a narrow part is still moved by its centre.
  const float effectiveSize = part->size * part->sizeRatio();
  // The threshold is compared with a squared distance, so an effective size of 4 gives 16, a reach
  // of less than 4 units from a side's middle. Outside the box there is no limit.
  const float threshold = part->bounds.hitTest(x, y) ? effectiveSize * 4.0f : kNoThreshold;
  const BoxValue& box = part->bounds;
  const float cx = box.x1 + (box.x2 - box.x1) / 2.0f;
  const float cy = box.y1 + (box.y2 - box.y1) / 2.0f;
  struct Candidate {
    float x;
    float y;
    int code;
  };
  const Candidate candidates[] = {{cx, cy, kCentreHandle},
                                  {cx, box.y1, kTopHandle},
                                  {cx, box.y2, kBottomHandle},
                                  {box.x1, cy, kLeftHandle},
                                  {box.x2, cy, kRightHandle}};
  int best = kCentreHandle;
  float bestDistance = 0.0f;
  bool first = true;
  for (const Candidate& c : candidates) {
    const double dx = static_cast<double>(c.x) - static_cast<double>(x);
    const double dy = static_cast<double>(c.y) - static_cast<double>(y);
    const auto distance = static_cast<float>(dx * dx + dy * dy);
    const bool side = c.code == kLeftHandle || c.code == kRightHandle;
    // In a box from (0, 0) to (20, 10) with threshold 16, the point (18, 5) is at squared distance
    // 4 from the right middle and gets that handle. At (16, 5) the distance is 16, so the side is
    // skipped and the centre wins with 36.
    if (side && threshold != kNoThreshold && !(distance < threshold)) continue;
    // The strict comparison lets the earlier candidate win a tie, so a box shrunk to a point gives
    // the centre.
    if (first || distance < bestDistance) {
      best = c.code;
      bestDistance = distance;
      first = false;
    }
  }
  return best;
}

}  // namespace vexnor
