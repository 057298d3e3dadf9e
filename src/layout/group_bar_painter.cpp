#include "layout/group_bar_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {

namespace {

// The highest character code a one-unit glyph text can hold.
constexpr std::int64_t kLastSingleUnitCode = 0xFFFF;

// Bar thickness and spacing of a group, and the line its bars follow: through
// the first item's stem end with the group's slope.
struct BarShape {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float slope = 0.0f;
  // Thickness, half of it, and the distance from one level to the next.
  float e = 0.0f;
  float h = 0.0f;
  float m = 0.0f;
  // The first item's direction, which the full bars and right stubs follow.
  bool up = false;
  int rowKind = 0;

  float lineAt(float x) const { return y0 + slope * (x - x0); }
};

// Fills the quadrilateral whose corners are given in path order; the hub's
// four-point path takes its third and fourth corners the other way round.
void fillBand(GraphicsHub& hub, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
              float y4) {
  hub.drawFourPointPath(x1, y1, x2, y2, x4, y4, x3, y3);
}

// Where two neighbours point different ways, the bar meets their stems half a
// thickness off its line.
float pairAdjustment(const StemItem& left, const StemItem& right, float h) {
  if (left.up && !right.up) return -h;
  if (!left.up && right.up) return h;
  return 0.0f;
}

// The item with the greatest stem end for a group pointing down, the least for
// one pointing up; the first such item on ties.
const StemItem& anchorOf(std::span<const StemItem> group, bool up) {
  const StemItem* anchor = &group.front();
  for (const StemItem& item : group) {
    if (up ? item.stemEnd < anchor->stemEnd : item.stemEnd > anchor->stemEnd) anchor = &item;
  }
  return *anchor;
}

// The levels that both r and its next item f have, from r's stem to f's.
void drawFullBars(GraphicsHub& hub, const BarShape& shape, StemItem& r, const StemItem& f) {
  const int levels = std::min({r.valueCode, f.valueCode, GroupBarPainter::kMostBarLevels});
  const float adjust = pairAdjustment(r, f, shape.h);
  float a = shape.lineAt(f.x) + adjust;
  float b = shape.lineAt(r.x) + adjust;
  r.stemEnd = b;
  const float xr = r.x + r.stemOffset(shape.rowKind);
  const float xf = f.x + f.stemOffset(shape.rowKind);
  for (int j = 0; j < levels; ++j) {
    if (shape.up) {
      fillBand(hub, xr, b, xf, a, xf, a + shape.e, xr, b + shape.e);
      a = a + shape.m;
      b = b + shape.m;
    } else {
      fillBand(hub, xr, b - shape.e, xf, a - shape.e, xf, a, xr, b);
      a = a - shape.m;
      b = b - shape.m;
    }
  }
}

// Stubs pointing left from r's stem for the levels its previous item lacks.
void drawLeftStubs(GraphicsHub& hub, const BarShape& shape, const StemItem& previous, const StemItem& r) {
  const float length = GroupBarPainter::kStubShare * r.headWidth;
  const float adjust = pairAdjustment(previous, r, shape.h);
  float c = shape.lineAt(r.x - length) + adjust;
  float d = shape.lineAt(r.x) + adjust;
  const float stemX = r.x + r.stemOffset(shape.rowKind);
  const float tipX = stemX - length;
  const int levels = std::min(r.valueCode, GroupBarPainter::kMostBarLevels);
  for (int j = 0; j < levels; ++j) {
    if (j >= previous.valueCode) {
      if (r.up) {
        fillBand(hub, tipX, c, stemX, d, stemX, d + shape.e, tipX, c + shape.e);
      } else {
        fillBand(hub, tipX, c - shape.e, stemX, d - shape.e, stemX, d, tipX, c);
      }
    }
    const float step = r.up ? shape.m : -shape.m;
    c = c + step;
    d = d + step;
  }
}

// Stubs pointing right from r's stem for the levels its next item lacks.
void drawRightStubs(GraphicsHub& hub, const BarShape& shape, const StemItem& r, const StemItem& next) {
  const float length = GroupBarPainter::kStubShare * r.headWidth;
  const float adjust = pairAdjustment(r, next, shape.h);
  float c = shape.lineAt(r.x) + adjust;
  float d = shape.lineAt(r.x + length) + adjust;
  const float stemX = r.x + r.stemOffset(shape.rowKind);
  const float tipX = stemX + length;
  const int levels = std::min(r.valueCode, GroupBarPainter::kMostBarLevels);
  for (int j = 0; j < levels; ++j) {
    if (j >= next.valueCode) {
      if (shape.up) {
        fillBand(hub, stemX, c, tipX, d, tipX, d + shape.e, stemX, c + shape.e);
      } else {
        fillBand(hub, stemX, c - shape.e, tipX, d - shape.e, tipX, d, stemX, c);
      }
    }
    const float step = shape.up ? shape.m : -shape.m;
    c = c + step;
    d = d + step;
  }
}

// A staff stem stands on the edge of its heads as they were drawn: the right edge pointing
// up, the left edge pointing down.
void standOnHeads(StemItem& item) {
  const ElementPainter* head = item.upperHeadPart();
  if (head == nullptr || !(head->bounds.x2 > head->bounds.x1)) return;
  item.x = head->bounds.x1;
  item.headWidth = head->bounds.x2 - head->bounds.x1;
}

}  // namespace

