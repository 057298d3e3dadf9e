// The marks painted over the frame on every paint of the window: the view that
// follows playback, the dragged element, the selected entries, the anchor
// cursor and the row handle. Boxes are layout units of the last draw; the zoom
// of that draw scales them to window pixels, so the marks sit on the frame.
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

namespace words = selector_words;

constexpr ArgbColor kRed = 0xFFFF0000;
constexpr ArgbColor kMagenta = 0xFFFF00FF;
constexpr ArgbColor kBlue = 0xFF0000FF;
constexpr ArgbColor kGreen = 0xFF00FF00;
constexpr ArgbColor kGrey = 0xFF888888;
constexpr int kFillMode = 0;
constexpr int kOutlineMode = 1;
// Out of 255, so about a fifth: the frame stays readable under the filled marks.
constexpr int kMarkAlpha = 50;
// The window waits this long for the engine before it paints the frame bare.
constexpr std::chrono::milliseconds kModelWait{4};
// A group's bar-line rows addressed by the anchor's part level.
constexpr int kGroupRowsEvent = -20;
constexpr int kRowHandleMm = 2;
// Mark width and handle length are pixels at 240 dpi and grow with the display: at 480 dpi they
// come to 3 * 480 / 240 = 6 and 10 * 480 / 240 = 20.
constexpr int kMarkWidthAtBase = 3;
constexpr int kHandleLengthAtBase = 10;
constexpr int kBaseScale = 240;
// Cursor sides the anchor cursor draws.
constexpr int kSideCentre = 0;
constexpr int kSideLeft = 1;
constexpr int kSideRight = 2;
constexpr int kSideTop = 3;
constexpr int kSideBottom = 4;
constexpr int kSideLeftTick = 5;
constexpr int kSideRightTick = 6;
constexpr int kSideLeftGreen = 7;
constexpr int kSideRightGreen = 8;

bool sameLevels(const PositionRecord& a, const PositionRecord& b) {
  for (int i = 0; i < PositionRecord::kLevelCount; ++i) {
    if (a.level(i) != b.level(i)) return false;
  }
  return true;
}

// Blocks anchored to an element show their own frame only for these ids' kinds.
bool marksAnchoredBlock(std::int64_t id) {
  // The last two digits of the id are its kind: 1231 gives 31, which ends in 1 and passes, 1213
  // passes as 13, and 1212 fails. The caller sends ids above 0 here.
  const std::int64_t kind = numbers::remainder(id, std::int64_t{100});
  return numbers::remainder(kind, std::int64_t{10}) == 1 || kind == 13;
}

// Draws in layout units on the window's surface for as long as it lives.
class ZoomedHub {
 public:
  // drawScaled takes the zoom as an argument, while the draw calls of blocks, shapes and glyphs do
  // not and so run inside this scope. End the scope before calling drawScaled, or the zoom is
  // applied twice. Copying is off because a second destructor would undo a zoom that was set once.
  ZoomedHub(GraphicsHub& hub, float zoom) : hub_(hub) { hub_.setZoom(zoom); }
  ~ZoomedHub() { hub_.undoZoom(); }
  ZoomedHub(const ZoomedHub&) = delete;
  ZoomedHub& operator=(const ZoomedHub&) = delete;

 private:
  GraphicsHub& hub_;
};

// A group's marks for the levels: one mark, or every mark for the group
// itself; its parts are drawn as elements, not here.
void drawGroupGlyphs(GraphicsHub& hub, const ElementGroup& group, int event, int part) {
  // A selected mark is redrawn as one of several so that it keeps its shape.
  constexpr int kRedrawnCount = 2;
  if (event == PositionRecord::kGlyphBoxes) {
    group.glyphs.drawMark(hub, part, kRedrawnCount);
  } else if (event < 0) {
    for (int i = 0; i < group.glyphs.getMarkCount(); ++i) group.glyphs.drawMark(hub, i, kRedrawnCount);
  }
}

const ElementGroup* groupOf(const ElementOps& bar, int row) {
  if (row == PositionRecord::kOpeningGroup) return &bar.openingGroup;
  if (row == PositionRecord::kClosingGroup) return &bar.closingGroup;
  return nullptr;
}

}  // namespace

