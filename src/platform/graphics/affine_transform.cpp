/*
 * Builds affine matrices and combines them by value; the factories start from the identity and set
 * just the entries they need.
 */
#include "platform/graphics/affine_transform.h"

#include <cmath>

namespace vexnor {

AffineTransform AffineTransform::scaling(double sx, double sy) {
  AffineTransform t;
  t.xx = sx;
  t.yy = sy;
  return t;
}

AffineTransform AffineTransform::translation(double dx, double dy) {
  AffineTransform t;
  t.x0 = dx;
  t.y0 = dy;
  return t;
}

AffineTransform AffineTransform::rotation(double radians, double cx, double cy) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  AffineTransform r;
  r.xx = c;
  r.yx = s;
  r.xy = -s;
  r.yy = c;
  // Read from right to left: move the centre to the origin, turn, move back. A quarter turn about
  // (10, 0) takes (11, 0) to (1, 0), (0, 1) and then (10, 1).
  return translation(cx, cy).concatenated(r).concatenated(translation(-cx, -cy));
}

AffineTransform AffineTransform::concatenated(const AffineTransform& inner) const {
  AffineTransform t;
  t.xx = xx * inner.xx + xy * inner.yx;
  t.yx = yx * inner.xx + yy * inner.yx;
  t.xy = xx * inner.xy + xy * inner.yy;
  t.yy = yx * inner.xy + yy * inner.yy;
  // The inner offset passes through this matrix first: scaling by 2 after a shift of 3 gives 6.
  t.x0 = xx * inner.x0 + xy * inner.y0 + x0;
  t.y0 = yx * inner.x0 + yy * inner.y0 + y0;
  return t;
}

PointF AffineTransform::apply(PointF p) const {
  return {static_cast<float>(xx * p.x + xy * p.y + x0), static_cast<float>(yx * p.x + yy * p.y + y0)};
}

// The comparison is exact, so rounding left by a full turn counts as a difference.
bool AffineTransform::isIdentity() const { return *this == AffineTransform{}; }

}  // namespace vexnor
