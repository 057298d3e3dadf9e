/*
 * Works out where an event's stem begins and ends, draws it, and ranks the item's wish for a
 * direction. The heads are looked up through the owner on each call, so their bounds must be
 * current when the stem end is computed and again when the stem is drawn. The up flag steers the x
 * offset, the end and the start alike, so setStemUp has to come before them. drawStem uses the end
 * that computeStemEnd stored; drawStemTo takes one from its caller instead.
 */
#include "layout/stem_item.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {

namespace {

// Row kinds of the two tablature types, whose stems stand in the middle of the head.
constexpr int kTabKindA = -2;
constexpr int kTabKindB = -1;

ElementPainter* headOf(const LayoutNode* owner, int index) {
  return owner != nullptr ? owner->getPart(index) : nullptr;
}

}  // namespace

// Neither up nor stemEnd is reset, so an item filled a second time would carry over its old
// direction and end.
void StemItem::initInstance(LayoutNode* ownerEvent, int valueCodeValue, int groupBreakValue, float xValue,
                            float headWidthValue, float stemLengthValue, int directionWeightValue,
                            int directionModeValue, int upperHeadIndex, int lowerHeadIndex,
                            bool joinableValue) {
  owner = ownerEvent;
  valueCode = valueCodeValue;
  groupBreak = groupBreakValue;
  x = xValue;
  headWidth = headWidthValue;
  stemLength = stemLengthValue;
  directionWeight = directionWeightValue;
  directionMode = directionModeValue;
  upperHead = upperHeadIndex;
  lowerHead = lowerHeadIndex;
  joinable = joinableValue;
}

ElementPainter* StemItem::upperHeadPart() const { return headOf(owner, upperHead); }

ElementPainter* StemItem::lowerHeadPart() const { return headOf(owner, lowerHead); }

float StemItem::stemOffset(int rowKind) const {
  if (rowKind == ItemRecord::kStaffType) return up ? headWidth : 0.0f;
  if (rowKind == kTabKindA || rowKind == kTabKindB) return headWidth / 2.0f;
  return 0.0f;
}

void StemItem::computeStemEnd(const ItemRecord& row, float firstGroupValue, float secondGroupValue) {
  const ElementPainter* upper = upperHeadPart();
  const ElementPainter* lower = lowerHeadPart();
  // A fixed length is measured from the outer head on the stem's side: a top of 100 and a length
  // of 35 end an up-stem at 65. If either head is missing, the group's values are used despite the
  // fixed length.
  if (stemLength != 0.0f && upper != nullptr && lower != nullptr) {
    stemEnd = up ? upper->bounds.y1 - stemLength : lower->bounds.y2 + stemLength;
    return;
  }
  const bool zeroDuration = owner != nullptr && owner->zeroDuration != 0;
  const float eventShift = owner != nullptr ? owner->shiftValue : 0.0f;
  // A percentage of the event's shift: 50 percent of 8 is 4. It is subtracted for both directions,
  // so a positive shift moves either end up the page.
  const float shift = static_cast<float>(row.stemShiftPercent) / 100.0f * eventShift;
  const float top = owner != nullptr ? owner->box.y1 : 0.0f;
  const float bottom = owner != nullptr ? owner->box.y2 : 0.0f;
  float end = 0.0f;
  if (up) {
    // With top 100, first value 20, topGap 10, shift 4 and second value 4, the end goes from 120
    // to 106.5, 102.5 and finally 96.5.
    end = top + firstGroupValue;
    end = end - 1.35f * row.topGap;
    if (row.type == kTabKindA) end = end + 0.45f * row.topGap;
    if (zeroDuration) end = end + 0.1f * firstGroupValue;
    end = end - shift;
    end = end - 1.5f * secondGroupValue;
  } else {
    end = bottom;
    // The tenth of the first value shortens the stem here as it does for an up-stem, hence the
    // opposite sign. The second group value has no part in a down-stem.
    if (zeroDuration) end = end - 0.1f * firstGroupValue;
    end = end - shift;
  }
  stemEnd = end;
}

void StemItem::drawStem(GraphicsHub& hub, const ItemRecord& row, const CommonUtil& appState) const {
  drawStemTo(hub, row, appState, stemEnd);
}

void StemItem::drawStemTo(GraphicsHub& hub, const ItemRecord& row, const CommonUtil& appState,
                          float endY) const {
  const ElementPainter* upper = upperHeadPart();
  const ElementPainter* lower = lowerHeadPart();
  if (upper == nullptr || lower == nullptr) return;
  hub.setStrokeWidth(CommonUtil::mediumLineWidth(appState));

  const float m = lower->fontHeight;
  const int kind = row.type;
  const bool staff = kind == ItemRecord::kStaffType;
  float start = 0.0f;
  if (up) {
    // On staff rows the stem begins at the head farthest from its free end and so passes all heads
    // of the event; on other rows it begins at the nearest head.
    start = staff ? lower->bounds.y1 : upper->bounds.y1;
    // A stem longer than the head starts from the head's middle.
    if (!staff && 0.7f * m <= std::fabs(endY - start + m / 2.0f)) start = start - m / 2.0f;
  } else {
    start = staff ? upper->bounds.y2 : lower->bounds.y2;
    if (!staff && 0.7f * m <= std::fabs(endY - start - m / 2.0f)) start = start + m / 2.0f;
  }
  const float stemX = x + stemOffset(kind);
  if (up) {
    if (endY < start) {
      hub.drawLine(stemX, start, stemX, endY);
    } else {
      // When the end does not lie above the start, the line is drawn one font height lower: start
      // 100, end 104 and height 12 give a line from 116 to 112.
      hub.drawLine(stemX, endY + m, stemX, start + m);
    }
  } else {
    if (endY > start) {
      hub.drawLine(stemX, start, stemX, endY);
    } else {
      hub.drawLine(stemX, endY - m, stemX, start - m);
    }
  }
}

void StemItem::setStemUp(bool stemUp) {
  up = stemUp;
  // The owner's copy is what SpanDrawPass reads to pick a curve's side on negative rows, so the
  // two flags must not drift apart.
  if (owner != nullptr) owner->stemUp = stemUp;
}

int StemItem::voteDirection(std::span<int> best) const {
  if (best.empty()) return kNoVote;
  // The size of the smallest int does not fit an int; it ranks as the largest.
  const int size = directionWeight == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                      : std::abs(directionWeight);
  // Equal sizes do not replace the leader, so the first item asked wins a tie: after -5 has set
  // best[0] to 5 and answered 0, a weight of 5 gets no vote.
  if (size <= best[0]) return kNoVote;
  best[0] = size;
  return directionWeight > 0 ? 1 : 0;
}

}  // namespace vexnor
