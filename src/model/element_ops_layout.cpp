// The bar layout: turns the content of one bar into sizes. Member rows follow
// their head row, every event is measured, the events of all listed rows are
// spaced on one time grid (so that events starting together line up across
// rows), and the cell and bar sizes the page layout reads are worked out.
// Everything is measured with the drawing context at zoom 100.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/connector_pairing.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/staff_geometry.h"
#include "model/bar_grace_groups.h"
#include "model/bar_time_grid.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/group_boundaries.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/tuplet_timing.h"

namespace vexnor {

namespace {

constexpr float kMeasuringZoom = 100.0f;
constexpr float kGraceSizeRatio = 0.7f;
constexpr float kLeadGapUnits = 8.0f;
constexpr float kTailGapUnits = 10.0f;
// A head's extent over this many duration units is the least room per unit.
constexpr float kMinimumDensityDivisor = 32.0f;
constexpr float kUpperHeightShare = 0.75f;
constexpr float kLowerHeightShare = 0.25f;
constexpr int kAccidentalTableSize = 100;
// Measuring settles in two passes (a changed head row, then its members);
// the bound only keeps a pathological bar from looping.
constexpr int kMostMeasurePasses = 4;

bool isMainEvent(const LayoutNode& event) { return event.zeroDuration == 0; }
bool isGraceBefore(const LayoutNode& event) { return event.zeroDuration == 1; }
bool isGraceAfter(const LayoutNode& event) { return event.zeroDuration == 2; }

bool hasDefaultText(const LayoutNode& event) {
  return event.mainPart != nullptr && event.mainPart->nameText == texts::kDefaultGlyphText;
}

int spacingValueOf(const CommonUtil& state) {
  return state.documentSettings != nullptr ? state.documentSettings->spacingValue : 0;
}

// What the event's text marks fill in for the keys: the previous key and this one.
Text keySubstitutions(const ElementRecord& cell) {
  Text out = Text(texts::kFromKey) + texts::kValueSeparator;
  out += ElementRecord::secondField(cell.previousKeyText);
  out += texts::kSubstitutionItemSeparator;
  out += texts::kToKey;
  out += texts::kValueSeparator;
  out += ElementRecord::secondField(cell.extraText);
  return out;
}

// The bar length of a time signature that is not a fraction: the default fraction's.
int defaultFractionLength() {
  TimeSignature fallback;
  fallback.parseFraction(texts::kDefaultFraction);
  return fallback.measureLength;
}

// The bar length the time signature sets: a signature that is not a fraction takes the default one's.
int signatureLength(int measureLength) {
  return measureLength == -1 ? defaultFractionLength() : measureLength;
}

// Stores each event's effective duration (tuplets scaled) and returns their sum.
int assignEffectiveDurations(ElementRecord& cell, int defaultLength) {
  TupletTiming timing;
  // Summed wide: a damaged document's durations may add up past an int.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < cell.events.size(); ++i) {
    LayoutNode& event = *cell.events[i];
    const LayoutNode* next = i + 1 < cell.events.size() ? cell.events[i + 1].get() : nullptr;
    event.effectiveDuration = timing.next(event.durationTicks(defaultLength), event.tupletCode,
                                          TupletTiming::closesRun(event, next));
    sum += event.effectiveDuration;
  }
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One row's measuring values, shared by its main and grace events.
struct RowMeasure {
  float sizePercent;
  const ItemRecord& row;
  Text keyText;
  int barLength;
  const ElementRecord& cell;
  Text key;
  std::array<int, kAccidentalTableSize> accidentals{};

  void measure(LayoutNode& event, float scalePercent) {
    event.layout(scalePercent, row.type, row.fontSize, accidentals, keyText, barLength, cell.headerText, key);
  }