// What the steps of one paint share. paintView fills it from the frame on screen, and the later
// steps read it and pass findings on through it.
struct ScoreEngine::PaintPass {
  GraphicsHub& hub;
  DragHandle& handle;
  float zoom;
  float markWidth;
  float handleLength;
  int firstBar;
  int lastBar;
  // The dragged element, all -1 when none.
  PositionRecord dragged;
  // Set by markEntries once the anchor has its mark among the selected entries; paintAnchorCursor
  // then draws nothing.
  bool anchorSeen = false;

  // With no frame both ends are -1, so no bar index from 0 up counts as drawn.
  bool barDrawn(int bar) const { return firstBar <= bar && bar <= lastBar; }
};

int ScoreEngine::windowCursorSide() const {
  // Without a window the side is 0, the centre, so the cursor repaints the element instead of
  // drawing an edge.
  return links_.window != nullptr ? links_.window->cursorSide() : 0;
}

void ScoreEngine::setWindowCursorSide(int side) {
  if (links_.window != nullptr) links_.window->setCursorSide(side);
}

void ScoreEngine::paintView(GraphicsHub& hub, DragHandle& handle) {
  // The frame is taken under the lock when the lock comes, so that the marks
  // are of the same draw as the image.
  ModelLock::Hold hold = modelLock_.tryHoldFor(kModelWait);
  const std::shared_ptr<const FrameSnapshot> shown = frame();
  if (shown && shown->image && hub.target() != nullptr) hub.target()->drawImage(*shown->image, 0, 0);
  // Without the lock the document may be changing, so just the image is drawn and a repaint is
  // queued to add the marks later. Repaint codes coalesce, so repeated misses do not pile up.
  if (!hold.owns_lock()) {
    postCode(kRepaintCode);
    return;
  }
  const int panel = links_.window != nullptr ? links_.window->panelHeight() : 0;
  editView([&](ViewState& v) {
    v.viewRectangle.set(static_cast<float>(appState_.viewLeft.load()),
                        static_cast<float>(appState_.viewTop.load()),
                        static_cast<float>(appState_.viewWidth.load()),
                        static_cast<float>(appState_.viewHeight.load() - panel));
  });
  const int dpi = appState_.dpi.load();
  // Zoom and bar range come from the frame just drawn and not from the live view, which may
  // already have changed; marks scaled by a newer zoom would sit beside the image.
  PaintPass pass{hub,
                 handle,
                 shown ? shown->drawnZoom : view().drawnZoom,
                 static_cast<float>(numbers::divide(dpi * kMarkWidthAtBase, kBaseScale)),
                 static_cast<float>(numbers::divide(dpi * kHandleLengthAtBase, kBaseScale)),
                 shown ? shown->firstDrawnBar : -1,
                 shown ? shown->lastDrawnBar : -1,
                 PositionRecord(),
                 false};
  if (followPlayback(pass)) return;

  const ViewState v = view();
  // The position of the dragged element goes into the pass, so that markEntries does not mark it a
  // second time.
  if (handle.drawDragged(hub, doc_.selection, numbers::toInt(v.viewX), numbers::toInt(v.viewY), pass.zoom,
                         getDisplayScale())) {
    pass.dragged = handle.getPosition();
  }
  if (!handle.isFreeKind()) return;

  // A mode text beyond the minimum length replaces the usual marks: selected elements in drawn
  // bars get a magenta outline, and there is no fill, anchor cursor or row handle.
  if (static_cast<int>(doc_.selection.modeText.size()) > SelectionList::kCriteriaMinLength) {
    hub.setColor(kMagenta);
    hub.setPaintMode(kOutlineMode);
    for (const PositionRecord& entry : doc_.selection.entries) {
      const ElementPainter* element = doc_.root.findElement(entry);
      if (element != nullptr && pass.barDrawn(entry.barIndex))
        element->bounds.drawScaled(hub, 0, 0, pass.zoom);
    }
    return;
  }
  // paintAnchorCursor uses the box resolved here for the anchor as well as the anchorSeen flag, so
  // this order must hold.
  markEntries(pass);
  paintAnchorCursor(pass);
  paintRowHandle(pass);
}

