// Brackets over bars: a bar whose opening group's symbol is the bracket kind opens one, a
// bar whose closing group's symbol is its negation closes it. Each drawn bracket is a span
// shape (so that it can be hit and dragged) with the opening symbol's text as its label.
#include <algorithm>

#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/position_record.h"

namespace vexnor {
namespace {

constexpr ArgbColor kInk = 0xFF000000;
constexpr int kBracketKind = ShapeTextPainter::kBracketKind;
// The label's baseline sits this far down the bracket, and its size fills at most this share
// of the bracket's height.
constexpr float kLabelBaseline = 0.8f;
constexpr float kLabelHeightShare = 0.64f;
constexpr float kLabelWidthLimit = 10000.0f;

// Both group codes travel in the row field, with the event fixed at 0, so a bracket end names a
// bar and one of its groups rather than a cell.
PositionRecord bracketEnd(int bar, int groupCode) {
  PositionRecord at;
  at.barIndex = bar;
  at.rowIndex = groupCode;
  at.eventIndex = 0;
  return at;
}

// The opening symbol's text drawn inside the bracket's start, as large as fits.
void drawBracketLabel(GraphicsHub& hub, const ElementPainter& opening, float x, float y, float height) {
  if (opening.nameText.empty()) return;
  // Measured at the symbol's own size first, since the fitted size below is a ratio of these
  // measurements. The font is popped before the early return so that the hub's font stack stays
  // balanced.
  hub.pushFont(opening.fontSpec, opening.size);
  const float width = static_cast<float>(hub.getTextWidth(opening.nameText));
  const float textHeight = static_cast<float>(hub.getFontHeight());
  hub.popFont();
  if (width <= 0.0f || textHeight <= 0.0f) return;
  // The smaller of two scalings wins. With size 20, text 100 wide and 25 high, and height 50, the
  // width allows 20 * 10000 / 100 = 2000 and the height 0.64 * 50 * 20 / 25 = 25.6, so 25.6 is
  // used.
  const float size = std::min(opening.size * kLabelWidthLimit / width,
                              kLabelHeightShare * height * opening.size / textHeight);
  hub.pushFont(opening.fontSpec, size);
  hub.drawText(opening.nameText, static_cast<float>(numbers::roundToInt(x)),
               static_cast<float>(numbers::roundToInt(y)));
  hub.popFont();
}

void markPlaced(ElementPainter& part, float x1, float y1, float x2, float y2) {
  part.bounds.set(x1, y1, x2, y2);
}

}  // namespace

// One pass over the line's bars with at most one bracket pending: openBar is null when none is,
// and the other open values count only while it is set. The boxes and group positions read here
// must already be laid out.
void PageRenderer::drawBracketsOverBars(const LayoutLine& line) {
  ElementOps* openBar = nullptr;
  int openIndex = -1;
  float openX = 0.0f;
  float openY = 0.0f;
  float openHeight = 0.0f;
  float lineRight = 0.0f;
  for (int b = line.firstIndex; b <= line.lastIndex; ++b) {
    ElementOps* bar = reader->getPart(b);
    if (bar == nullptr) break;
    // Kept from the last bar reached, so a bracket still pending after the loop, even one cut
    // short by a missing bar, ends at that bar's right edge.
    lineRight = bar->secondBox.x2;
    ElementGroup& start = bar->openingGroup;
    if (start.symbolPart.kind == kBracketKind) {
      // Brackets don't nest: a new opening ends the pending one at this bar's left edge, drawn as
      // open.
      if (openBar != nullptr)
        drawOpenBracket(openX, openY, bar->secondBox.x1, openY, *openBar, openIndex, openHeight);
      openBar = bar;
      openIndex = b;
      const float height = start.symbolPart.bottomExtent * scale;
      openX = start.box.x2 - static_cast<float>(numbers::roundToInt(hub->strokeWidth())) +
              start.symbolPart.mainWidth * scale;
      // Only a positive line offset lifts the bracket. With firstTop 100 and height 20, an offset
      // of 6 gives 74, while -6 gives 80.
      openY = start.firstTop - std::max(start.lineOffset, 0.0f) - height;
      openHeight = height;
    }
    ElementGroup& end = bar->closingGroup;
    // Tested after the opening, so a bar carrying both symbols opens and closes its own bracket.
    if (end.symbolPart.kind == -kBracketKind) {
      const float x2 = end.box.isSet ? end.box.x1 : bar->secondBox.x2;
      if (openBar != nullptr) {
        drawClosedBracket(openX, openY, x2, openY, *openBar, *bar, openIndex, b, true, openHeight);
      } else {
        // Opened on an earlier line: the bracket runs from the line's start.
        const float height = end.symbolPart.bottomExtent * scale;
        const float y = end.firstTop - std::max(end.lineOffset, 0.0f) - height;
        ElementOps* first = reader->getPart(line.firstIndex);
        // The closing bar stands in for the absent start bar; the false flag keeps its opening
        // symbol from being labelled or given new bounds.
        drawClosedBracket(first->secondBox.x1, y, x2, y, *bar, *bar, -1, b, false, height);
      }
      openBar = nullptr;
    }
  }
  if (openBar != nullptr) drawOpenBracket(openX, openY, lineRight, openY, *openBar, openIndex, openHeight);
}

// Draws a bracket with no closing end on this line. The shape needs a positive width and a shape
// list, but the label and the symbol's bounds are handled either way.
void PageRenderer::drawOpenBracket(float x1, float y, float x2, float labelY, ElementOps& bar, int startBar,
                                   float height) {
  ElementPainter& opening = bar.openingGroup.symbolPart;
  if (x1 < x2 && spanShapes != nullptr) {
    ShapeTextPainter* shape =
        spanShapes->addShape(*reader, kBracketKind, bracketEnd(startBar, PositionRecord::kOpeningGroup),
                             PositionRecord(), x1, y, x2, y + height);
    hub->setColor(kInk);
    if (shape != nullptr) {
      ShapeDrawing drawing;
      drawing.kind = kBracketKind;
      drawing.startBar = startBar;
      drawing.x1 = x1;
      drawing.y1 = y;
      drawing.x2 = x2;
      drawing.y2 = y + height;
      drawing.label = opening.nameText;
      drawing.fontSpec = opening.fontSpec;
      drawing.size = opening.size;
      drawing.offset = height;
      drawing.bow = height;
      shape->layoutAndDraw(*hub, drawing);
    }
  }
  // With x1 = 100, y = 50 and height 40, the label starts at x = 110 with its baseline at 82.
  drawBracketLabel(*hub, opening, x1 + height / 4.0f, y + kLabelBaseline * height, height);
  markPlaced(opening, x1, labelY, x1 + opening.leftWidth + opening.mainWidth, labelY + opening.bottomExtent);
}

void PageRenderer::drawClosedBracket(float x1, float y1, float x2, float y, ElementOps& startBarObject,
                                     ElementOps& endBarObject, int startBar, int endBar, bool hasStart,
                                     float height) {
  ElementPainter& opening = startBarObject.openingGroup.symbolPart;
  ElementPainter& closing = endBarObject.closingGroup.symbolPart;
  const float closingHeight = closing.bottomExtent * scale;
  if (x2 > x1 && spanShapes != nullptr) {
    ShapeTextPainter* shape =
        spanShapes->addShape(*reader, kBracketKind, bracketEnd(startBar, PositionRecord::kOpeningGroup),
                             bracketEnd(endBar, PositionRecord::kClosingGroup), x1, y, x2, y + closingHeight);
    hub->setColor(kInk);
    if (shape != nullptr) {
      ShapeDrawing drawing;
      // The negated kind tells the drawing that this bracket has a closing end; the shape itself
      // is registered under the positive kind in both cases.
      drawing.kind = -kBracketKind;
      drawing.startBar = hasStart ? startBar : -1;
      drawing.endBar = endBar;
      drawing.x1 = x1;
      drawing.y1 = y;
      drawing.x2 = x2;
      drawing.y2 = y + height;
      // The label joins the opening and closing texts, with a default standing in for an empty
      // opening text.
      const TextView openingText =
          opening.nameText.empty() ? TextView(texts::kBracketDefaultLabel) : TextView(opening.nameText);
      drawing.label = Text(openingText) + texts::kShapeLabelSeparator + closing.nameText;
      drawing.fontSpec = opening.fontSpec;
      drawing.size = opening.size;
      drawing.offset = height;
      drawing.bow = height;
      shape->layoutAndDraw(*hub, drawing);
    }
  }
  if (hasStart && opening.kind == kBracketKind)
    drawBracketLabel(*hub, opening, x1 + closingHeight / 4.0f, y1 + kLabelBaseline * height, height);
  if (!hasStart) return;
  markPlaced(opening, x1, y1, x1 + opening.leftWidth + opening.mainWidth, y1 + opening.bottomExtent);
  // The closing symbol's bounds are measured back from the bracket's right end, whereas the
  // opening symbol's run forward from its left end.
  markPlaced(closing, x2 - (closing.leftWidth + closing.mainWidth), y, x2, y + closing.bottomExtent);
}

}  // namespace vexnor