  // Grace events of staff and tablature rows are measured like their main
  // event; elsewhere they are drawn smaller and at zoom 100.
  void measureGrace(LayoutNode& grace, const LayoutNode& main) {
    if (ItemRecord::isNegativeType(row.type)) {
      measure(grace, sizePercent);
      return;
    }
    const float mainSize = main.mainPart != nullptr ? main.mainPart->size : 0.0f;
    grace.setPartSizes(kGraceSizeRatio * (main.scale * mainSize));
    measure(grace, kMeasuringZoom);
  }
};

// Measures every main event of the cell and the grace events around it.
void measureEvents(ElementRecord& cell, RowMeasure& values) {
  auto& events = cell.events;
  const int count = static_cast<int>(events.size());
  for (int i = 0; i < count; ++i) {
    LayoutNode& main = *events[static_cast<std::size_t>(i)];
    if (!isMainEvent(main)) continue;
    values.measure(main, values.sizePercent);
    for (int k = i - 1; k >= 0 && isGraceBefore(*events[static_cast<std::size_t>(k)]); --k) {
      values.measureGrace(*events[static_cast<std::size_t>(k)], main);
    }
    for (int k = i + 1; k < count && isGraceAfter(*events[static_cast<std::size_t>(k)]); ++k) {
      values.measureGrace(*events[static_cast<std::size_t>(k)], main);
    }
  }
}

// True while the cell holds nothing but filler: an empty cell always, a head
// row never once it has a main event, other rows while every main event
// shows the default text.
bool isFillerCell(const ElementRecord& cell, const ItemRecord& row) {
  if (cell.isEmpty) return true;
  for (const auto& event : cell.events) {
    if (!isMainEvent(*event)) continue;
    if (row.kind == ItemRecord::kHeadKind || !hasDefaultText(*event)) return false;
  }
  return true;
}

// A member event takes the head event's timing; true when that changed it.
bool followHead(LayoutNode& to, const LayoutNode& from) {
  const bool changed = to.valueCode != from.valueCode || to.tupletCode != from.tupletCode ||
                       to.groupEndMark() != from.groupEndMark() || to.dots != from.dots ||
                       to.stemMode != from.stemMode || to.zeroDuration != from.zeroDuration;
  to.valueCode = from.valueCode;
  to.tupletCode = from.tupletCode;
  to.setGroupEndMark(from.groupEndMark());
  to.dots = from.dots;
  to.stemMode = from.stemMode;
  to.zeroDuration = from.zeroDuration;
  return changed;
}

bool hasMarkedEvent(const ElementRecord& cell) {
  return std::any_of(cell.events.begin(), cell.events.end(),
                     [](const auto& event) { return isMainEvent(*event) && event->switchFlag() >= 1; });
}

// The largest density, capped, of the positions no head stands on; 0 when none is above 0.
// Every position of every bar is visited, so the walk runs in independent lanes without a
// branch. Min and max pick values without rounding, the floor starts at +0 and only a larger
// value replaces it (a NaN never does), so the lanes give what one walk in order gives.
float largestOpenDensity(std::span<const float> extents, std::span<const float> densities, float cap) {
  constexpr std::size_t kLanes = 8;
  std::array<float, kLanes> lanes{};
  const std::size_t count = extents.size();
  std::size_t p = 0;
  for (; p + kLanes <= count; p += kLanes) {
    for (std::size_t k = 0; k < kLanes; ++k) {
      // Both sides worked out, so that the choice is a select rather than a branch.
      const float capped = std::min(densities[p + k], cap);
      const bool open = !(extents[p + k] > 0.0f);
      lanes[k] = std::max(lanes[k], open ? capped : 0.0f);
    }
  }
  float largest = 0.0f;
  for (; p < count; ++p) {
    if (!(extents[p] > 0.0f)) largest = std::max(largest, std::min(densities[p], cap));
  }
  for (const float lane : lanes) largest = std::max(largest, lane);
  return largest;
}

}  // namespace

void ElementOps::layout(const ElementBuilder& rowList) {
  markChanged();
  const float savedZoom = graphics.zoom();
  graphics.undoZoom();
  if (skipLayout == 1) {
    graphics.setZoom(savedZoom);
    return;
  }
  followHeadRows(rowList);

  BarTimeGrid grid;
  ConnectorPairing startPairing;
  ConnectorPairing endPairing;

  unit = CommonUtil::mediumLineWidth(appState);
  tailGap = unit * kTailGapUnits;
  leadGap = 0.0f;
  timeSignatureWidth = 0.0f;
  contentLength = 0;
  timeSignature.width = 0.0f;
  const float sizePercent = static_cast<float>(CommonUtil::scalePercentOrDefault(appState));
  const float scale = sizePercent / 100.0f;
  openingGroup.copyMainAndPaint(graphics, scale, &appState);
  closingGroup.copyMainAndPaint(graphics, scale, &appState);
  filledRows = 0;

  // Measuring can change what the steps before it read: a multi-bar rest
  // replaces a head row's events, a count makes a whole-bar event. Until the
  // member rows and the bar length agree with the measured content, the bar
  // is measured again, so that its next layout (after the document is
  // written and read back, say) lays it out the same.
  int barLength = contentBarLength(rowList);
  GroupBoundaries boundaries(&appState.nameGroups, timeSignature.text);
  // Whether the effective durations the last contentBarLength stored are the ones spacing reads.
  bool durationsStored = false;
  for (int pass = 1;; ++pass) {
    filledRows = 0;
    const bool wholeBarMarked = measureCells(rowList, barLength, sizePercent, boundaries);
    if (pass == kMostMeasurePasses) break;
    const bool membersChanged = followHeadRows(rowList);
    const int length = contentBarLength(rowList);
    if (!wholeBarMarked && !membersChanged && length == barLength) {
      // No event changes from here to the spacing, but contentBarLength works the durations
      // out at the signature's length: they hold only where that is the final bar length.
      durationsStored = length == signatureLength(measureLength);
      break;
    }
    barLength = length;
  }
  assignSpacingDurations(rowList, barLength, durationsStored);
  spaceOnGrid(rowList, grid, startPairing, endPairing, boundaries);
  sizeCells(rowList, grid);

  standardLeadGap = unit * kLeadGapUnits;
  openingGroup.selectSymbol(unit, 0);
  closingGroup.selectSymbol(unit, 0);
  measureTimeSignature(rowList, sizePercent);
  measureRows(rowList, true);

  // Summed in this order in single precision; the page layout adds its columns later.
  float sum = leadGap;
  sum += contentWidth;
  sum += openingGroup.width;
  sum += closingGroup.width;
  sum += tailGap;
  width = sum;
  headExtent = timeSignatureWidth + grid.extent(0);
  if (contentLength == 0) contentLength = 1;
  graphics.setZoom(savedZoom);
}

bool ElementOps::followHeadRows(const ElementBuilder& rowList) {
  bool changed = false;
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    if (rowList.getItem(i)->groupId != 0) continue;
    const ElementRecord& head = *cells[static_cast<std::size_t>(i)];
    for (const int j : memberRows(i, rowList)) {
      ElementRecord* member = getRecord(j);
      if (member == nullptr || head.eventCount() < member->eventCount()) continue;
      for (int k = 0; k < head.eventCount(); ++k) {
        const LayoutNode& from = *head.getNode(k);
        if (k >= member->eventCount()) {
          insertMemberEvent(*member, k, from.valueCode, from.dots, from.tupletCode, from.stemMode,
                            from.zeroDuration, memberProperties(rowList, j));
          changed = true;
          continue;
        }
        changed = followHead(*member->getNode(k), from) || changed;
      }
    }
  }
  return changed;
}