// Returns true whenever the window is playing, even if nothing moves, and that ends the paint
// without editing marks. firstBox is taken as the playing frame in window pixels and compared with
// the view rectangle; an edge hanging out shifts viewX or viewY.
bool ScoreEngine::followPlayback(PaintPass& pass) {
  if (links_.window == nullptr || !links_.window->isPlaying()) return false;
  const BoxValue f = doc_.selection.firstBox;
  const BoxValue r = view().viewRectangle;
  const auto allZero = [](const BoxValue& b) { return b.x1 == 0 && b.y1 == 0 && b.x2 == 0 && b.y2 == 0; };
  // A zero box means there is no position to follow yet, as after the reset below.
  if (allZero(f) || allZero(r)) return true;
  bool moved = false;
  editView([&](ViewState& v) {
    // A box that sticks out on both sides is left alone, since fitting it to one edge would push
    // it further out at the other.
    if (!(r.x1 > f.x1 && r.x2 < f.x2)) {
      // With the view from 0 to 800 and the box from -100 to -60, viewX grows by 100 + 40 = 140
      // and the box lands at 40 to 80. On the right the box just meets the edge: an x2 of 850
      // takes 50 off.
      if (r.x1 > f.x1) {
        // The frame comes back one frame width inside the left edge.
        v.viewX += (r.x1 - f.x1) + (f.x2 - f.x1);
        moved = true;
      }
      if (r.x2 < f.x2) {
        v.viewX -= f.x2 - r.x2;
        moved = true;
      }
    }
    if (!(f.y1 < r.y1 && r.y2 < f.y2)) {
      if (f.y1 < r.y1) {
        v.viewY += r.y1 - f.y1;
        moved = true;
      }
      if (r.y2 < f.y2) {
        v.viewY -= f.y2 - r.y2;
        moved = true;
      }
    }
  });
  static_cast<void>(pass);
  if (moved) {
    if (links_.window->isPlaying()) {
      // The box belongs to the old scroll position. Clearing it makes later paints return early
      // above until a new box is set, so the same offset is not added twice.
      doc_.selection.firstBox.set(0.0f, 0.0f, 0.0f, 0.0f);
      postCode(kFollowPlaybackCode);
    } else {
      postCode(kRelayoutCode);
    }
  }
  return true;
}

