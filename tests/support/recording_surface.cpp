/*
 * Turns each surface call into an entry in one ordered list, which tests then filter by kind. The
 * state-setting calls change the current transform, colour or stroke first and record afterwards,
 * so an entry shows the state its own call produced. The drawing calls leave that state alone and
 * add their geometry, path or text. Clearing the list resets neither the current state nor the
 * saved ones, so a surface used again carries them on.
 */
#include "support/recording_surface.h"

#include <algorithm>

#include "platform/graphics/font.h"
#include "platform/graphics/raster_image.h"

namespace vexnor::test_support {

using Kind = RecordedCall::Kind;

// The switch has no default, so a compiler with switch warnings on can point out a kind added
// without a name; a value outside the enum gives "?".
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Scale:
      return "Scale";
    case Kind::Rotate:
      return "Rotate";
    case Kind::SetTransform:
      return "SetTransform";
    case Kind::Save:
      return "Save";
    case Kind::Restore:
      return "Restore";
    case Kind::SetColor:
      return "SetColor";
    case Kind::SetStroke:
      return "SetStroke";
    case Kind::FillPath:
      return "FillPath";
    case Kind::StrokePath:
      return "StrokePath";
    case Kind::FillRect:
      return "FillRect";
    case Kind::StrokeRect:
      return "StrokeRect";
    case Kind::FillOval:
      return "FillOval";
    case Kind::StrokeOval:
      return "StrokeOval";
    case Kind::StrokeLine:
      return "StrokeLine";
    case Kind::DirectText:
      return "DirectText";
    case Kind::DrawImage:
      return "DrawImage";
  }
  return "?";
}

// Copies the current state into a new entry, so later state changes don't alter it. The returned
// reference lets the caller fill in path, text or font name, but holds only until the next record,
// which may move the vector's storage.
RecordedCall& RecordingSurface::record(Kind kind, std::vector<double> args) {
  RecordedCall call{kind, std::move(args), {}, {}, {}, transform_, color_, stroke_};
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingSurface::scale(double sx, double sy) {
  // Builds on the current transform instead of replacing it: after scale(2, 2) and scale(3, 3) the
  // second entry has args 3, 3 but a transform that scales by 6.
  transform_ = transform_.concatenated(AffineTransform::scaling(sx, sy));
  record(Kind::Scale, {sx, sy});
}

void RecordingSurface::rotate(double radians, double cx, double cy) {
  transform_ = transform_.concatenated(AffineTransform::rotation(radians, cx, cy));
  record(Kind::Rotate, {radians, cx, cy});
}

void RecordingSurface::setTransform(const AffineTransform& transform) {
  transform_ = transform;
  // No args here; a test reads the new matrix from the entry's transform field, as it reads a new
  // stroke style from stroke.
  record(Kind::SetTransform);
}

void RecordingSurface::save() {
  saved_.push_back({transform_, color_, stroke_});
  record(Kind::Save);
}

void RecordingSurface::restore() {
  // A restore without a matching save leaves the state as it is but is still recorded, so a test
  // can count unbalanced calls.
  if (!saved_.empty()) {
    transform_ = saved_.back().transform;
    color_ = saved_.back().color;
    stroke_ = saved_.back().stroke;
    saved_.pop_back();
  }
  record(Kind::Restore);
}

void RecordingSurface::setColor(ArgbColor color) {
  color_ = color;
  record(Kind::SetColor, {static_cast<double>(color)});
}

void RecordingSurface::setStroke(const StrokeStyle& stroke) {
  stroke_ = stroke;
  record(Kind::SetStroke);
}

void RecordingSurface::fillPath(const VectorPath& path) { record(Kind::FillPath).path = path; }

void RecordingSurface::strokePath(const VectorPath& path) { record(Kind::StrokePath).path = path; }

void RecordingSurface::fillRect(int x, int y, int width, int height) {
  // The casts are required: a braced list of doubles refuses int variables as a narrowing
  // conversion. The floats of strokeLine widen without one.
  record(Kind::FillRect, {double(x), double(y), double(width), double(height)});
}

void RecordingSurface::strokeRect(int x, int y, int width, int height) {
  record(Kind::StrokeRect, {double(x), double(y), double(width), double(height)});
}

void RecordingSurface::fillOval(int x, int y, int width, int height) {
  record(Kind::FillOval, {double(x), double(y), double(width), double(height)});
}

void RecordingSurface::strokeOval(int x, int y, int width, int height) {
  record(Kind::StrokeOval, {double(x), double(y), double(width), double(height)});
}

void RecordingSurface::strokeLine(float x1, float y1, float x2, float y2) {
  record(Kind::StrokeLine, {x1, y1, x2, y2});
}

void RecordingSurface::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx,
                                    float sy) {
  const std::size_t before = calls_.size();
  // The base class draws the run through this object's own virtual calls, which add the entries.
  // The loop then puts the font name on the entries from index before onwards; an index stays good
  // when the vector grows, where an iterator would not.
  DrawSurface::fillGlyphRun(font, run, x, y, sx, sy);
  for (std::size_t i = before; i < calls_.size(); ++i) calls_[i].fontName = font.faceName();
}

void RecordingSurface::drawDirectText(const Text& text, float x, float y, const Font& font) {
  RecordedCall& call = record(Kind::DirectText, {x, y, font.size()});
  call.text = text;
  call.fontName = font.faceName();
}

void RecordingSurface::drawImage(const RasterImage& image, int x, int y) {
  // Keeps the image's position and size but not its pixels.
  record(Kind::DrawImage, {double(x), double(y), double(image.width()), double(image.height())});
}

std::vector<RecordedCall> RecordingSurface::calls(Kind kind) const {
  std::vector<RecordedCall> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [kind](const RecordedCall& c) { return c.kind == kind; });
  return out;
}

std::size_t RecordingSurface::count(Kind kind) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [kind](const RecordedCall& c) { return c.kind == kind; }));
}

std::vector<RecordedCall> RecordingSurface::drawings() const {
  std::vector<RecordedCall> out;
  // Compares enum order, so a state-setting kind placed after FillPath would be counted as a
  // drawing.
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [](const RecordedCall& c) { return c.kind >= Kind::FillPath; });
  return out;
}

}  // namespace vexnor::test_support