int ElementOps::contentBarLength(const ElementBuilder& rowList) {
  // The time signature's length, and from here the longest listed row's content.
  const int barLength = signatureLength(measureLength);
  int longestRow = 0;
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    if (!rowList.isRowListed(i) || cell.isEmpty) continue;
    longestRow = std::max(longestRow, assignEffectiveDurations(cell, barLength));
  }
  return longestRow >= 1 ? longestRow : barLength;
}

bool ElementOps::measureCells(const ElementBuilder& rowList, int barLength, float sizePercent,
                              GroupBoundaries& boundaries) {
  bool wholeBarMarked = false;
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    const ItemRecord& row = *rowList.getItem(i);
    // An empty cell gets filler events (a head row's rests, or one multi-bar rest).
    const bool head = row.kind == ItemRecord::kHeadKind;
    cell.fillEmpty(rowList, i, barLength, head ? restCount : 0, boundaries,
                   head ? texts::kRestText : texts::kDefaultGlyphText);
    RowMeasure values{sizePercent, row,  keySubstitutions(cell),
                      barLength,   cell, Text(ElementRecord::secondField(cell.extraText))};
    cell.measuredClef = cell.headerText;
    cell.measuredKey = values.key;
    measureEvents(cell, values);
    BarGraceGroups::place(cell, sizePercent);

    cell.layoutFlag = isFillerCell(cell, row);
    if (!cell.layoutFlag && row.type < 1) ++filledRows;
    cell.markedEventMark = hasMarkedEvent(cell);
    wholeBarMarked = cell.markWholeBarEvent(barLength, sizePercent, row.type) || wholeBarMarked;
  }
  return wholeBarMarked;
}