GroupBarPainter::GroupBarPainter(const CommonUtil& state) : appState(state) {}

void GroupBarPainter::reset(float firstEnd, float secondEnd, bool smallItems) {
  items.clear();
  endA = firstEnd;
  endB = secondEnd;
  small = smallItems;
}

StemItem* GroupBarPainter::lastItem() { return items.empty() ? nullptr : &items.back(); }

bool GroupBarPainter::closesGroup(std::size_t i) const {
  const StemItem& item = items[i];
  if (item.groupBreak > 0 || item.valueCode < 1) return true;
  return i + 1 == items.size() || items[i + 1].valueCode < 1;
}

float GroupBarPainter::slopeBetween(const StemItem& from, const StemItem& to) {
  const float dx = to.x - from.x;
  if (dx == 0.0f) return 0.0f;
  const float slope = (to.stemEnd - from.stemEnd) / dx;
  return std::isfinite(slope) ? slope : 0.0f;
}

void GroupBarPainter::linkItems(const ItemRecord& row) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!closesGroup(i)) continue;
    linkGroup(row, std::span<StemItem>(items).subspan(start, i - start + 1));
    start = i + 1;
  }
}

void GroupBarPainter::linkGroup(const ItemRecord& row, std::span<StemItem> group) {
  if (group.empty()) return;
  bool groupUp = row.directionSetting == 1;
  if (row.type == ItemRecord::kStaffType && row.directionSetting == 0) {
    // The item farthest from the row's middle decides.
    bool vote = group.front().up;
    int best[2] = {0, 0};
    for (const StemItem& item : group) {
      const int answer = item.voteDirection(best);
      if (answer != StemItem::kNoVote) vote = answer == 1;
    }
    groupUp = vote;
    const LayoutNode* firstEvent = group.front().owner;
    if (firstEvent != nullptr && firstEvent->zeroDuration != 0) groupUp = true;
  }
  for (StemItem& item : group) {
    switch (item.directionMode) {
      case StemItem::kAutomatic:
        item.setStemUp(groupUp);
        break;
      case StemItem::kForcedDown:
        item.setStemUp(false);
        break;
      case StemItem::kForcedUp:
        item.setStemUp(true);
        break;
      default:
        break;
    }
  }
}

void GroupBarPainter::drawGroups(GraphicsHub& hub, const ItemRecord& row) {
  hub.setPaintMode(0);
  const int percent = CommonUtil::scalePercentOrDefault(appState);
  const float barFontSize = static_cast<float>(percent) / 100.0f * row.fontSize;
  hub.setStrokeWidth(CommonUtil::thinLineWidth(appState));
  if (row.barShiftPercent == ItemRecord::kNoGroupBars) return;
  if (row.type == ItemRecord::kStaffType) {
    for (StemItem& item : items) standOnHeads(item);
  }

  std::size_t groupStart = 0;
  bool runOpen = false;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (closesGroup(i)) {
      drawGroup(hub, std::span<StemItem>(items).subspan(groupStart, i - groupStart + 1), barFontSize, row);
      groupStart = i + 1;
    }
    const LayoutNode* event = items[i].owner;
    if (event == nullptr) continue;
    if (!runOpen && event->tupletCode > 0) {
      runOpen = true;
      runStart = i;
    }
    if (runOpen && event->groupEndMark() == LayoutNode::kClosesTupletRun) {
      drawRunNumber(hub, items[runStart], items[i]);
      runOpen = false;
    }
  }
  items.clear();
}

