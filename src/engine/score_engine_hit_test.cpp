// Pointer hits on the boxes of the last draw: a click selects the object under
// the pointer by a contest of priority (1 on the object, 0 inside its cell, -1
// elsewhere) and then squared distance, the earlier of equals staying; a dragged
// rectangle selects text blocks, a text-like run of events, or the parts it
// covers.
#include <cstdlib>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;
// The squared pointer tolerance at the base ui scale, layout units.
constexpr int kToleranceAtBase = 2000;
constexpr int kBaseScale = 240;
// Span shapes of these kinds stop the shape search where they lie.
constexpr int kStopShapeKindA = 2;
constexpr int kStopShapeKindB = 3;
// The event level a rectangle selects text blocks with.
constexpr int kAreaBlockEvent = 1;
// Cursor sides a hit sets.
constexpr int kNoSide = 0;
constexpr int kRightSide = 2;

// Squared, summed in double and rounded once, as the box distances are.
float squaredDistance(float dx, float dy) {
  return static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

// True for a box of no extent, compared exactly; findAt does not offer a cell with such a box.
bool isPoint(const BoxValue& box) { return box.x1 == box.x2 && box.y1 == box.y2; }

// The search runs first because mainPart is read from the node after it. The result can be null,
// which both event passes of selectInArea test for.
const ElementPainter* mainPartOf(LayoutNode& node) {
  node.findMainPart();
  return node.mainPart;
}

bool centreIn(const BoxValue& area, const BoxValue& box) {
  return area.hitTest(box.centerX(), box.centerY());
}

bool overlaps(const BoxValue& box, const BoxValue& area) {
  return box.intersects(area.x1, area.y1, area.x2, area.y2);
}

}  // namespace

// Tries text blocks, then the ends of the span shape selected before, then findAt. False has two
// meanings: the press fell on the present selection, which stays as it was, or nothing was found
// and the selection has been cleared.
bool ScoreEngine::clickAt(float x, float y) {
  // hitsSelection and findAt take this lock again while it is held here, so it has to admit the
  // same thread more than once.
  const ModelLock::Hold hold = modelLock_.hold();
  const float zoom = view().zoom;
  // Zoom is a percentage, so window coordinates become layout units here: x = 300 at zoom 150
  // gives 300 / 150 * 100 = 200.
  const float u = numbers::divideFloat(x, zoom) * 100.0f;
  const float v = numbers::divideFloat(y, zoom) * 100.0f;
  if (hitsSelection(u, v)) return false;

  const PositionRecord* anchor = doc_.selection.getAnchor();
  // Copied before the clear, because the anchor comes from the selection itself; its shape index
  // is needed further down.
  const PositionRecord previous = anchor != nullptr ? *anchor : PositionRecord();
  doc_.selection.clearEntries(true);

  bool blockHit = false;
  for (const int pageIndex : doc_.renderer.shownPages) {
    const LayoutLineList* page = doc_.renderer.getPage(pageIndex);
    if (page == nullptr) continue;
    for (std::size_t slot = 0; slot < page->hitBoxes.size(); ++slot) {
      const BoxHolder& placed = page->hitBoxes[slot];
      TextBlock* block = doc_.textBlocks.at(placed.id);
      if (block == nullptr || !placed.box.hitTest(u, v)) continue;
      doc_.selection.toggle(kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, placed.id);
      // The block takes over the box and place it was hit at. selectInArea later tests that same
      // block box against its rectangle.
      block->box = placed.box;
      block->box.isSet = true;
      block->placedPage = pageIndex;
      block->placedSlot = static_cast<int>(slot);
      blockHit = true;
    }
  }
  if (blockHit) {
    setWindowCursorSide(kNoSide);
    return true;
  }

  // With a span shape selected before this click, a press on the element at either of its ends
  // selects that element. The start is tried first, so it wins where both boxes hold the pointer.
  if (const ShapeTextPainter* shape = doc_.spanShapes.getShape(previous.shapeIndex)) {
    for (PositionRecord end : {shape->startPos, shape->endPos}) {
      const BoxValue* box = doc_.root.resolveBox(end);
      if (box == nullptr || !box->hitTest(u, v)) continue;
      // end is a copy, so clearing the index leaves the shape's own position alone and makes the
      // toggle name the element instead of the shape.
      end.shapeIndex = kUnset;
      doc_.selection.toggle(end.barIndex, end.rowIndex, end.eventIndex, end.partIndex, end.subPartCode,
                            end.shapeIndex, end.textBlockIndex);
      setWindowCursorSide(kNoSide);
      return true;
    }
  }

  const std::optional<PositionRecord> hit = findAt(u, v);
  if (!hit) return false;
  doc_.selection.toggle(hit->barIndex, hit->rowIndex, hit->eventIndex, hit->partIndex, hit->subPartCode,
                        hit->shapeIndex, hit->textBlockIndex);
  const PositionRecord* first = doc_.selection.get(0);
  const ItemRecord* row = first != nullptr ? doc_.rows.getItem(first->rowIndex) : nullptr;
  doc_.selection.currentRowType = row != nullptr ? row->type : 0;
  return true;
}

