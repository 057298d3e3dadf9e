// Span shapes: the field text written and read back, and every kind but the curves
// (shape_text_painter_curve.cpp).
#include "layout/shape_text_painter.h"

#include <limits>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/layout_texts.h"
#include "layout/shape_spec.h"

namespace vexnor {

namespace {

// Wedges: the edges lie 0.2 and 0.8 of the bow down, the point halfway between; an end on
// another line narrows to 0.18 and 0.42 of the bow below the top edge.
constexpr float kWedgeTop = 0.2f;
constexpr float kWedgeOpening = 0.6f;
constexpr float kWedgeMiddle = 0.3f;
constexpr float kWedgeNarrowTop = 0.18f;
constexpr float kWedgeNarrowBottom = 0.42f;
// A bracket's hooks are 0.8 of the bow long; an end text is fitted into 0.8 of it.
constexpr float kHookShare = 0.8f;
constexpr float kEndTextShare = 0.8f;
// Glyph rows and dashed lines of direction 2 lie 0.8 of the bow down.
constexpr float kLowBandShare = 0.8f;
// The gap around a shape's number, in size units.
constexpr float kNumberInset = 0.2f;

int magnitudeOf(int kind) { return kind < 0 && kind != std::numeric_limits<int>::min() ? -kind : kind; }

}  // namespace

ShapeTextPainter::ShapeTextPainter(const CommonUtil* appState) : appState(appState) { box.reset(); }

void ShapeTextPainter::layoutAndDraw(GraphicsHub& hub, const ShapeDrawing& shape) {
  spec = ShapeSpec::of(shape, hub.strokeWidth()).toText();
  drawShape(hub, shape);
}

bool ShapeTextPainter::drawFromFields(GraphicsHub& hub, bool useGiven, float x, float y) const {
  const std::optional<ShapeSpec> fields = ShapeSpec::parse(spec);
  if (!fields) return false;
  hub.setStrokeWidth(fields->strokeWidth);
  drawShape(hub, useGiven ? fields->at(x, y) : fields->at(fields->x1, fields->y1));
  return true;
}

void ShapeTextPainter::drawShape(GraphicsHub& hub, const ShapeDrawing& shape) const {
  // No turn at all for an unturned shape, so nothing of the hub's transform drifts.
  const bool turned = shape.angle != 0.0f;
  if (turned) hub.rotate(shape.x1, shape.y1, shape.angle);
  const int magnitude = magnitudeOf(shape.kind);
  switch (magnitude) {
    case kNumberKind:
      drawNumber(hub, shape);
      break;
    case kCurveKind:
    case kTupletKind:
      drawCurve(hub, shape);
      break;
    case kCrescendoKind:
    case kDecrescendoKind:
      drawWedge(hub, shape, magnitude);
      break;
    case kBracketKind:
      drawBracket(hub, shape);
      break;
    case kMiddleTextKind:
      drawMiddleText(hub, shape);
      break;
    case kDashedKind:
      drawDashed(hub, shape);
      break;
    case kGlyphRowKind:
      drawGlyphRow(hub, shape);
      break;
    case kEndTextKind:
      drawEndText(hub, shape);
      break;
    default:
      break;
  }
  if (turned) hub.rotate(shape.x1, shape.y1, -shape.angle);
}

ShapeTextPainter::LabelParts ShapeTextPainter::splitLabel(TextView label) {
  const TextView separator = texts::kShapeLabelSeparator;
  const std::size_t at = label.find(separator);
  if (at == TextView::npos) return {label, TextView()};
  return {label.substr(0, at), label.substr(at + separator.size())};
}

float ShapeTextPainter::bandY(const ShapeDrawing& shape) {
  if (shape.direction == 1) return shape.y1;
  if (shape.direction == 2) return shape.y1 + kLowBandShare * shape.bow;
  return shape.y1 + shape.bow / 2.0f;
}

void ShapeTextPainter::drawCentredOn(GraphicsHub& hub, TextView text, float x, float y) {
  hub.drawText(text, x, y + static_cast<float>(hub.getFontHeight()) / 2.0f);
}

float ShapeTextPainter::scaleBySize(float size, float k) const {
  const float zoom = appState != nullptr ? appState->zoom.load() : 0.0f;
  return CommonUtil::scaleBySize(zoom, size, k);
}

float ShapeTextPainter::tieThickness() const {
  const int weight = appState != nullptr ? appState->lineWeightPercent.load() : 100;
  return scaleBySize(36.0f, 0.23f) * 1.5f * static_cast<float>(weight) / 100.0f;
}

// ---- Kinds ----------------------------------------------------------------------

void ShapeTextPainter::drawNumber(GraphicsHub& hub, const ShapeDrawing& shape) const {
  hub.setPaintMode(0);
  hub.setFont(shape.fontSpec);
  hub.setFontSize(shape.size);
  const float g = scaleBySize(shape.size, kNumberInset);
  const int n = numbers::remainder(CommonUtil::parseIndexPair(shape.label), 1000);
  if (!shape.hasStart() || !shape.hasEnd() || n <= 0) return;
  hub.pushFont(shape.fontSpec, shape.size);
  const Text number = numbers::formatInt(n);
  const float left = shape.x1 + g;
  const float right = shape.x2 - g;
  const float width = static_cast<float>(hub.getTextWidth(number));
  hub.drawText(number, left + (right - left - width) / 2.0f, shape.y1 + shape.bow);
  hub.popFont();
}

void ShapeTextPainter::drawWedge(GraphicsHub& hub, const ShapeDrawing& shape, int magnitude) const {
  const float s = shape.bow;
  const float v = shape.y1 + kWedgeTop * s;
  const float bottom = v + kWedgeOpening * s;
  const float middle = v + kWedgeMiddle * s;
  const float narrowTop = v + kWedgeNarrowTop * s;
  const float narrowBottom = v + kWedgeNarrowBottom * s;
  if (magnitude == kCrescendoKind) {
    // Begun on an earlier line: already open a little at the line's start.
    const float fromTop = shape.hasStart() ? middle : narrowTop;
    const float fromBottom = shape.hasStart() ? middle : narrowBottom;
    hub.drawLine(shape.x1, fromTop, shape.x2, v);
    hub.drawLine(shape.x1, fromBottom, shape.x2, bottom);
  } else {
    // Going on to a later line: not yet closed at the line's end.
    const float toTop = shape.hasEnd() ? middle : narrowTop;
    const float toBottom = shape.hasEnd() ? middle : narrowBottom;
    hub.drawLine(shape.x1, v, shape.x2, toTop);
    hub.drawLine(shape.x1, bottom, shape.x2, toBottom);
  }
}

void ShapeTextPainter::drawBracket(GraphicsHub& hub, const ShapeDrawing& shape) const {
  const LabelParts parts = splitLabel(shape.label);
  const float hook = kHookShare * shape.bow;
  // The line runs level from a start on this line; a bracket that only ends here runs to the
  // far corner. Each hook hangs from the end of the line it closes.
  const float endY = shape.hasStart() || !shape.hasEnd() ? shape.y1 : shape.y2;
  hub.drawLine(shape.x1, shape.y1, shape.x2, endY);
  if (shape.hasStart() && parts.first != texts::kShapeNoHookText) {
    hub.drawLine(shape.x1, shape.y1, shape.x1, shape.y1 + hook);
  }
  if (shape.hasEnd() && parts.second != texts::kShapeNoHookText) {
    hub.drawLine(shape.x2, endY, shape.x2, endY + hook);
  }
}

void ShapeTextPainter::drawMiddleText(GraphicsHub& hub, const ShapeDrawing& shape) const {
  hub.setPaintMode(0);
  const TextView text = splitLabel(shape.label).first;
  hub.pushFont(shape.fontSpec, shape.size);
  const float textWidth = static_cast<float>(hub.getTextWidth(text));
  const float lineY = shape.y1 + shape.bow / 2.0f;
  const float textX = shape.x1 + (shape.x2 - shape.x1 - textWidth) / 2.0f;
  drawCentredOn(hub, text, textX, lineY);
  hub.setFont(texts::kShapeMiddleSpacerFontSpec);
  hub.setFontSize(shape.size);
  const float spacer = static_cast<float>(hub.getTextWidth(texts::kShapeMiddleSpacer));
  drawCentredOn(hub, texts::kShapeMiddleSpacer, textX + textWidth, lineY);
  hub.popFont();

  // The line stops a spacer's width short of the text on both sides.
  const float gapLeft = textX - spacer;
  const float gapRight = textX + textWidth + spacer;
  if (gapLeft > shape.x1) hub.drawLine(shape.x1, lineY, gapLeft, lineY);
  if (shape.x2 > gapRight) hub.drawLine(gapRight, lineY, shape.x2, lineY);
  const float endLine = shape.bow / 2.0f;
  if (shape.hasStart()) hub.drawLine(shape.x1, lineY, shape.x1, lineY + endLine);
  if (shape.hasEnd()) hub.drawLine(shape.x2, lineY, shape.x2, lineY + endLine);
}

void ShapeTextPainter::drawDashed(GraphicsHub& hub, const ShapeDrawing& shape) const {
  const float y = bandY(shape);
  hub.drawDashedLine(shape.x1, y, shape.x2, y);
  const LabelParts parts = splitLabel(shape.label);
  const float reach = shape.bow / 4.0f;
  if (shape.hasStart() && parts.first == texts::kShapeEndLineText) {
    hub.drawLine(shape.x1, y - reach, shape.x1, y + reach);
  }
  if (shape.hasEnd() && parts.second == texts::kShapeEndLineText) {
    hub.drawLine(shape.x2, y - reach, shape.x2, y + reach);
  }
}

void ShapeTextPainter::drawGlyphRow(GraphicsHub& hub, const ShapeDrawing& shape) const {
  hub.setPaintMode(0);
  const float y = bandY(shape);
  hub.drawSymbolText(shape.x1, y, shape.x2, y + shape.bow);
}

void ShapeTextPainter::drawEndText(GraphicsHub& hub, const ShapeDrawing& shape) const {
  const float s = shape.bow;
  const float t = shape.y1 + (s - hub.strokeWidth()) / 2.0f;
  hub.drawLine(shape.x1, t, shape.x2, t);
  const TextView second = splitLabel(shape.label).second;
  if (second.empty()) return;
  const bool reversed = shape.x1 > shape.x2;
  const TextView text =
      reversed && second == texts::kShapeArrowText ? TextView(texts::kShapeReversedArrowText) : second;
  // Filled like every other text of a shape, whatever mode the line was drawn in.
  hub.setPaintMode(0);
  // Fitted from the shape's own size, so that the text does not depend on the hub's last size.
  hub.setFont(texts::kShapeEndTextFontSpec);
  hub.setFontSize(shape.size);
  hub.fitFontToBox(text, s, kEndTextShare * s);
  // The text stands beyond the line's end, on the side the line runs to.
  const float width = static_cast<float>(hub.getTextWidth(text));
  drawCentredOn(hub, text, reversed ? shape.x2 - width : shape.x2, t);
}

}  // namespace vexnor
