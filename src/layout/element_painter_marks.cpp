// Drawing marks (upright and turned), single link items, and replaying a
// part's last drawing from its drawing key.
#include <algorithm>
#include <optional>

#include "graphics/graphics_hub.h"
#include "layout/draw_key.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/marker_box.h"
#include "model/position_record.h"

namespace vexnor {

namespace {

// The fields of the two drawing keys, in order.
enum NoteKeyField : std::size_t {
  // The values index the fields of a split drawing key, so their order has to match the order in
  // which the key is written. Inserting or moving a name shifts the meaning of each field after
  // it.
  kNoteScale,
  kNoteX,
  kNoteY,
  kNoteNextX,
  kNoteDotCount,
  kNoteDotWidth,
  kNoteColumnWidth,
  kNoteShowHidden,
  kNoteRowType,
  kNoteRowKind,
  kNoteValueCode,
  kNoteZeroDuration,
  kNoteStrokeWidth,
  kNoteLineMode,
  kNoteRightEdge,
  kNoteLeftEdge,
  // Sixteen fields, against five in a mark's key. The replay tells the two kinds apart by this
  // count alone, so the two counts must stay different.
  kNoteKeyFieldCount
};
enum MarkKeyField : std::size_t {
  kMarkScale,
  kMarkX,
  kMarkY,
  kMarkShowHidden,
  kMarkStrokeWidth,
  kMarkKeyFieldCount
};

constexpr float kOwnLinkSize = 1.0f;
constexpr int kLinks2Mode = 3;
constexpr int kLinks3Mode = 4;

// A note's drawing arguments with the scale and stroke width it was drawn at;
// none when a field does not read.
struct NoteReplay {
  float scale = 0.0f;
  float strokeWidth = 0.0f;
  ElementPainter::NoteDrawing note;
};

// Reads all or nothing, so that a damaged key never yields a half-filled note.
std::optional<NoteReplay> readNoteKey(const DrawKeyFields& fields) {
  const auto scale = fields.number(kNoteScale);
  const auto x = fields.number(kNoteX);
  const auto y = fields.number(kNoteY);
  const auto nextX = fields.number(kNoteNextX);
  const auto dotCount = fields.integer(kNoteDotCount);
  const auto dotWidth = fields.number(kNoteDotWidth);
  const auto columnWidth = fields.number(kNoteColumnWidth);
  const auto showHidden = fields.flag(kNoteShowHidden);
  const auto rowType = fields.integer(kNoteRowType);
  const auto rowKind = fields.integer(kNoteRowKind);
  const auto valueCode = fields.integer(kNoteValueCode);
  const auto zeroDuration = fields.flag(kNoteZeroDuration);
  const auto strokeWidth = fields.number(kNoteStrokeWidth);
  const auto lineMode = fields.integer(kNoteLineMode);
  const auto rightEdge = fields.number(kNoteRightEdge);
  const auto leftEdge = fields.number(kNoteLeftEdge);
  // The tests ask whether each field was read, not what it holds: a zero coordinate or a false
  // flag passes.
  if (!scale || !x || !y || !nextX || !dotCount || !dotWidth || !columnWidth || !showHidden || !rowType ||
      !rowKind || !valueCode || !zeroDuration || !strokeWidth || !lineMode || !rightEdge || !leftEdge) {
    return std::nullopt;
  }
  NoteReplay replay;
  replay.scale = *scale;
  replay.strokeWidth = *strokeWidth;
  // Filled by position, so the order must follow the members of NoteDrawing. Scale and stroke
  // width stay outside because the replay sets them on the part and on the hub.
  replay.note = {*x,       *y,       *nextX,     *dotCount,     *dotWidth, *columnWidth, *showHidden,
                 *rowType, *rowKind, *valueCode, *zeroDuration, *lineMode, *rightEdge,   *leftEdge};
  return replay;
}

}  // namespace

// ---- Marks ---------------------------------------------------------------------

void ElementPainter::drawGlyph(GraphicsHub& drawHub, float x, float y, float angle, bool showHidden,
                               bool skipLinks) {
  drawHub.setFont(fontSpec);
  const float fontSize = scale * size;
  if (drawHub.getFontSize() != fontSize) drawHub.setFontSize(fontSize);
  // Measured only after font and size are set, since the turning centre depends on it: with y =
  // 100 and a height of 20 the centre lies at 110.
  const float t = static_cast<float>(drawHub.getFontHeight());
  // Turned about the middle of the glyph box.
  const float centreX = x + mainWidth / 2.0f;
  const float centreY = y + t / 2.0f;
  // The turn stays on the hub until the opposite turn at the end, about the same centre. A return
  // in between would leave later drawing turned.
  if (angle != 0.0f) drawHub.rotate(centreX, centreY, angle);
  drawPieceText(drawHub, glyphText(), x, y + topExtent, -1.0f, showHidden);
  if (!skipLinks && hasLinkLists()) {
    const float linksTop = (y + topExtent) - fontHeight;
    ConnectorPainter& before = editLinks(2);
    // The third list ends where the glyph begins: with x = 50 and a total width of 12 it starts at
    // 38.
    before.drawBetween(drawHub, kOwnLinkSize, scale, fontHeight, x - before.totalWidth, linksTop, kLinks2Mode,
                       showHidden);
    // The fourth list starts behind the glyph, past its right width and extra advance.
    editLinks(3).drawBetween(drawHub, kOwnLinkSize, scale, fontHeight,
                             ((x + mainWidth) + rightWidth) + extraAdvance(), linksTop, kLinks3Mode,
                             showHidden);
  }
  if (angle != 0.0f) drawHub.rotate(centreX, centreY, -angle);
}

void ElementPainter::drawMark(GraphicsHub& drawHub, float x, float y, bool showHidden) {
  drawMarkRotated(drawHub, x, y, 0.0f, showHidden);
}

void ElementPainter::drawMarkRotated(GraphicsHub& drawHub, float x, float y, float angle, bool showHidden) {
  // The angle is not kept: a replayed mark stands upright.
  setMarkDrawing(drawHub,
                 {.scale = scale, .x = x, .y = y, .flag = showHidden, .strokeWidth = drawHub.strokeWidth()});
  // The key is set before this return, so a mark shown only as an outline can be replayed too.
  // With showHidden off, the placeholder text goes on to drawGlyph like any other.
  if (glyphText() == texts::kPlaceholderText && showHidden) {
    MarkerBox::outline(drawHub, bounds, MarkerBox::kPlaceholderGrey);
    return;
  }
  drawGlyph(drawHub, x, y, angle, showHidden, false);
}

// Returns the code unchanged when it names no list, otherwise the item's index, even if that list
// was never made and nothing is drawn.
int ElementPainter::drawLinkItem(GraphicsHub& drawHub, int code, float x, float y) {
  const int slot = PositionRecord::connectorSlot(code);
  if (slot < 0) return code;
  const int index = PositionRecord::connectorItemIndex(code);
  if (ConnectorPainter* list = madeLinks(slot)) list->drawItem(drawHub, index, true, x, y);
  return index;
}

// ---- Replay ------------------------------------------------------------------------

void ElementPainter::redraw(GraphicsHub& drawHub, bool useGiven, float left, float top) {
  const DrawKeyFields fields(drawKey(), texts::kDrawKeySeparator);
  const bool placeholder =
      glyphText() == texts::kPlaceholderText || glyphText() == texts::kSecondPlaceholderText;
  if (fields.size() == 0) {
    // Never drawn: its box where it would go, when it has one.
    if (!bounds.isSet) return;
    drawHub.setPaintMode(1);
    // The offset moves the box's corner onto the given point: with x1 = 30 and left = 100 it
    // shifts by 70.
    if (useGiven)
      bounds.drawOffset(drawHub, left - bounds.x1, top - bounds.y1);
    else
      bounds.drawOffset(drawHub, 0.0f, 0.0f);
    return;
  }
  if (fields.size() == kNoteKeyFieldCount) {
    std::optional<NoteReplay> replay = readNoteKey(fields);
    if (!replay) return;
    // The part keeps this scale after the replay, and the hub keeps the stroke width; neither is
    // put back.
    scale = replay->scale;
    drawHub.setStrokeWidth(replay->strokeWidth);
    // The given left is the outer edge, so the note starts leftWidth further in: 100 and 8 give
    // 108. The kept nextX belongs to the old place and is replaced by -1.
    if (useGiven) {
      replay->note.x = left + leftWidth;
      replay->note.y = top;
      replay->note.nextX = -1.0f;
    }
    if (isPlaceholderName()) {
      MarkerBox::outline(drawHub, bounds, MarkerBox::kReplayMagenta);
    } else {
      drawNoteName(drawHub, replay->note, true);
    }
    return;
  }
  if (fields.size() == kMarkKeyFieldCount) {
    const auto keptScale = fields.number(kMarkScale);
    const auto drawnX = fields.number(kMarkX);
    const auto drawnY = fields.number(kMarkY);
    // Only scale and position are required here; a mark whose stroke width does not read is still
    // drawn.
    if (!keptScale || !drawnX || !drawnY) return;
    scale = *keptScale;
    const float x = useGiven ? left + leftWidth : *drawnX;
    const float y = useGiven ? top : *drawnY;
    const bool showHidden = fields.isTrue(kMarkShowHidden);
    // An unreadable width falls back to the hub's current one, and a negative width becomes 0.
    drawHub.setStrokeWidth(std::max(fields.number(kMarkStrokeWidth).value_or(drawHub.strokeWidth()), 0.0f));
    if (placeholder) {
      // The bounds still describe the old place, so the outline moves by the difference: drawn at
      // 40 and replayed at 108, it shifts by 68. Without a given position the shift is 0.
      MarkerBox::outline(drawHub, bounds, MarkerBox::kReplayMagenta, x - *drawnX, y - *drawnY);
    } else {
      // Replayed without the link items of the third and fourth lists.
      drawGlyph(drawHub, x, y, 0.0f, showHidden, true);
    }
  }
  // A key of any other length is none this program writes: nothing to replay.
}

// The zeros are not used as a position: with useGiven false the part is replayed where its key
// says, or its box is drawn unshifted if it has no key.
void ElementPainter::paintAtOrigin(GraphicsHub& drawHub) { redraw(drawHub, false, 0.0f, 0.0f); }

}  // namespace vexnor