// The first entry holding the pointer gives the answer, except for a lone plain element, where a
// grabbed handle turns it into false.
bool ScoreEngine::hitsSelection(float x, float y) {
  const ModelLock::Hold hold = modelLock_.hold();
  const float xi = static_cast<float>(numbers::toInt(x));
  const float yi = static_cast<float>(numbers::toInt(y));
  bool hit = false;
  const PositionRecord* examined = nullptr;
  for (const PositionRecord& entry : doc_.selection.entries) {
    if (entry.barIndex == kUnset && entry.shapeIndex == kUnset && entry.textBlockIndex == kUnset) continue;
    // Ends up as the entry that was hit or, with no hit, the last one that has a position; hitPart
    // is then asked about that entry.
    examined = &entry;
    // A copy, so that raising the top leaves the stored box unchanged: a shape from y 100 to 150
    // is tested from 100 - 50 / 5 = 90.
    BoxValue box = entry.box;
    // A span shape is easier to catch from just above it.
    if (entry.shapeIndex != kUnset) box.y1 = box.y1 - (box.y2 - box.y1) / 5.0f;
    if (box.hitTest(xi, yi)) {
      hit = true;
      break;
    }
  }
  const int handle =
      examined != nullptr ? doc_.selection.hitPart(examined, xi, yi) : SelectionList::kCentreHandle;
  if (doc_.selection.size() == 1) {
    const PositionRecord& only = doc_.selection.entries.front();
    const bool plain =
        only.shapeIndex == kUnset && only.textBlockIndex == kUnset && only.subPartCode == kUnset;
    // A handle of a single element is grabbed, not the element.
    if (plain && (windowCursorSide() != kNoSide || handle != SelectionList::kCentreHandle)) return false;
  }
  return hit;
}