void ElementOps::assignSpacingDurations(const ElementBuilder& rowList, int barLength, bool storedAtLength) {
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    // The cells contentBarLength works on.
    const bool stored = storedAtLength && !cell.isEmpty;
    if (rowList.isRowListed(i) && !stored) assignEffectiveDurations(cell, barLength);
  }
}

void ElementOps::spaceOnGrid(const ElementBuilder& rowList, BarTimeGrid& grid, ConnectorPairing& startPairing,
                             ConnectorPairing& endPairing, GroupBoundaries& boundaries) {
  bool pastGrid = false;
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    if (!rowList.isRowListed(i)) continue;
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    const int rowType = rowList.getItem(i)->type;
    int t = 0;
    for (const auto& owned : cell.events) {
      LayoutNode& event = *owned;
      const int d = event.effectiveDuration;
      startPairing.pairNodeParts(t, event, true);
      if (d >= 1) {
        const int end = t + d;
        if (boundaries.isBoundary(end, rowType) && event.stemMode == 0)
          event.stemMode = LayoutNode::kGroupEndStemMode;
        event.addFlagRoom();
        if (!ItemRecord::isTypeOneOrThree(rowType)) {
          grid.raiseDensity(t, end, event.width / static_cast<float>(d));
          if (event.maxPartLevel == 0) grid.raiseExtent(t, event.headExtent);
        }
        t = end;
      }
      endPairing.pairNodeParts(t, event, false);
    }
    pastGrid = pastGrid || t >= BarTimeGrid::kPositions;
    cell.contentEnd = t;
    contentLength = std::max(contentLength, t);
  }
  if (pastGrid)
    diagnostics::report("bar layout: a bar's content reaches past the time grid; its tail is squeezed");

  if (spacingValueOf(appState) != 0 && contentLength >= 0) raiseToMinimumDensity(grid);
}

void ElementOps::raiseToMinimumDensity(BarTimeGrid& grid) const {
  // The head extent of the bar's first event sets the least room per unit, from the
  // first position a head stands on; a bar without events takes no floor.
  const LayoutNode* first =
      cells.empty() || cells.front()->events.empty() ? nullptr : cells.front()->events[0].get();
  if (first == nullptr) return;
  const auto end = static_cast<std::size_t>(std::min(contentLength, BarTimeGrid::kPositions - 1)) + 1;
  grid.cover(static_cast<int>(end) - 1);
  const std::span<const float> extents = grid.extents();
  const std::span<const float> densities = grid.densities();
  std::size_t from = 0;
  while (from < end && !(extents[from] > 0.0f)) ++from;
  const float cap = first->headExtent / kMinimumDensityDivisor;
  const float floor =
      largestOpenDensity(extents.subspan(from, end - from), densities.subspan(from, end - from), cap);
  if (floor > 0.0f) grid.raiseDensityFloor(contentLength, floor);
}

