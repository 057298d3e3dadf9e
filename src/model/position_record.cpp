/*
 * Converts an address between its seven int fields, a position text and an int array, and keeps
 * the best hit candidate with its box. Both conversions go through level and setLevel, so the two
 * switches must pair the same number with the same field. Changing levels by number, text or array
 * leaves box, distance and priority as they were, so the box matches the new address only after
 * resolveBox runs.
 */
#include "model/position_record.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/text_block.h"
#include "model/element_reader.h"
#include "model/model_texts.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

// The levels a position text holds, in its field order; level 4 is left out.
constexpr std::array<int, 6> kStoredLevels = {0, 1, 2, 3, 5, 6};

// Texts this short cannot hold six fields and are not read at all.
constexpr std::size_t kShortestPositionText = 4;

}  // namespace

int PositionRecord::level(int index) const {
  switch (index) {
    case 0:
      return barIndex;
    case 1:
      return rowIndex;
    case 2:
      return eventIndex;
    case 3:
      return partIndex;
    case 4:
      return subPartCode;
    case 5:
      return shapeIndex;
    case 6:
      return textBlockIndex;
    default:
      return kUnset;
  }
}

void PositionRecord::setLevel(int index, int value) {
  switch (index) {
    case 0:
      barIndex = value;
      break;
    case 1:
      rowIndex = value;
      break;
    case 2:
      eventIndex = value;
      break;
    case 3:
      partIndex = value;
      break;
    case 4:
      subPartCode = value;
      break;
    case 5:
      shapeIndex = value;
      break;
    case 6:
      textBlockIndex = value;
      break;
    default:
      break;
  }
}

// Priority and distance carry over from call to call, so a new search needs a fresh record. With
// priority 2 and distance 9 held, a candidate of priority 2 at distance 4 wins, one at 9 loses,
// and one of priority 3 wins even at 100.
void PositionRecord::offer(int candidatePriority, float candidateDistance, int bar, int row, int event,
                           int part, int subPart, int shape, int /*ignoredTextBlock*/,
                           const BoxValue& candidateBox) {
  const bool wins = candidatePriority > priority ||
                    (candidatePriority == priority && (distance < 0.0f || distance > candidateDistance));
  if (!wins) return;
  barIndex = bar;
  rowIndex = row;
  eventIndex = event;
  partIndex = part;
  subPartCode = subPart;
  shapeIndex = shape;
  textBlockIndex = kUnset;
  priority = candidatePriority;
  distance = candidateDistance;
  box.set(candidateBox.x1, candidateBox.y1, candidateBox.x2, candidateBox.y2);
}

// The level and the list given pick the source, not whether the lookup succeeds: a shape index
// that finds nothing does not fall through to the text block or the root.
void PositionRecord::resolveBox(ElementReader* root, const SpanShapeList* shapes,
                                const TextBlockList* blocks) {
  box.reset();
  const BoxValue* found = nullptr;
  if (shapes != nullptr && shapeIndex >= 0) {
    if (const ShapeTextPainter* shape = shapes->getShape(shapeIndex)) found = &shape->box;
  } else if (blocks != nullptr && textBlockIndex >= 0) {
    if (const TextBlock* block = blocks->at(textBlockIndex)) found = &block->box;
  } else if (root != nullptr) {
    found = root->resolveBox(*this);
  }
  if (found != nullptr) box.set(found->x1, found->y1, found->x2, found->y2);
}

// The connector code at level 4 is lost here, so a text round trip into a fresh record leaves it
// unset.
Text PositionRecord::toText() const {
  Text text;
  for (int index : kStoredLevels) {
    if (!text.empty()) text += texts::kPositionLevelSeparator;
    text += numbers::formatInt(level(index));
  }
  return text;
}

bool PositionRecord::parseText(TextView text) {
  if (text.size() < kShortestPositionText) return true;
  const std::vector<Text> fields = TextHelpers::split(text, texts::kPositionLevelSeparator);
  // True here also covers a text that was skipped, so the result does not tell a caller that the
  // levels changed.
  if (fields.size() < kStoredLevels.size()) return true;
  // Read every field before storing any, so a malformed text cannot leave a
  // half-changed address behind.
  std::array<int, kStoredLevels.size()> values{};
  for (std::size_t i = 0; i < kStoredLevels.size(); ++i) {
    const std::optional<int> value = numbers::parseInt(fields[i]);
    if (!value) return false;
    values[i] = *value;
  }
  for (std::size_t i = 0; i < kStoredLevels.size(); ++i) setLevel(kStoredLevels[i], values[i]);
  return true;
}

bool PositionRecord::fromArray(std::span<const int> levels) {
  if (levels.size() != kLevelCount) return false;
  for (int i = 0; i < kLevelCount; ++i) setLevel(i, levels[i]);
  return true;
}

// A span of three receives bar, row and event and gives false; entries past the seventh are left
// untouched.
bool PositionRecord::toArray(std::span<int> out) const {
  const std::size_t count = std::min<std::size_t>(out.size(), kLevelCount);
  for (std::size_t i = 0; i < count; ++i) out[i] = level(static_cast<int>(i));
  return out.size() >= kLevelCount;
}

// The cap puts all high codes in the last slot: 2005 gives slot 2, while 4500 gives slot 3.
int PositionRecord::connectorSlot(int subPartCode) {
  if (subPartCode < 0) return kUnset;
  return std::min(numbers::divide(subPartCode, kConnectorSlotSpan), kConnectorSlotCount - 1);
}

// Subtracting the capped slot's start, not taking a remainder, keeps items of the last slot
// distinct beyond 999: 4500 gives item 1500, and 2005 gives item 5.
int PositionRecord::connectorItemIndex(int subPartCode) {
  const int slot = connectorSlot(subPartCode);
  return slot == kUnset ? kUnset : subPartCode - slot * kConnectorSlotSpan;
}

}  // namespace vexnor