void ScoreEngine::markEntries(PaintPass& pass) {
  GraphicsHub& hub = pass.hub;
  const float zoom = pass.zoom;
  if (const PositionRecord* anchor = doc_.selection.getAnchor()) {
    // Layout may have moved the element since the anchor was set, so a copy gets a new box and
    // replaces the anchor, which getAnchor hands out as const.
    PositionRecord resolved = *anchor;
    resolved.resolveBox(&doc_.root, &doc_.spanShapes, &doc_.textBlocks);
    doc_.selection.setAnchor(resolved);
  }
  BoxValue& all = doc_.selection.secondBox;
  // secondBox collects the union of the entry boxes in layout units, while firstBox holds window
  // pixels. With nothing selected it keeps the unset edges.
  all.set(BoxValue::kUnsetEdge, BoxValue::kUnsetEdge, BoxValue::kUnsetEdge, BoxValue::kUnsetEdge);
  for (PositionRecord& entry : doc_.selection.entries) {
    // Whole events are marked unless the selection is of single parts.
    if (!doc_.selection.singleEvent) entry.partIndex = PositionRecord::kUnset;
    entry.resolveBox(&doc_.root, &doc_.spanShapes, &doc_.textBlocks);
    const BoxValue& b = entry.box;
    // Read once before x1 changes, so that the first entry supplies the four edges. Boxes from 10
    // to 20 and from 15 to 40 then give x1 10 and x2 40.
    const bool fresh = all.x1 == BoxValue::kUnsetEdge;
    if (fresh || b.x1 < all.x1) all.x1 = b.x1;
    if (fresh || b.y1 < all.y1) all.y1 = b.y1;
    if (fresh || b.x2 > all.x2) all.x2 = b.x2;
    if (fresh || b.y2 > all.y2) all.y2 = b.y2;
  }

  hub.setStrokeWidth(pass.markWidth);
  hub.setColor(kBlue);
  hub.setPaintMode(kOutlineMode);
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const bool single = doc_.selection.size() == 1;
  // Filled marks are gathered and painted after the loop, because overlapping translucent fills
  // would darken where they meet.
  std::vector<BoxValue> marks;
  for (int i = 0; i < doc_.selection.size(); ++i) {
    const PositionRecord& entry = doc_.selection.entries[static_cast<std::size_t>(i)];
    // With no drag these levels are all -1, so an entry with a set level is not skipped here.
    if (sameLevels(entry, pass.dragged)) continue;
    const Text description = doc_.selection.describeEntry(i);
    if (words::has(description, texts::kSelectedTextBlock)) {
      TextBlock* block = doc_.textBlocks.at(entry.textBlockIndex);
      if (block == nullptr) continue;
      if (block->anchorId > 0) {
        if (!marksAnchoredBlock(block->anchorId)) continue;
        block->box.drawScaled(hub, 0, 0, zoom);
        doc_.selection.firstBox.setScaled(block->box.x1, block->box.y1, block->box.x2, block->box.y2, zoom);
      } else {
        hub.setColor(kMagenta);
        {
          const ZoomedHub zoomed(hub, zoom);
          block->draw(hub, false, 0.0f, 0.0f);
        }
        doc_.selection.firstBox.setScaled(block->box.x1, block->box.y1, block->box.x2, block->box.y2, zoom);
      }
      continue;
    }
    if (words::has(description, texts::kSelectedShape)) {
      hub.setColor(kMagenta);
      const ShapeTextPainter* shape = doc_.spanShapes.getShape(entry.shapeIndex);
      if (shape == nullptr) continue;
      hub.setPaintMode(kOutlineMode);
      {
        const ZoomedHub zoomed(hub, zoom);
        shape->drawFromFields(hub, false, 0.0f, 0.0f);
      }
      hub.setColor(kGrey);
      hub.setPaintMode(kOutlineMode);
      // The elements at both ends are outlined to show what the shape is attached to; an end that
      // does not resolve is passed over.
      for (const PositionRecord* end : {&shape->startPos, &shape->endPos}) {
        if (const BoxValue* joined = doc_.root.resolveBox(*end)) joined->drawScaled(hub, 0, 0, zoom);
      }
      doc_.selection.firstBox.setScaled(shape->box.x1, shape->box.y1, shape->box.x2, shape->box.y2, zoom);
      continue;
    }
    if (single) {
      // A single element is shown by the anchor cursor instead.
      if (words::has(description, texts::kSelectedPart)) continue;
      if (anchor != nullptr && sameLevels(entry, *anchor) &&
          (entry.rowIndex >= 0 || entry.rowIndex == PositionRecord::kWholeBar)) {
        continue;
      }
    }
    // With several entries, or with an entry in a group row, the anchor gets its mark here and the
    // cursor must not cover it.
    if (anchor != nullptr && sameLevels(entry, *anchor)) pass.anchorSeen = true;
    if (pass.barDrawn(entry.barIndex) && doc_.root.hasExtent(entry) && entry.eventIndex >= 0) {
      const float cx = entry.box.centerX();
      const float cy = entry.box.centerY();
      bool covered = false;
      // A box whose centre lies in an earlier mark adds none: after a mark from 0 to 40 on both
      // axes, a box from 10 to 30 with its centre at 20 is dropped. The result depends on the
      // order of the entries.
      for (const BoxValue& mark : marks) covered = covered || mark.hitTest(cx, cy);
      if (!covered) marks.push_back(entry.box);
    }
    if (PositionRecord::isGroupRow(entry.rowIndex) && pass.barDrawn(entry.barIndex)) {
      if (const ElementOps* bar = doc_.root.getPart(entry.barIndex)) {
        const ZoomedHub zoomed(hub, zoom);
        // The dereference relies on isGroupRow accepting just the rows that groupOf knows; a
        // further group row has to be added to both.
        drawGroupGlyphs(hub, *groupOf(*bar, entry.rowIndex), entry.eventIndex, entry.partIndex);
      }
    }
  }
  const ArgbColor fill = UnitHelpers::colorFromText(texts::kSelectionFillColour).value_or(kBlue);
  hub.setColorAlpha(fill, kMarkAlpha);
  hub.setPaintMode(kFillMode);
  for (const BoxValue& mark : marks) mark.drawScaled(hub, 0, 0, zoom);
}