void GroupBarPainter::drawGroup(GraphicsHub& hub, std::span<StemItem> group, float barFontSize,
                                const ItemRecord& row) {
  if (group.empty()) return;
  StemItem& first = group.front();
  const StemItem& last = group.back();
  if (!first.joinable || !last.joinable) return;
  float shift = static_cast<float>(row.barShiftPercent) / 100.0f * row.lineHeight;
  if (first.up) shift = -shift;
  if (group.size() == 1) {
    drawSingle(hub, first, barFontSize, shift, row);
    return;
  }

  for (StemItem& item : group) item.computeStemEnd(row, endA, endB);
  float slope = slopeBetween(first, last);
  if (row.type == ItemRecord::kStaffType) {
    const LayoutNode* firstEvent = first.owner;
    if (firstEvent != nullptr && firstEvent->auxMarker() != LayoutNode::kUnsetAuxMarker) {
      slope = static_cast<float>(firstEvent->auxMarker()) / 1000.0f;
    } else {
      slope = std::clamp(slope, -kStaffSlopeLimit, kStaffSlopeLimit);
    }
    // Every stem end moves onto the line through the outermost one.
    const StemItem& anchor = anchorOf(group, first.up);
    const float anchorX = anchor.x;
    const float anchorY = anchor.stemEnd;
    for (StemItem& item : group) item.stemEnd = anchorY + slope * (item.x - anchorX) + shift;
  }

  BarShape shape;
  shape.x0 = first.x;
  shape.y0 = first.stemEnd;
  shape.slope = slope;
  float thickness = CommonUtil::thickLineWidth(appState);
  float gap = thickness;
  if (small) {
    thickness = thickness * kSmallFactor;
    gap = gap * kSmallFactor;
  }
  shape.e = thickness;
  shape.h = thickness / 2.0f;
  shape.m = thickness + gap;
  shape.up = first.up;
  shape.rowKind = row.type;

  for (std::size_t i = 0; i < group.size(); ++i) {
    StemItem& r = group[i];
    const StemItem* next = i + 1 < group.size() ? &group[i + 1] : nullptr;
    const StemItem* previous = i > 0 ? &group[i - 1] : nullptr;
    r.drawStemTo(hub, row, appState, shape.lineAt(r.x));
    if (next != nullptr) drawFullBars(hub, shape, r, *next);
    if (previous != nullptr && (next == nullptr || next->valueCode < previous->valueCode)) {
      drawLeftStubs(hub, shape, *previous, r);
    } else if (next != nullptr) {
      drawRightStubs(hub, shape, r, *next);
    }
  }
}

void GroupBarPainter::drawSingle(GraphicsHub& hub, StemItem& item, float barFontSize, float shift,
                                 const ItemRecord& row) {
  item.computeStemEnd(row, endA, endB);
  const bool staff = row.type == ItemRecord::kStaffType;
  if (staff) item.stemEnd = item.stemEnd + shift;
  float flagSize = barFontSize;
  // A staff flag is engraved at the size of its heads.
  const LayoutNode* owner = item.owner;
  if (staff && owner != nullptr && owner->mainPart != nullptr)
    flagSize = owner->mainPart->size * owner->scale;
  hub.pushFont(staff ? texts::kStaffFontSpec : texts::kSmallFontSpec, flagSize);
  item.drawStem(hub, row, appState);
  if (item.valueCode > 0) {
    // The fonts' glyph map draws these codes as the flags of n bars.
    const std::int64_t code = (item.up ? kFlagUpBase : kFlagDownBase) + std::int64_t{item.valueCode};
    if (code <= kLastSingleUnitCode) {
      hub.drawText(Text(1, static_cast<char16_t>(code)), item.x + item.stemOffset(row.type), item.stemEnd);
    }
  }
  hub.popFont();
}

}  // namespace vexnor