// Candidates rank in this order: a certain hit in a bar, span shapes, text blocks, and last the
// best bar candidate, if near enough. Each way out with a result also sets the window's cursor
// side.
std::optional<PositionRecord> ScoreEngine::findAt(float x, float y) {
  const ModelLock::Hold hold = modelLock_.hold();
  PositionRecord best;
  for (const int pageIndex : doc_.renderer.shownPages) {
    const LayoutLineList* page = doc_.renderer.getPage(pageIndex);
    if (page == nullptr) break;
    for (const auto& line : page->lines) {
      if (line->isTextLine != 0) continue;
      for (int b = line->firstIndex; b <= line->lastIndex; ++b) {
        ElementOps* bar = doc_.root.getPart(b);
        if (bar == nullptr) break;
        // Starts afresh for each bar. A cell that holds the pointer raises it to 0, where it stays
        // for the bar's later cells and groups, so distance decides among those not hit directly.
        int priority = -1;
        for (int i = 0; i < bar->cellCount(); ++i) {
          ElementRecord& cell = *bar->getRecord(i);
          // Comes before the row check, so a cell of a hidden row still raises the priority
          // although it is not offered.
          if (cell.box.hitTest(x, y)) priority = 0;
          const ItemRecord* row = doc_.rows.getItem(i);
          if (isPoint(cell.box) || row == nullptr || !row->isShownFor(true)) continue;
          // A cell competes by the middle of its left edge, not its centre: with x1 = 100 and y
          // from 200 to 300, a pointer at 103, 254 gets 3 * 3 + 4 * 4 = 25.
          const float edgeDistance = squaredDistance(x - cell.box.x1, y - (cell.box.y1 + cell.box.y2) / 2.0f);
          best.offer(x == cell.box.x1 ? 1 : priority, edgeDistance, b, i, kUnset, kUnset, kUnset, kUnset,
                     kUnset, cell.box);
          for (int e = 0; e < static_cast<int>(cell.events.size()); ++e) {
            const LayoutNode& node = *cell.events[static_cast<std::size_t>(e)];
            for (int k = 0; k < node.partCount(); ++k) {
              const ElementPainter& part = *node.getPart(k);
              best.offer(part.bounds.hitTest(x, y) ? 1 : priority, part.bounds.distanceToCenter(x, y), b, i,
                         e, k, kUnset, kUnset, kUnset, part.bounds);
              part.hitTestLinks(x, y, best, b, i, e, k, priority);
            }
          }
          // Held or implied, the header's parts are offered alike.
          for (int k = 0; k < cell.headerPartCount(); ++k) {
            const BoxValue& box = *cell.headerPartBox(k);
            best.offer(box.hitTest(x, y) ? 1 : priority, box.distanceToCenter(x, y), b, i,
                       PositionRecord::kHeaderNode, k, kUnset, kUnset, kUnset, box);
          }
        }
        bar->openingGroup.hitTest(x, y, best, priority, b, PositionRecord::kOpeningGroup);
        bar->closingGroup.hitTest(x, y, best, priority, b, PositionRecord::kClosingGroup);
        // Offered last, so a part of equal priority and distance keeps its place. Inside the box
        // the priority rises to 1, and the bar then competes with directly hit parts by distance
        // to its centre.
        if (bar->box.isSet) {
          if (bar->box.hitTest(x, y)) priority = 1;
          best.offer(priority, bar->box.distanceToCenter(x, y), b, PositionRecord::kWholeBar, kUnset, kUnset,
                     kUnset, kUnset, kUnset, bar->box);
        }
        // A certain hit on something with a place on the page ends the search.
        if (best.priority == 1 && best.barIndex != kUnset && doc_.root.hasExtent(best)) {
          // The search stops at the first bar with such a hit; later bars, span shapes and text
          // blocks are not looked at.
          setWindowCursorSide(doc_.selection.hitPart(&best, x, y));
          return best;
        }
      }
    }
  }

  std::optional<PositionRecord> result;
  for (int s = 0; s < doc_.spanShapes.size(); ++s) {
    const ShapeTextPainter& shape = *doc_.spanShapes.getShape(s);
    if (!shape.box.hitTest(x, y)) continue;
    // A shape is reported at its start position, or at its end when the start names no bar.
    const PositionRecord& joined = shape.startPos.barIndex != kUnset ? shape.startPos : shape.endPos;
    const int kind = std::abs(shape.kind);
    // Shapes accepted before this one stay in the result and later ones go untested. With none
    // accepted, text blocks are tried next.
    if (kind == kStopShapeKindA || kind == kStopShapeKindB) break;
    if (!result) result.emplace();
    result->offer(1, shape.box.distanceToCenter(x, y), joined.barIndex, joined.rowIndex, joined.eventIndex,
                  joined.partIndex, kUnset, s, kUnset, shape.box);
  }
  if (result) {
    setWindowCursorSide(kNoSide);
    return result;
  }
  if (std::optional<PositionRecord> block = doc_.textBlocks.hitTest(x, y)) {
    setWindowCursorSide(kNoSide);
    return block;
  }

  // Compared with a squared distance: 2000 at scale 240 is a radius of about 45 units, and scale
  // 480 gives 480 * 2000 / 240 = 4000.
  const float tolerance =
      static_cast<float>(numbers::divide(appState_.uiScaleBase * kToleranceAtBase, kBaseScale));
  // The limit applies only below priority 0, so a candidate from a bar with the pointer in one of
  // its cells is accepted at whatever distance.
  if (best.priority < 0 && !(best.distance < tolerance)) return std::nullopt;
  if (best.barIndex == kUnset || best.rowIndex == kUnset) {
    setWindowCursorSide(kNoSide);
  } else if (best.eventIndex == kUnset) {
    setWindowCursorSide(kRightSide);
  } else {
    setWindowCursorSide(doc_.selection.hitPart(&best, x, y));
  }
  return best;
}