void ScoreEngine::paintAnchorCursor(PaintPass& pass) {
  const PositionRecord* anchorPointer = doc_.selection.getAnchor();
  if (anchorPointer == nullptr || pass.anchorSeen || anchorPointer->shapeIndex >= 0 ||
      anchorPointer->textBlockIndex >= 0) {
    return;
  }
  const PositionRecord anchor = *anchorPointer;
  GraphicsHub& hub = pass.hub;
  const float zoom = pass.zoom;
  const float w1 = pass.markWidth;
  ElementPainter* element = doc_.root.findElement(anchor);

  const BoxValue box = anchorMarkBox(anchor);
  BoxValue& frame = doc_.selection.firstBox;
  frame.setScaled(box.x1, box.y1, box.x2, box.y2, zoom);
  if (anchor.eventIndex >= 0 && anchor.partIndex >= 0 && anchor.subPartCode >= 0 && element != nullptr) {
    // The one code picks both the list and the item in it. The item is repainted in place, and the
    // cursor below still follows.
    ConnectorPainter* list = element->linkList(anchor.subPartCode);
    const int index = PositionRecord::connectorItemIndex(anchor.subPartCode);
    if (list != nullptr && index < list->size()) {
      hub.setColor(kMagenta);
      hub.setPaintMode(kFillMode);
      const BoxValue itemBox = list->item(index)->bounds;
      const ZoomedHub zoomed(hub, zoom);
      list->drawItemAt(hub, index, itemBox.x1, itemBox.y1);
    }
  }

  // From here the anchor's levels choose the mark, from the header part through group rows and the
  // whole bar to cell, event and single part. Red stays for the branches that set no colour of
  // their own.
  hub.setColor(kRed);
  hub.setPaintMode(kOutlineMode);
  hub.setStrokeWidth(w1);
  if (anchor.eventIndex == PositionRecord::kHeaderNode && anchor.partIndex >= 0) {
    hub.setColor(kMagenta);
    if (element != nullptr) element->bounds.drawScaled(hub, 0, 0, zoom);
  } else if (anchor.rowIndex < 0) {
    hub.setColor(kMagenta);
    hub.setPaintMode(kFillMode);
    const ZoomedHub zoomed(hub, zoom);
    if (anchor.eventIndex >= 0) {
      if (element != nullptr) element->paintAtOrigin(hub);
    } else if (const ElementOps* bar = doc_.root.getPart(anchor.barIndex)) {
      if (const ElementGroup* group = groupOf(*bar, anchor.rowIndex)) {
        drawGroupGlyphs(hub, *group, anchor.eventIndex, anchor.partIndex);
        // For the group's bar-line rows the part level is a row number, so the blue rectangle
        // spans that row's height across the group.
        const ElementRecord* cell = bar->getRecord(anchor.partIndex);
        if (anchor.eventIndex == kGroupRowsEvent && cell != nullptr) {
          hub.setColor(kBlue);
          hub.setPaintMode(kOutlineMode);
          hub.drawRect(group->box.x1 - w1, cell->box.y1, group->box.x2 + w1, cell->box.y2);
        }
      } else if (anchor.rowIndex == PositionRecord::kWholeBar && bar->box.isSet) {
        hub.setColor(kBlue);
        hub.setPaintMode(kOutlineMode);
        bar->box.drawOffset(hub, 0.0f, 0.0f);
      }
    }
  } else if (anchor.eventIndex < 0) {
    if (!words::has(doc_.selection.describeAnchor(), texts::kSelectedPart)) {
      // An insertion caret at the cell's left edge.
      frame.x2 = frame.x1;
      // frame is firstBox itself, so narrowing it leaves the caret's place there and not the whole
      // cell.
      hub.drawLine(frame.x1, frame.y1, frame.x1, frame.y2);
    }
  } else if (anchor.partIndex < 0) {
    const ArgbColor fill = UnitHelpers::colorFromText(texts::kSelectionFillColour).value_or(kBlue);
    hub.setColorAlpha(fill, kMarkAlpha);
    hub.setPaintMode(kFillMode);
    anchor.box.drawScaled(hub, 0, 0, zoom);
  } else {
    switch (windowCursorSide()) {
      case kSideCentre: {
        hub.setColor(kMagenta);
        hub.setPaintMode(kFillMode);
        const ZoomedHub zoomed(hub, zoom);
        if (element != nullptr) element->paintAtOrigin(hub);
        break;
      }
      case kSideLeft:
      case kSideLeftGreen:
        hub.setColor(kGreen);
        hub.drawLine(frame.x1, frame.y1, frame.x1, frame.y2);
        break;
      case kSideRight:
        hub.drawLine(frame.x2, frame.y1, frame.x2, frame.y2);
        break;
      case kSideTop:
        hub.drawLine(frame.x1, frame.y1, frame.x2, frame.y1);
        break;
      case kSideBottom:
        hub.drawLine(frame.x1, frame.y2, frame.x2, frame.y2);
        break;
      case kSideLeftTick:
        hub.drawLine(frame.x1, frame.y1, frame.x1, frame.y2);
        hub.drawLine(frame.x1 - pass.handleLength, frame.y1, frame.x1, frame.y1);
        break;
      case kSideRightTick:
        hub.drawLine(frame.x2, frame.y1, frame.x2, frame.y2);
        hub.drawLine(frame.x2, frame.y1, frame.x2 + pass.handleLength, frame.y1);
        break;
      case kSideRightGreen:
        hub.setColor(kGreen);
        hub.drawLine(frame.x2, frame.y1, frame.x2, frame.y2);
        break;
      default:
        break;
    }
  }
}

