// A 2-D affine transform: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
// Kept in double precision, as the drawing surfaces keep theirs.
#pragma once

namespace vexnor {

struct PointF {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const PointF&) const = default;
};

class AffineTransform {
 public:
  double xx = 1.0, yx = 0.0, xy = 0.0, yy = 1.0, x0 = 0.0, y0 = 0.0;

  static AffineTransform scaling(double sx, double sy);
  static AffineTransform translation(double dx, double dy);
  // Rotation by radians about (cx, cy); positive angles turn x toward y (clockwise on a y-down page).
  static AffineTransform rotation(double radians, double cx, double cy);

  // The transform that applies `inner` first and then this one.
  AffineTransform concatenated(const AffineTransform& inner) const;

  PointF apply(PointF p) const;
  bool isIdentity() const;
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace vexnor
