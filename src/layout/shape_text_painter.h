// One span shape: a mark that runs between two positions of the score on one line. Curves and
// tuplet brackets (kinds 1 and 9), wedges opening and closing to the right (5 and 6), a
// bracket over bars (7), a line with a text in its middle (8), a dashed line (13), a row of
// symbol glyphs (14), a line with an end text (18) and a number between two positions (110);
// the sign of the kind tells from which end the span was made and leaves the shape as it is.
//
// Laying a shape out writes its specification (ShapeSpec) and draws it; the view painting
// and the drag handle draw it again later from the field text alone. The span layout
// also keeps its spans in these records.
#pragma once

#include "foundation/text.h"
#include "layout/shape_drawing.h"
#include "model/box_value.h"
#include "model/position_record.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class ShapeTextPainter {
 public:
  // Kinds as drawn (the magnitude of the kind).
  static constexpr int kCurveKind = 1;
  static constexpr int kCrescendoKind = 5;
  static constexpr int kDecrescendoKind = 6;
  static constexpr int kBracketKind = 7;
  static constexpr int kMiddleTextKind = 8;
  static constexpr int kTupletKind = 9;
  static constexpr int kDashedKind = 13;
  static constexpr int kGlyphRowKind = 14;
  static constexpr int kEndTextKind = 18;
  static constexpr int kNumberKind = 110;

  // The state gives the size unit and the line weight; not owned.
  explicit ShapeTextPainter(const CommonUtil* appState);

  // Writes `spec` from the shape and the hub's stroke width, then draws the shape.
  void layoutAndDraw(GraphicsHub& hub, const ShapeDrawing& shape);
  // Draws the shape `spec` describes, with the stroke width it was laid out with, at its own
  // place or, with useGiven, with its (x1, y1) at (x, y). A specification that does not parse
  // draws nothing and gives false.
  bool drawFromFields(GraphicsHub& hub, bool useGiven, float x, float y) const;

  // Turns the hub by the shape's angle about (x1, y1), draws by kind and turns it back. Kinds
  // not listed above draw nothing.
  void drawShape(GraphicsHub& hub, const ShapeDrawing& shape) const;
  // A curve, tie or tuplet bracket between a = x1 + g and b = x2 - g, g a fifth of the size.
  void drawCurve(GraphicsHub& hub, const ShapeDrawing& shape) const;

  PositionRecord startPos;
  PositionRecord endPos;
  const CommonUtil* appState;
  int kind = 0;
  float offset = 0.0f;      // placed height in the span's band
  float baseHeight = 0.0f;  // the span's own height
  BoxValue box;
  Text spec;

 private:
  void drawNumber(GraphicsHub& hub, const ShapeDrawing& shape) const;
  void drawWedge(GraphicsHub& hub, const ShapeDrawing& shape, int magnitude) const;
  void drawBracket(GraphicsHub& hub, const ShapeDrawing& shape) const;
  void drawMiddleText(GraphicsHub& hub, const ShapeDrawing& shape) const;
  void drawDashed(GraphicsHub& hub, const ShapeDrawing& shape) const;
  void drawGlyphRow(GraphicsHub& hub, const ShapeDrawing& shape) const;
  void drawEndText(GraphicsHub& hub, const ShapeDrawing& shape) const;
  // The arms of a tuplet bracket with the number n in the gap between them.
  void drawTupletBracket(GraphicsHub& hub, const ShapeDrawing& shape, float a, float b, float chordY,
                         float outerY, int n) const;

  // The label before the label separator and after it (empty when there is none).
  struct LabelParts {
    TextView first;
    TextView second;
  };
  static LabelParts splitLabel(TextView label);
  // The height of a dashed line or glyph row in the band: its middle, or the top (direction
  // 1) or 0.8 down (direction 2).
  static float bandY(const ShapeDrawing& shape);

  // The text at x with its baseline so far below y that the font's height is centred on y.
  static void drawCentredOn(GraphicsHub& hub, TextView text, float x, float y);

  float scaleBySize(float size, float k) const;
  // The thickness of a tie at its middle.
  float tieThickness() const;
};

}  // namespace vexnor
