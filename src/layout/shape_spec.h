// A span shape's specification: the sixteen fields that redraw it without laying the page
// out, written as one text. Integers in decimal, floats as the shortest text that reads back;
// the label and the font spec are Base64-marked when they would otherwise split (see
// texts::kShapeSpecSeparator), so any label comes back whole.
#pragma once

#include <optional>

#include "foundation/text.h"
#include "layout/shape_drawing.h"

namespace vexnor {

struct ShapeSpec {
  static constexpr int kFieldCount = 16;

  int kind = 0;
  int startBar = -1;
  int endBar = -1;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float width = 0.0f;   // x2 - x1
  float height = 0.0f;  // y2 - y1
  Text label;
  Text fontSpec;
  float size = 0.0f;
  float offset = 0.0f;
  float bow = 0.0f;
  int direction = 0;
  float strokeWidth = 0.0f;  // the drawing context's, when the shape was laid out
  float angle = 0.0f;
  int rowType = 0;

  // The shape's field text, drawn with that stroke width.
  static ShapeSpec of(const ShapeDrawing& shape, float strokeWidth);
  // The shape with its (x1, y1) at (x, y) and its far corner width and height away.
  ShapeDrawing at(float x, float y) const;

  Text toText() const;
  // None unless the text has exactly sixteen fields (empty fields at the end dropped) and
  // kind, startBar, endBar and every float field but the angle read as numbers. The others
  // are lenient: direction and rowType read as 0 unless they are an optionally negative run
  // of digits, the angle as 0 unless digits with at most one point, and a negative stroke
  // width as 0.
  static std::optional<ShapeSpec> parse(TextView text);

  bool operator==(const ShapeSpec&) const = default;
};

}  // namespace vexnor