void ElementOps::sizeCells(const ElementBuilder& rowList, const BarTimeGrid& grid) {
  contentWidth = 0.0f;
  for (int i = 0; i < cellCount() && i < rowList.itemCount(); ++i) {
    if (!rowList.isRowListed(i)) continue;
    ElementRecord& cell = *cells[static_cast<std::size_t>(i)];
    int t = 0;
    float x = 0.0f;
    float depth = 0.0f;
    float tail = 0.0f;
    for (const auto& owned : cell.events) {
      LayoutNode& event = *owned;
      const int d = event.effectiveDuration;
      if (d < 1) {
        event.columnWidth = event.width;
      } else {
        event.width = grid.densitySum(t, d);
        x += event.width;
        depth = std::max(depth, event.flagStackHeight);
        event.columnWidth = grid.extent(t);
        t += d;
      }
    }
    // The last main event with a main part sets the tail.
    const auto lastMain = std::find_if(cell.events.rbegin(), cell.events.rend(), [](const auto& event) {
      return isMainEvent(*event) && event->mainPart != nullptr;
    });
    if (lastMain != cell.events.rend()) tail = (*lastMain)->mainPart->links(1).totalWidth;
    if (cell.events.empty()) {
      if (contentWidth > 0.0f) cell.width = contentWidth;
      cell.height = 0.0f;
    } else {
      const ElementPainter* lastMain = cell.events.back()->mainPart;
      const float after =
          lastMain != nullptr ? lastMain->links(3).totalWidth + lastMain->links(1).totalWidth : 0.0f;
      cell.width = tail + x + after;
      cell.height = 0.0f;
      cell.lowerHeight = depth;
      cell.depth = depth;
    }
    contentWidth = std::max(contentWidth, cell.width);
    const float lineHeight = rowList.getItem(i)->lineHeight;
    cell.height = std::max(cell.height, lineHeight * kUpperHeightShare);
    cell.lowerHeight = std::max(cell.lowerHeight, lineHeight * kLowerHeightShare);
  }
}

void ElementOps::measureTimeSignature(const ElementBuilder& rowList, float sizePercent) {
  timeSignatureWidth = 0.0f;
  // Neighbouring rows mostly ask for the same font and size, which measure the same: a row
  // measures only when its request differs from the one before.
  struct Request {
    TextView font;
    float size = 0.0f;
    TimeSignature::Figures figures = TimeSignature::Figures::kText;
    bool same(const Request& other) const {
      return font.compare(other.font) == 0 && size == other.size && figures == other.figures;
    }
  };
  std::optional<Request> measured;
  for (int i = 0; i < rowList.itemCount(); ++i) {
    const ItemRecord& row = *rowList.getItem(i);
    // Staff and tablature rows draw engraved figures that fit their staff.
    const Request request =
        ItemRecord::isNegativeType(row.type)
            ? Request{texts::kStaffTimeSignatureFont, StaffGeometry::glyphSizeOf(row.lineHeight),
                      TimeSignature::Figures::kEngraved}
            : Request{texts::kTimeSignatureFont, sizePercent * row.fontSize / 100.0f};
    if (!measured || !measured->same(request)) {
      timeSignature.measure(graphics, request.font, request.size, request.figures);
      measured = request;
    }
    timeSignatureWidth = std::max(timeSignatureWidth, timeSignature.width);
  }
  timeSignature.width = timeSignatureWidth;
}

void ElementOps::measureRows(const ElementBuilder& rowList, bool refresh) {
  rowNameWidth = 0.0f;
  for (int i = 0; i < rowList.itemCount(); ++i) {
    const ItemRecord& row = *rowList.getItem(i);
    ElementRecord* cell = getRecord(i);
    if (row.kind != ItemRecord::kHeadKind || cell == nullptr) continue;
    if (refresh) cell->headerText = cell->getHeaderText(ElementRecord::kClefItem);
    if (!cell->headerText.empty() && cell->headerText != texts::kDefaultGlyphText) {
      rowNameWidth = std::max(rowNameWidth, row.headWidth);
    }
  }
}

}  // namespace vexnor
