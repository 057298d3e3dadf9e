// Measuring a line of bars: the note parts' extents evened out, which rows the line shows,
// each row's measures and spans, the rows stacked into the line's height with their group
// spacing, sub-rows sharing their head's measures, and the per-bar sums.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/index_entry.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/selection_list.h"

namespace vexnor {
namespace {

// The cell's top and bottom margin values are in this share of the row's unit height.
constexpr float kMarginShare = 0.03f;
// Bar ranges opened by this symbol kind at a bar's start and closed by its negation.
constexpr int kRangeSymbolKind = 7;
// A cell whose content code is this counts as filled for the row-hiding mode 2.
constexpr int kPlainContentCode = 1;

// A spacing text of the line index: an optional leading marker, then digits with at most one
// '.'; anything else (and the empty text) is 0. The number is a percentage of the unit.
float spacingValue(TextView text, float unit) {
  // Only one marker is taken off; a second one falls through to the loop and makes the value 0, as
  // a minus sign does.
  if (!text.empty() && text.front() == texts::kSpacingTextMarker) text.remove_prefix(1);
  int points = 0;
  int digits = 0;
  for (const char16_t c : text) {
    if (c == u'.') {
      ++points;
    } else if (c >= u'0' && c <= u'9') {
      ++digits;
    } else {
      return 0.0f;
    }
  }
  // Turns away a lone "." and texts such as "1.2.3". A valid "150" with a unit of 8 gives 150 * 8
  // / 100, which is 12.
  if (digits == 0 || points > 1) return 0.0f;
  const float number = numbers::parseFloat(text).value_or(0.0f);
  const float product = number * unit;
  return product / 100.0f;
}

float spacingAt(const IndexEntry* entry, int index, float unit) {
  if (entry == nullptr) return 0.0f;
  const std::optional<Text> piece = entry->pieceAt(index);
  return piece ? spacingValue(*piece, unit) : 0.0f;
}

// Level of part j around the main part: 100 for the main part, counting up before it and
// down from the end of the list after it.
int partLevel(int j, int main, int count) {
  // With the main part at index 1 of 4, the levels are 101, 100, 98 and 99. The last part is thus
  // level 99 in each event, however many parts stand between it and the main one.
  return j <= main ? PageRenderer::kMainPartLevel + (main - j) : PageRenderer::kMainPartLevel - (count - j);
}

bool isNegativeRowType(const ItemRecord& item) { return ItemRecord::isNegativeType(item.type); }

// Calls f for the timed events of one row in bar order. Zero-duration events are left out, so they
// neither widen the shared extents nor receive them.
template <typename F>
void forEachTimedEvent(ElementReader& reader, int row, int first, int last, F f) {
  for (int b = first; b <= last; ++b) {
    ElementOps* bar = reader.getPart(b);
    if (bar == nullptr) continue;
    ElementRecord* cell = bar->getRecord(row);
    if (cell == nullptr) continue;
    for (const auto& node : cell->events) {
      if (node->zeroDuration == 0) f(*node);
    }
  }
}

}  // namespace

// ---- Part extents ----

void PageRenderer::resetPartLevels(int first, int last) {
  const int rowCount = rows != nullptr ? rows->itemCount() : 0;
  for (int r = 0; r < rowCount; ++r) {
    forEachTimedEvent(*reader, r, first, last, [](LayoutNode& node) {
      node.findMainPart();
      for (const auto& part : node.parts) {
        // Going back to the base values undoes an earlier alignment; without this the old shared
        // maxima would stay after the alignment mode is switched off.
        part->bottomExtent = part->baseBottom;
        part->topExtent = part->baseTop;
        part->dotDepth = part->baseDepth;
      }
    });
  }
}

// Gives parts of the same level in the range the same extents, in two passes: the first gathers
// each level's maxima, the second writes them. The maxima come from the base values and not from
// the extents, so measuring again cannot make them grow.
void PageRenderer::alignRowLevels(int row, int first, int last) {
  std::array<float, kPartLevelCount> bottoms{};
  std::array<float, kPartLevelCount> tops{};
  std::array<float, kPartLevelCount> depths{};
  // Calls f(part, level) for each note part whose level lies within the arrays.
  const auto forEachNotePart = [&](auto f) {
    forEachTimedEvent(*reader, row, first, last, [&](LayoutNode& node) {
      const int main = node.findMainPart();
      const int count = node.partCount();
      for (int j = 0; j < count; ++j) {
        ElementPainter& part = *node.parts[static_cast<std::size_t>(j)];
        const int level = partLevel(j, main, count);
        // The level test guards the array access. Parts that fail either test keep the extents
        // they have.
        if (part.isKindGroupB() && level >= 0 && level < kPartLevelCount)
          f(part, static_cast<std::size_t>(level));
      }
    });
  };
  forEachNotePart([&](const ElementPainter& part, std::size_t level) {
    bottoms[level] = std::max(bottoms[level], part.baseBottom);
    tops[level] = std::max(tops[level], part.baseTop);
    depths[level] = std::max(depths[level], part.baseDepth);
  });
  forEachNotePart([&](ElementPainter& part, std::size_t level) {
    part.bottomExtent = bottoms[level];
    part.topExtent = tops[level];
    part.dotDepth = depths[level];
  });
}

// With perBar each bar is evened out by itself; otherwise one wide part affects its level over the
// whole range of bars.
void PageRenderer::alignPartLevels(int first, int last, bool perBar) {
  const int rowCount = rows != nullptr ? rows->itemCount() : 0;
  for (int r = 0; r < rowCount; ++r) {
    if (!perBar) {
      alignRowLevels(r, first, last);
      continue;
    }
    for (int b = first; b <= last; ++b) alignRowLevels(r, b, b);
  }
}

// ---- Spacings ----

void PageRenderer::lineTopSpacing(int key, std::array<float, 3>& out) const {
  // The early returns leave out untouched, so the caller has to pass it in already filled.
  if (rows == nullptr || rows->itemCount() == 0) return;
  const ItemRecord& first = *rows->getItem(0);
  // A row with a group takes the line height of its group's head as the unit for the percentage.
  const ItemRecord* head = first.groupId <= 0 ? &first : rows->findItemById(first.groupId);
  if (head == nullptr) return;
  out[0] = 0.0f;
  out[1] = 0.0f;
  out[2] = spacingAt(lineEntry(key), 0, head->lineHeight);
}

// Returns the top gap of the row's group head and, as a side effect, notes the first row asked
// about for that group. An entry is written only while it is -1, so the calls have to come in row
// order.
float PageRenderer::groupHeadSpacing(int row, std::span<int> firstRowOfGroup) const {
  const ItemRecord* item = rows->getItem(row);
  if (item == nullptr) return 0.0f;
  const int head = rows->indexOfId(item->groupId > 0 ? item->groupId : item->id);
  if (head < 0) return 0.0f;
  if (head < static_cast<int>(firstRowOfGroup.size()) &&
      firstRowOfGroup[static_cast<std::size_t>(head)] == -1)
    firstRowOfGroup[static_cast<std::size_t>(head)] = row;
  return rows->getItem(head)->topGap;
}

// ---- Rows ----

void PageRenderer::decideRowVisibility(int first, int last, LayoutLine& line) const {
  // Mode 0 shows each row that passes the row filter, and mode 2 hides those whose cells all have
  // the plain content code. In the other modes a row is hidden when the layoutFlag is set in all
  // its cells, unless it holds the selection anchor.
  const int hidingMode = settings != nullptr ? settings->rowHidingMode() : 0;
  const PositionRecord* anchor = selection != nullptr ? selection->getAnchor() : nullptr;
  int lastShownHead = -1;
  bool anyHead = false;
  for (int i = 0; i < line.slotCount() && i < rows->itemCount(); ++i) {
    const ItemRecord& item = *rows->getItem(i);
    LinePainterSlot& slot = line.slots[static_cast<std::size_t>(i)];
    slot.visible = item.shown;
    bool allOne = true;
    if (item.shown) {
      bool allEmpty = true;
      bool selected = false;
      bool marked = false;
      for (int b = first; b <= last; ++b) {
        const ElementOps* bar = reader->getPart(b);
        const ElementRecord* cell = bar != nullptr ? bar->getRecord(i) : nullptr;
        if (cell == nullptr) continue;
        // A row without a single cell in the range keeps both flags true and so counts as empty.
        allEmpty = allEmpty && cell->layoutFlag;
        allOne = allOne && cell->layoutInt == kPlainContentCode;
        if (selected) continue;
        marked = marked || cell->markedEventMark;
        selected = anchor != nullptr && anchor->barIndex == b && anchor->rowIndex == i;
      }
      slot.allEmpty = allEmpty;
      slot.visible = !allEmpty || selected;
      slot.hasMarkedCell = marked;
      if (item.kind == ItemRecord::kHeadKind) lastShownHead = i;
      anyHead = anyHead || (slot.visible && item.kind == ItemRecord::kHeadKind);
    }
    // A row the row filter leaves out stays hidden in every mode.
    if (hidingMode == 0) {
      slot.visible = item.shown;
    } else if (hidingMode == 2) {
      slot.visible = item.shown && !allOne;
    }
  }
  // If emptiness leaves no head row visible, the last head that passed the row filter is brought
  // back.
  if (!anyHead && lastShownHead >= 0) line.slots[static_cast<std::size_t>(lastShownHead)].visible = true;
  // Runs after the fallback above, so that sub-rows follow their head's final state, whatever was
  // decided for them in the first loop.
  for (int i = 0; i < line.slotCount() && i < rows->itemCount(); ++i) {
    const ItemRecord& item = *rows->getItem(i);
    if (item.kind != ItemRecord::kSubRowKind) continue;
    const int head = rows->indexOfId(item.groupId);
    if (head >= 0 && head < line.slotCount())
      line.slots[static_cast<std::size_t>(i)].visible = line.slots[static_cast<std::size_t>(head)].visible;
  }
}

// Takes the largest measures of the row's cells over the bars, so that the row has one height
// along the whole line. Missing bars and cells are skipped; an unknown row leaves out at its
// defaults.
void PageRenderer::measureRow(int first, int last, int row, int key, RowMeasure& out) const {
  out = RowMeasure{};
  const ItemRecord* item = rows->getItem(row);
  if (item == nullptr) return;
  // Turns the margin values into lengths: a spacing1 of 20 with a lineHeight of 10 gives 0.03 * 10
  // * 20, which is 6.
  const float k = kMarginShare * item->lineHeight;
  for (int b = first; b <= last; ++b) {
    const ElementOps* bar = reader->getPart(b);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
    if (cell == nullptr) continue;
    out.aboveMax = std::max(out.aboveMax, cell->height);
    out.belowMax = std::max(out.belowMax, cell->depth);
    out.bodyMax = std::max(out.bodyMax, cell->lowerHeight);
    out.topMargin = std::max(out.topMargin, k * cell->spacing1);
    out.bottomMargin = std::max(out.bottomMargin, k * cell->spacing2);
  }

  const int head = item->groupId <= 0 ? row : rows->indexOfId(item->groupId);
  out.count = 2;
  // For negative types the depth is dropped and count comes from the head's subRowCode. It becomes
  // 1 as soon as a sub-row with code 1 has a cell with content in these bars. The search ends at
  // the first row that is not a sub-row.
  if (isNegativeRowType(*item) && head >= 0) {
    out.belowMax = 0.0f;
    out.count = rows->getItem(head)->subRowCode;
    for (int r = head + 1; r < rows->itemCount() && out.count != 1; ++r) {
      const ItemRecord& sub = *rows->getItem(r);
      if (sub.kind != ItemRecord::kSubRowKind) break;
      if (sub.subRowCode != 1) continue;
      for (int b = first; b <= last && out.count != 1; ++b) {
        const ElementOps* bar = reader->getPart(b);
        const ElementRecord* cell = bar != nullptr ? bar->getRecord(r) : nullptr;
        if (cell != nullptr && !cell->isEmpty) out.count = 1;
      }
    }
  }

  // Row 0 gets none here, because lineTopSpacing already uses piece 0 of the entry as the line's
  // top spacing.
  if (row > 0) out.lineSpacing = spacingAt(lineEntry(key), row, item->lineHeight);
  out.extra1 = item->lengthA;
  out.extra2 = item->lengthB;
}

// ---- The line ----

float PageRenderer::measureLine(float top, int first, int last, int key, LayoutLine& line,
                                const LayoutLine* previous) {
  // Mode 1 evens the part extents out over the whole line, mode 2 within each bar, and other modes
  // put the base values back.
  const int alignment = settings != nullptr ? settings->partAlignmentMode() : 0;
  if (alignment == 1 || alignment == 2) {
    alignPartLevels(first, last, alignment == 2);
  } else {
    resetPartLevels(first, last);
  }

  const int rowCount = rows->itemCount();
  std::vector<int> firstRowOfGroup(static_cast<std::size_t>(rowCount), -1);
  line.createSlots(rowCount);
  // Starts at zero, since lineTopSpacing may return without writing.
  std::array<float, 3> spacing{};
  lineTopSpacing(key, spacing);
  line.topInset = spacing[0];
  line.bottomInset = spacing[1];
  line.topSpacing = spacing[2];
  line.firstIndex = first;
  line.lastIndex = last;
  const ElementOps* bar0 = reader->getPart(first);
  line.firstBarLead = bar0 != nullptr ? bar0->headExtent : 0.0f;
  // -1 means that no visible row has been found yet; measureRows fills it in.
  line.firstVisibleRow = -1;
  // Has to come before measureRows, which gives height only to visible slots.
  decideRowVisibility(first, last, line);
  // Reset here because sumBars only adds to it, and a line may be measured again.
  line.headerWidthSum = 0.0f;
  line.headRowCount = 0;

  float y = measureRows(top, first, last, key, line, previous, firstRowOfGroup);

  const bool keepFirst = settings != nullptr && settings->keepFirstSpacing();
  // The gap above the first visible row is taken out at the start of the piece. The slot and y
  // change together, and this happens before shareGroupMeasures copies the slot's spacing to the
  // sub-rows.
  if (first == 0 && !keepFirst && line.firstVisibleRow >= 0) {
    LinePainterSlot& firstShown = line.slots[static_cast<std::size_t>(line.firstVisibleRow)];
    y -= firstShown.groupSpacing;
    firstShown.groupSpacing = 0.0f;
  }
  y = y + line.topInset;
  y = y + line.topSpacing;

  // May still raise y, when a sub-row needs more room above than its head, so the bottom is worked
  // out after it.
  y = shareGroupMeasures(y, line);
  if (line.headRowCount == 1 && reader->getPart(first) != nullptr) {
    ElementGroup& start = reader->getPart(first)->openingGroup;
    if (start.barStyle == 0) start.effectiveStyle = 0;
  }
  // Comes last, as it uses firstVisibleRow and the upper extent of the first slot in its final
  // form.
  sumBars(first, last, line);

  const float bottom = y + line.bottomInset;
  line.bottom = bottom;
  line.height = bottom - top;
  return bottom;
}

// Stacks the visible rows from top and returns the y below the last one. Hidden rows get their
// measures and spans too but add no height.
float PageRenderer::measureRows(float top, int first, int last, int key, LayoutLine& line,
                                const LayoutLine* previous, std::span<int> firstRowOfGroup) {
  const bool negativeSpacing = settings != nullptr && settings->negativeSpacing();
  ElementOps* bar0 = reader->getPart(first);
  Text shownRows;
  float y = top;
  float groupBase = 0.0f;
  bool headPlaced = false;
  for (int h = 0; h < line.slotCount(); ++h) {
    const ItemRecord& item = *rows->getItem(h);
    LinePainterSlot& slot = line.slots[static_cast<std::size_t>(h)];
    RowMeasure m;
    measureRow(first, last, h, key, m);
    slot.aboveExtent = m.aboveMax;
    slot.belowExtent = m.belowMax;
    slot.bodyHeight = m.bodyMax;
    slot.topMargin = m.topMargin;
    slot.bottomMargin = m.bottomMargin;
    slot.extraSpace1 = m.extra1;
    slot.extraSpace2 = m.extra2;

    float rowSpacing = 0.0f;
    if (slot.visible) {
      // Called for its side effect only: it notes this row as the first visible one of its group
      // if none is noted yet.
      groupHeadSpacing(h, firstRowOfGroup);
      if (line.firstVisibleRow == -1) line.firstVisibleRow = h;
      line.lastVisibleRow = h;
      rowSpacing = m.lineSpacing;
    }
    slot.groupSpacing = 0.0f;
    slot.lineRowSpacing = rowSpacing;

    const LinePainterSlot* before = previous != nullptr ? previous->slot(h) : nullptr;
    // Done before hidden rows are skipped, since the next line receives this slot's spanLayout as
    // its predecessor, whether or not the row is visible here.
    const float spansAbove =
        slot.spanLayout.collectSpans(*reader, *rows, first, last, h, scale,
                                     before != nullptr ? &before->spanLayout : nullptr, m.bodyMax, m.count);
    slot.spanAboveHeight = spansAbove;
    if (!slot.visible) continue;

    if (item.isTypeInMinus3To0()) {
      // Builds a text of the visible row indices. placeLineLabels compares it with the previous
      // line's and uses the full labels when the two differ.
      shownRows += numbers::formatInt(h);
      shownRows.push_back(texts::kVisibleRowSeparator);
    }
    if (bar0 != nullptr) bar0->nameColumn = bar0->rowNameWidth;
    // The upper extent is the larger of the two and not their sum, as the spans share the room
    // above the cells.
    float above = spansAbove > m.aboveMax ? spansAbove : m.aboveMax;
    slot.aboveExtent = above;

    float groupSpacing = 0.0f;
    if (item.groupId <= 0) {
      const float v = groupHeadSpacing(h, firstRowOfGroup);
      // With this code the spans above are left out of the row's height, and the head's gap is
      // applied in full.
      if (item.layoutCodeC == 1) {
        above = m.aboveMax;
        slot.spanAboveHeight = above;
        slot.aboveExtent = above;
        groupSpacing = v;
      } else {
        // Rows placed since the last group head use up part of the gap. With a gap of 30, y at 120
        // and base at 100, 10 remains; a gap of 15 would give -5, which becomes 0 unless negative
        // spacing is allowed. Before the first head the gap applies in full.
        const float base = headPlaced ? groupBase : y;
        groupSpacing = v - (y - base);
        if (!negativeSpacing && groupSpacing < 0.0f) groupSpacing = 0.0f;
      }
      // Normally this is h itself. If another row of the group stands higher up, that row gets the
      // spacing instead, so that the gap lies above the whole group.
      const int groupFirst = firstRowOfGroup[static_cast<std::size_t>(h)];
      if (groupFirst >= 0) line.slots[static_cast<std::size_t>(groupFirst)].groupSpacing = groupSpacing;
    }

    float height = above;
    height += m.bodyMax;
    height += slot.spanLayout.belowHeight;
    height += m.topMargin;
    height += m.bottomMargin;
    height += groupSpacing;
    height += rowSpacing;
    height += m.extra1;
    height += m.extra2;

    const bool minus3To0 = item.isTypeInMinus3To0();
    float advance = height;
    // The exceptions to a row advancing by its own height. Rows that advance by 0 also leave
    // slot.rowHeight unset, so shareGroupMeasures and the centring do not count them.
    if (isNegativeRowType(item) && item.kind == ItemRecord::kSubRowKind) {
      advance = 0.0f;  // drawn over its head row
    } else if (item.type == ItemRecord::kNumberedType && item.kind == ItemRecord::kSubRowKind &&
               slot.allEmpty) {
      advance = 0.0f;
    } else if (minus3To0 && item.kind != ItemRecord::kHeadKind && item.kind != ItemRecord::kSubRowKind) {
      // advances without a row height of its own
    } else {
      slot.rowHeight = height;
    }
    y += advance;

    if (item.groupId <= 0) {
      ++line.headRowCount;
      headPlaced = true;
      // The lower end of this head row, from which the next group's gap is measured.
      groupBase = y;
    }
  }
  line.visibleRowList = std::move(shownRows);
  return y;
}

// Gives sub-rows the measures of the row they are drawn over and sums the height of each group.
// groupFirst is that row: the head, or the latest numbered sub-row with content, which has a place
// of its own.
float PageRenderer::shareGroupMeasures(float y, LayoutLine& line) const {
  int head = 0;
  int groupFirst = 0;
  for (int r = 0; r < line.slotCount(); ++r) {
    const ItemRecord& item = *rows->getItem(r);
    if (!item.isTypeInMinus3To0()) continue;
    LinePainterSlot& slot = line.slots[static_cast<std::size_t>(r)];
    if (item.kind == ItemRecord::kHeadKind) {
      slot.groupHeight = slot.rowHeight;
      head = r;
      groupFirst = r;
      continue;
    }
    if (item.kind != ItemRecord::kSubRowKind) continue;
    if (item.type == ItemRecord::kNumberedType && !slot.allEmpty) {
      // The head's groupHeight thus covers its numbered sub-rows too. drawRow reads it from there
      // to centre the cells.
      line.slots[static_cast<std::size_t>(head)].groupHeight += slot.rowHeight;
      groupFirst = r;
      continue;
    }
    LinePainterSlot& w = line.slots[static_cast<std::size_t>(groupFirst)];
    // The shared place has to fit the taller of the two: an upper extent of 25 over a head with 18
    // raises the head to 25 and moves y down by 7.
    if (isNegativeRowType(item) && w.aboveExtent < slot.aboveExtent) {
      y += slot.aboveExtent - w.aboveExtent;
      w.aboveExtent = slot.aboveExtent;
    }
    if (&w == &slot) continue;
    // drawRow reads the sub-row's own slot, so these copies are what makes it line up with the row
    // it lies over.
    slot.aboveExtent = w.aboveExtent;
    slot.belowExtent = w.belowExtent;
    slot.spanAboveHeight = w.spanAboveHeight;
    slot.bodyHeight = w.bodyHeight;
    slot.topMargin = w.topMargin;
    slot.bottomMargin = w.bottomMargin;
    slot.extraSpace1 = w.extraSpace1;
    slot.extraSpace2 = w.extraSpace2;
    slot.groupSpacing = w.groupSpacing;
    slot.lineRowSpacing = w.lineRowSpacing;
  }
  return y;
}

// Sums the name columns, takes the mean bar width that the drawing uses to share out room, and
// finds how far the spans over marked bar ranges rise above the first row.
void PageRenderer::sumBars(int first, int last, LayoutLine& line) {
  const SpanLayout* shownSpans = line.firstVisibleRow >= 0
                                     ? &line.slots[static_cast<std::size_t>(line.firstVisibleRow)].spanLayout
                                     : nullptr;
  const float firstAbove = line.slotCount() > 0 ? line.slots[0].aboveExtent : 0.0f;
  // Reads shownSpans without a test, so callers check it first. A span height of 35 over a first
  // row with an upper extent of 20 gives 15.
  const auto reach = [&](int from, int to) { return shownSpans->aboveHeightInRange(from, to) - firstAbove; };

  line.averageBarWidth = 0.0f;
  float over = -1.0f;
  // Starts at the line's first bar, so a range that was opened on an earlier line and closes here
  // is counted from the start of this line.
  int rangeStart = first;
  bool rangeOpen = false;
  int barCount = 0;
  for (int b = first; b <= last; ++b) {
    const ElementOps* bar = reader->getPart(b);
    if (bar == nullptr) continue;
    ++barCount;
    line.headerWidthSum += bar->nameColumn;
    line.averageBarWidth += bar->width;
    if (bar->openingGroup.symbolPart.kind == kRangeSymbolKind) {
      rangeStart = b;
      rangeOpen = true;
    }
    // Tested after the opening symbol, so a range that opens and closes in the same bar covers
    // that one bar.
    if (bar->closingGroup.symbolPart.kind == -kRangeSymbolKind) {
      if (shownSpans != nullptr) over = std::max(over, reach(rangeStart, b));
      rangeOpen = false;
    }
  }
  if (barCount > 0) line.averageBarWidth /= static_cast<float>(last - first + 1);
  // A range still open at the line's end counts up to its last bar.
  if (rangeOpen && shownSpans != nullptr) over = std::max(over, reach(rangeStart, last));
  for (int b = first; b <= last; ++b) {
    ElementOps* bar = reader->getPart(b);
    if (bar == nullptr) continue;
    // All bars get the largest value found, which puts the range marks at one height along the
    // line; -1 stands for no range.
    bar->openingGroup.lineOffset = over;
    bar->closingGroup.lineOffset = over;
  }
}

}  // namespace vexnor
