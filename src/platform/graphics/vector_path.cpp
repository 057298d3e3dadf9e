/*
 * Builds paths as two lists, verbs and points, that are read in step: a reader walks the verbs and
 * takes pointCount(verb) points for each. Every method that adds a verb must therefore add exactly
 * that many points, or all later verbs read the wrong ones. The shape builders go through the same
 * calls and so keep this rule.
 */
#include "platform/graphics/vector_path.h"

#include <algorithm>

namespace vexnor {

void VectorPath::moveTo(float x, float y) {
  verbs_.push_back(Verb::Move);
  points_.push_back({x, y});
}

void VectorPath::lineTo(float x, float y) {
  verbs_.push_back(Verb::Line);
  points_.push_back({x, y});
}

void VectorPath::quadTo(float cx, float cy, float x, float y) {
  verbs_.push_back(Verb::Quad);
  points_.push_back({cx, cy});
  points_.push_back({x, y});
}

void VectorPath::curveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  verbs_.push_back(Verb::Cubic);
  points_.push_back({c1x, c1y});
  points_.push_back({c2x, c2y});
  points_.push_back({x, y});
}

void VectorPath::close() { verbs_.push_back(Verb::Close); }

// Looks at verbs rather than points, so a path of moves and closes is empty although it has
// points.
bool VectorPath::empty() const {
  return std::none_of(verbs_.begin(), verbs_.end(),
                      [](Verb v) { return v == Verb::Line || v == Verb::Quad || v == Verb::Cubic; });
}

void VectorPath::append(const VectorPath& other) {
  verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
}

// Moving the control points is enough: an affine map of a Bezier curve is the curve of the mapped
// points.
VectorPath VectorPath::transformed(const AffineTransform& t) const {
  VectorPath out;
  out.verbs_ = verbs_;
  out.points_.reserve(points_.size());
  for (PointF p : points_) out.points_.push_back(t.apply(p));
  return out;
}

std::optional<RectF> VectorPath::bounds() const {
  if (points_.empty()) return std::nullopt;
  // Starts at the first point, not at zero, which would stretch the box to the origin: points
  // (5,5) and (8,9) give 5, 5, 8, 9.
  RectF box{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (PointF p : points_) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

VectorPath VectorPath::rectangle(float x, float y, float w, float h) {
  VectorPath path;
  path.moveTo(x, y);
  path.lineTo(x + w, y);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.close();
  return path;
}

VectorPath VectorPath::oval(float x, float y, float w, float h) {
  // Control distance of a quarter circle drawn as one cubic.
  constexpr float kKappa = 0.5522847498f;
  const float rx = w / 2.0f;
  const float ry = h / 2.0f;
  const float cx = x + rx;
  const float cy = y + ry;
  const float kx = rx * kKappa;
  const float ky = ry * kKappa;
  VectorPath path;
  // Starts at the rightmost point and goes by the bottom, with y pointing down. For 0, 0, 10, 10
  // the radii are 5 and kx is about 2.76: the arcs run (10,5), (5,10), (0,5), (5,0) and back to
  // (10,5).
  path.moveTo(cx + rx, cy);
  path.curveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  path.curveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  path.curveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  path.curveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  path.close();
  return path;
}

int VectorPath::pointCount(Verb verb) {
  switch (verb) {
    case Verb::Move:
    case Verb::Line:
      return 1;
    case Verb::Quad:
      return 2;
    case Verb::Cubic:
      return 3;
    case Verb::Close:
      return 0;
  }
  return 0;
}

}  // namespace vexnor