// Text blocks come first; if none is touched, events are taken as in running text, from startX in
// the first line to endX in the last, with whole lines between. startX and endX matter only when
// the first and last line differ.
void ScoreEngine::selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.selection.clearEntries(true);
  const float t = numbers::divideFloat(100.0f, view().zoom);
  BoxValue area;
  // Each side moves in by one unit, so a rectangle that barely touches a box does not count. x
  // from 40 to 240 at zoom 200 gives t = 0.5 and 21 to 119.
  area.set(x1 * t + 1.0f, y1 * t + 1.0f, x2 * t - 1.0f, y2 * t - 1.0f);
  const float start = startX * t;
  const float end = endX * t;

  bool blockToggled = false;
  for (int i = 0; i < doc_.textBlocks.size(); ++i) {
    if (!overlaps(doc_.textBlocks.at(i)->box, area)) continue;
    doc_.selection.toggle(kUnset, kUnset, kAreaBlockEvent, kUnset, kUnset, kUnset, i);
    blockToggled = true;
  }
  if (blockToggled) return;

  // The first and last line of bars holding an event whose main part's
  // centre the rectangle covers.
  const LayoutLine* firstLine = nullptr;
  const LayoutLine* lastLine = nullptr;
  for (const int pageIndex : doc_.renderer.shownPages) {
    const LayoutLineList* page = doc_.renderer.getPage(pageIndex);
    if (page == nullptr) break;
    for (const auto& line : page->lines) {
      if (line->isTextLine != 0) continue;
      bool counts = false;
      for (int b = line->firstIndex; b <= line->lastIndex && !counts; ++b) {
        ElementOps* bar = doc_.root.getPart(b);
        if (bar == nullptr) break;
        if (!overlaps(bar->secondBox, area)) continue;
        for (int r = 0; r < bar->cellCount() && !counts; ++r) {
          ElementRecord& cell = *bar->getRecord(r);
          if (!overlaps(cell.box, area)) continue;
          for (const auto& node : cell.events) {
            const ElementPainter* main = mainPartOf(*node);
            if (main != nullptr && centreIn(area, main->bounds)) {
              counts = true;
              break;
            }
          }
        }
      }
      if (!counts) continue;
      if (firstLine == nullptr) firstLine = line.get();
      // Moves on with each counting line; a line between the two needs no covered event of its own
      // to be included below.
      lastLine = line.get();
    }
  }
  if (firstLine == nullptr) return;

  // The pass above found an overlapped cell in this line, so topRow ends at 0 or higher, fixed by
  // the first bar that has such a cell.
  int topRow = -1;
  for (int b = firstLine->firstIndex; b <= firstLine->lastIndex && topRow < 0; ++b) {
    const ElementOps* bar = doc_.root.getPart(b);
    if (bar == nullptr) break;
    if (!overlaps(bar->secondBox, area)) continue;
    for (int r = 0; r < bar->cellCount(); ++r) {
      if (overlaps(bar->getRecord(r)->box, area)) {
        topRow = r;
        break;
      }
    }
  }
  int bottomRow = -1;
  for (int b = lastLine->firstIndex; b <= lastLine->lastIndex; ++b) {
    const ElementOps* bar = doc_.root.getPart(b);
    if (bar == nullptr) break;
    if (!overlaps(bar->secondBox, area)) continue;
    for (int r = 0; r < bar->cellCount(); ++r) {
      if (overlaps(bar->getRecord(r)->box, area)) bottomRow = r;
    }
  }

  const bool oneLine = firstLine == lastLine;
  // Lines are looked up by key over all pages, not just the shown ones, and a key without a line
  // is passed over.
  for (int key = firstLine->lineKey; key <= lastLine->lineKey; ++key) {
    const LayoutLine* line = nullptr;
    for (const LayoutLineList& page : doc_.renderer.pages) {
      for (const auto& candidate : page.lines) {
        if (candidate->isTextLine == 0 && candidate->lineKey == key) {
          line = candidate.get();
          break;
        }
      }
      if (line != nullptr) break;
    }
    if (line == nullptr) continue;
    for (int b = line->firstIndex; b <= line->lastIndex; ++b) {
      ElementOps* bar = doc_.root.getPart(b);
      if (bar == nullptr) break;
      for (int r = topRow; r <= bottomRow; ++r) {
        ElementRecord* cell = bar->getRecord(r);
        if (cell == nullptr) continue;
        for (int e = 0; e < static_cast<int>(cell->events.size()); ++e) {
          const ElementPainter* main = mainPartOf(*cell->events[static_cast<std::size_t>(e)]);
          if (main == nullptr) continue;
          const BoxValue& box = main->bounds;
          bool take = true;
          // Across several lines only the horizontal position matters: with start = 300 an event
          // from 280 to 310 on the first line is taken, since 310 > 300. Lines in between keep
          // take as true.
          if (oneLine) {
            take = overlaps(box, area);
          } else if (key == firstLine->lineKey) {
            take = box.x2 > start;
          } else if (key == lastLine->lineKey) {
            take = box.x1 < end;
          }
          if (take) doc_.selection.toggle(b, r, e, kUnset, kUnset, kUnset, kUnset);
        }
      }
    }
  }
}