// The handle sits above and to the left of the row's cell in the first bar of the anchor's line,
// whichever bar of the line holds the anchor. It appears in view mode 0.
void ScoreEngine::paintRowHandle(PaintPass& pass) {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0) return;
  const LayoutLine* line = doc_.renderer.findLineOfElement(anchor->barIndex);
  const ElementOps* firstBar = line != nullptr ? doc_.root.getPart(line->firstIndex) : nullptr;
  const ElementRecord* cell = firstBar != nullptr ? firstBar->getRecord(anchor->rowIndex) : nullptr;
  const ItemRecord* row = doc_.rows.getItem(anchor->rowIndex);
  if (cell == nullptr || row == nullptr || links_.window == nullptr || links_.window->viewMode() != 0) return;
  // Dividing by the zoom in percent keeps the handle the same size on screen: 20 pixels at zoom
  // 200 become 10 layout units, which the draw scales back to 20.
  const float reach = numbers::divideFloat(
      UnitHelpers::mmToPixelsAt(static_cast<float>(kRowHandleMm), appState_.dpi.load()) * 100.0f, pass.zoom);
  DragHandle& handle = pass.handle;
  handle.handleBox.set(cell->box.x1 - reach, cell->box.y1 - reach, cell->box.x1, cell->box.y1);
  handle.handleScale = row->fontSize;
  // Read before the blue is set, so that the colour can be put back; the shift by 24 takes out its
  // alpha byte, which setColorAlpha wants on its own.
  const ArgbColor previous = pass.hub.getColor();
  pass.hub.setColor(kBlue);
  pass.hub.setPaintMode(kOutlineMode);
  handle.handleBox.drawScaled(pass.hub, 0, 0, pass.zoom);
  pass.hub.setColorAlpha(previous, static_cast<int>(previous >> 24));
}

}  // namespace vexnor
