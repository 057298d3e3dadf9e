/*
 * Turns a drawn shape into one line of separated text and back, so that it can be drawn again at
 * another place. The path runs from of() through toText() to the stored text, then through parse()
 * and at() to a new ShapeDrawing. Writing goes by call order and reading by field position, so
 * both depend on the same sequence of fields. Label and font texts pass through a marked encoding
 * where they would otherwise upset that sequence.
 */
#include "layout/shape_spec.h"

#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/draw_key.h"
#include "layout/layout_texts.h"

namespace vexnor {

namespace {

// The fields, in the order they are written.
enum Field : std::size_t {
  // These values are the positions parse() reads, so a new field needs the same place here and in
  // toText(), and kFieldCount must match.
  kKind,
  kStartBar,
  kEndBar,
  kX1,
  kY1,
  kWidth,
  kHeight,
  kLabel,
  kFontSpec,
  kSize,
  kOffset,
  kBow,
  kDirection,
  kStrokeWidth,
  kAngle,
  kRowType,
};

// A text that holds the separator would shift every field after it; one that begins with the
// marker would read back as encoded. Both are written marked, every other text as it is.
Text encodeText(TextView text) {
  const TextView marker = texts::kCodecMarker;
  if (text.find(texts::kShapeSpecSeparator) == TextView::npos && !text.starts_with(marker)) {
    return Text(text);
  }
  // The marker in front is what lets decodeText tell an encoded field from a plain one.
  return Text(marker) + TextCodec::encodeUrlSafe(text, texts::kDefaultCharset);
}

Text decodeText(TextView field) { return TextCodec::decodeIfMarked(field, texts::kDefaultCharset); }

// An optionally negative run of digits, else 0.
int lenientInteger(TextView field) { return TextHelpers::integerValue(field).value_or(0); }

// Digits with at most one point, else 0.
float lenientFloat(TextView field) {
  if (!TextHelpers::isNumber(field)) return 0.0f;
  return numbers::parseFloat(field).value_or(0.0f);
}

}  // namespace

ShapeSpec ShapeSpec::of(const ShapeDrawing& shape, float strokeWidth) {
  ShapeSpec spec;
  spec.kind = shape.kind;
  spec.startBar = shape.startBar;
  spec.endBar = shape.endBar;
  spec.x1 = shape.x1;
  spec.y1 = shape.y1;
  // Extents are kept instead of the end point, so the shape can be moved without changing size.
  // From x1 = 10 and x2 = 30 the width is 20, and at(100, y) ends at x2 = 120; a shape drawn
  // leftwards has a negative width.
  spec.width = shape.x2 - shape.x1;
  spec.height = shape.y2 - shape.y1;
  spec.label = shape.label;
  spec.fontSpec = shape.fontSpec;
  spec.size = shape.size;
  spec.offset = shape.offset;
  spec.bow = shape.bow;
  spec.direction = shape.direction;
  spec.strokeWidth = strokeWidth;
  spec.angle = shape.angle;
  spec.rowType = shape.rowType;
  return spec;
}

// The given point replaces the stored x1 and y1. ShapeDrawing has no stroke width, so a caller
// that redraws must take it from the spec itself.
ShapeDrawing ShapeSpec::at(float x, float y) const {
  ShapeDrawing shape;
  shape.rowType = rowType;
  shape.kind = kind;
  shape.startBar = startBar;
  shape.endBar = endBar;
  shape.x1 = x;
  shape.y1 = y;
  shape.x2 = x + width;
  shape.y2 = y + height;
  shape.label = label;
  shape.fontSpec = fontSpec;
  shape.size = size;
  shape.offset = offset;
  shape.bow = bow;
  shape.direction = direction;
  shape.angle = angle;
  return shape;
}

Text ShapeSpec::toText() const {
  return DrawKey(texts::kShapeSpecSeparator)
      .addInt(kind)
      .addInt(startBar)
      .addInt(endBar)
      .addFloat(x1)
      .addFloat(y1)
      .addFloat(width)
      .addFloat(height)
      .addText(encodeText(label))
      .addText(encodeText(fontSpec))
      .addFloat(size)
      .addFloat(offset)
      .addFloat(bow)
      .addInt(direction)
      .addFloat(strokeWidth)
      .addFloat(angle)
      .addInt(rowType)
      .joined();
}

std::optional<ShapeSpec> ShapeSpec::parse(TextView text) {
  const DrawKeyFields fields(text, texts::kShapeSpecSeparator);
  // The count must match exactly, since one missing or extra field would put later values under
  // the wrong names.
  if (fields.size() != kFieldCount) return std::nullopt;
  const auto kindValue = fields.integer(kKind);
  const auto startValue = fields.integer(kStartBar);
  const auto endValue = fields.integer(kEndBar);
  const auto x1Value = fields.number(kX1);
  const auto y1Value = fields.number(kY1);
  const auto widthValue = fields.number(kWidth);
  const auto heightValue = fields.number(kHeight);
  const auto sizeValue = fields.number(kSize);
  const auto offsetValue = fields.number(kOffset);
  const auto bowValue = fields.number(kBow);
  const auto strokeValue = fields.number(kStrokeWidth);
  // One unreadable value among these rejects the whole text, whereas direction, angle and row type
  // fall back to 0 below.
  if (!kindValue || !startValue || !endValue || !x1Value || !y1Value || !widthValue || !heightValue ||
      !sizeValue || !offsetValue || !bowValue || !strokeValue) {
    return std::nullopt;
  }
  ShapeSpec spec;
  spec.kind = *kindValue;
  spec.startBar = *startValue;
  spec.endBar = *endValue;
  spec.x1 = *x1Value;
  spec.y1 = *y1Value;
  spec.width = *widthValue;
  spec.height = *heightValue;
  spec.label = decodeText(*fields.text(kLabel));
  spec.fontSpec = decodeText(*fields.text(kFontSpec));
  spec.size = *sizeValue;
  spec.offset = *offsetValue;
  spec.bow = *bowValue;
  spec.direction = lenientInteger(*fields.text(kDirection));
  // A negative stroke width is read as 0, so a parsed spec can differ here from the text it came
  // from.
  spec.strokeWidth = *strokeValue < 0.0f ? 0.0f : *strokeValue;
  spec.angle = lenientFloat(*fields.text(kAngle));
  spec.rowType = lenientInteger(*fields.text(kRowType));
  return spec;
}

}  // namespace vexnor