// Unlike selectInArea, this goes through the whole score, picks single parts by their centre,
// skips hidden rows and does nothing while something is selected.
void ScoreEngine::selectOverlapping(float x1, float y1, float x2, float y2) {
  const ModelLock::Hold hold = modelLock_.hold();
  if (doc_.selection.size() > 0) return;
  const float t = numbers::divideFloat(100.0f, view().zoom);
  BoxValue area;
  area.set(x1 * t + 1.0f, y1 * t + 1.0f, x2 * t - 1.0f, y2 * t - 1.0f);
  doc_.selection.modeText = texts::kAreaModeText;
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    const ElementOps& bar = *doc_.root.getPart(b);
    if (!overlaps(bar.secondBox, area)) continue;
    for (int r = 0; r < bar.cellCount(); ++r) {
      const ItemRecord* row = doc_.rows.getItem(r);
      const ElementRecord& cell = *bar.getRecord(r);
      if (row == nullptr || !row->isShownFor(true) || !overlaps(cell.box, area)) continue;
      for (int e = 0; e < static_cast<int>(cell.events.size()); ++e) {
        const LayoutNode& node = *cell.events[static_cast<std::size_t>(e)];
        for (int k = 0; k < node.partCount(); ++k) {
          if (centreIn(area, node.getPart(k)->bounds))
            doc_.selection.toggle(b, r, e, k, kUnset, kUnset, kUnset);
        }
      }
    }
  }
  // The mode text set above stays only when the rectangle caught something.
  if (doc_.selection.size() == 0) doc_.selection.modeText.clear();
}

}  // namespace vexnor
