// A float path as the drawing surfaces take it: move, line, quadratic and cubic
// curves, close. Glyph outlines arrive in this form too (y pointing down).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/affine_transform.h"

namespace vexnor {

struct RectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  bool operator==(const RectF&) const = default;
};

class VectorPath {
 public:
  enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };

  void moveTo(float x, float y);
  void lineTo(float x, float y);
  void quadTo(float cx, float cy, float x, float y);
  void curveTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  void close();

  // A path with no drawing verbs; a lone move draws nothing either.
  bool empty() const;

  const std::vector<Verb>& verbs() const { return verbs_; }
  // The points of all verbs in order: 1 for Move and Line, 2 for Quad, 3 for Cubic, 0 for Close.
  const std::vector<PointF>& points() const { return points_; }

  void append(const VectorPath& other);
  VectorPath transformed(const AffineTransform& t) const;

  // The box of all points, control points included: for glyph outlines, whose curves have
  // points at their extremes, this is the outline's box. No value for a path without points.
  std::optional<RectF> bounds() const;

  // Closed shapes as the integer primitives draw them.
  static VectorPath rectangle(float x, float y, float w, float h);
  // The oval inscribed in the rectangle, as four cubic arcs.
  static VectorPath oval(float x, float y, float w, float h);

  static int pointCount(Verb verb);

  bool operator==(const VectorPath&) const = default;

 private:
  std::vector<Verb> verbs_;
  std::vector<PointF> points_;
};

}  // namespace vexnor
