/*
 * Computes the outlines that GraphicsHub fills or strokes, using nothing but the arguments and
 * keeping no state. Bands, quadrilaterals, braces and rounded rectangles end closed for filling;
 * hooked lines, brackets and arches stay open for stroking. Coordinates are not checked here, so
 * callers reject non-finite values first. Smaller y values lie higher on the page.
 */
#include "graphics/shape_paths.h"

#include <algorithm>

namespace vexnor {

// The arc rises from y1 by the box height: y1 = 100, y2 = 110 and thickness 2 put the outer top at
// 90 and the inner at 92. At thickness 2, a width of 120 still gets the flat 0.1 shoulder, and 119
// gets 0.2.
VectorPath ShapePaths::arcBand(float x1, float y1, float x2, float y2, float thickness) {
  const float w = x2 - x1;
  const float h = y2 - y1;
  // Short bands get rounder shoulders.
  const float k = 60.0f * thickness <= w ? 0.1f : 0.2f;
  const float outerY = y1 - h;
  const float innerY = y1 - (h - thickness);
  const float middle = x1 + w / 2.0f;
  VectorPath path;
  path.moveTo(x1, y1);
  path.quadTo(x1 + k * w, outerY, middle, outerY);
  path.quadTo(x2 - k * w, outerY, x2, y1);
  // The inner contour runs right to left, against the outer one, so the area below the band stays
  // empty under both winding and even-odd filling.
  path.moveTo(x2, y1);
  path.quadTo(x2 - k * w, innerY, middle, innerY);
  path.quadTo(x1 + k * w, innerY, x1, y1);
  path.close();
  return path;
}

VectorPath ShapePaths::quadrilateral(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                     float y4) {
  VectorPath path;
  path.moveTo(x1, y1);
  path.lineTo(x2, y2);
  // Points 1-2 and 3-4 are two edges running the same way, so point 4 comes before 3; taking them
  // in number order would cross the outline.
  path.lineTo(x4, y4);
  path.lineTo(x3, y3);
  path.close();
  return path;
}

// The line lies at y1 and the hook's free end at y2; without a hook, y2 goes unused.
VectorPath ShapePaths::hookedLine(float x1, float y1, float x2, float y2, int kind, float hook) {
  VectorPath path;
  switch (kind) {
    case kHookLeft:
      path.moveTo(x1, y2);
      path.quadTo(x1 + 0.3f * hook, y1 + 0.1f * hook, x1 + hook, y1);
      path.lineTo(x2, y1);
      break;
    case kHookNone:
      path.moveTo(x1, y1);
      path.lineTo(x2, y1);
      break;
    case kHookRight:
      path.moveTo(x2, y2);
      path.quadTo(x2 - 0.3f * hook, y1 + 0.1f * hook, x2 - hook, y1);
      // A box narrower than the hook keeps the hook and ends the line where the hook does.
      path.lineTo(std::min(x1, x2 - hook), y1);
      break;
    default:
      break;
  }
  return path;
}

VectorPath ShapePaths::hookedBracket(float x1, float y1, float x2, float y2, float hook) {
  VectorPath path;
  path.moveTo(x1, y2);
  path.quadTo(x1 + 0.3f * hook, y1 + 0.1f * hook, x1 + hook, y1);
  path.lineTo(x2 - hook, y1);
  path.quadTo(x2 - 0.3f * hook, y1 + 0.1f * hook, x2, y2);
  return path;
}

VectorPath ShapePaths::arch(float x1, float y1, float x2, float y2, float span, float unit, bool upward) {
  float q = 0.25f * span;
  const float d = y2 - y1;
  if (d < q) q = d;
  // The apex ends up q away from the feet at y2. With y1 = 100, y2 = 105 and span 40, q is 10:
  // upward, m is -5 and the top 95; downward, m is -15, negated below, and the top 115.
  float m = upward ? d - q : (y1 - y2) - q;
  const float highest = 2.5f * unit;
  if (highest < m) m = highest;
  if (!upward) m = -m;
  const float top = y1 + m;
  VectorPath path;
  path.moveTo(x1, y2);
  path.quadTo(x1 + 0.18f * span, top, x1 + 0.5f * span, top);
  path.quadTo(x2 - 0.18f * span, top, x2, y2);
  return path;
}

// One contour goes down the outer edge and back up the inner. Edge 100 and reach 10 put both ends
// at 110, the outer point at 96 and the inner at 97. Vertical factors mirror around m, so change
// them in pairs to keep the halves alike.
VectorPath ShapePaths::brace(float edge, float reach, float top, float bottom) {
  const float g = (bottom - top) / 2.0f;
  const float m = top + g;
  const float e = edge;
  const float a = reach;
  VectorPath path;
  path.moveTo(e + a, top);
  // The outer edge down through the point (e - 0.4 a, m).
  path.quadTo(e - 0.9f * a, top + 0.2f * g, e + 0.5f * a, top + 0.7f * g);
  path.quadTo(e + 0.8f * a, top + 0.9f * g, e - 0.4f * a, m);
  path.quadTo(e + 0.8f * a, m + 0.1f * g, e + 0.5f * a, m + 0.3f * g);
  path.quadTo(e - 0.9f * a, m + 0.8f * g, e + a, bottom);
  // The inner edge back up through the point (e - 0.3 a, m).
  path.quadTo(e + 0.2f * a, m + 0.9f * g, e + 0.7f * a, m + 0.6f * g);
  path.quadTo(e + 1.9f * a, m + 0.15f * g, e - 0.3f * a, m);
  path.quadTo(e + 1.9f * a, top + 0.85f * g, e + 0.7f * a, top + 0.4f * g);
  path.quadTo(e + 0.2f * a, top + 0.1f * g, e + a, top);
  path.close();
  return path;
}

// The upright stands at x1 and both arms end at x2, so x2 left of x1 opens the bracket to the
// left.
VectorPath ShapePaths::openBracket(float x1, float y1, float x2, float y2) {
  VectorPath path;
  path.moveTo(x2, y1);
  path.lineTo(x1, y1);
  path.lineTo(x1, y2);
  path.lineTo(x2, y2);
  return path;
}

VectorPath ShapePaths::roundedRectangle(float x, float y, float w, float h, float arc) {
  // Control distance of a quarter ellipse drawn as one cubic.
  constexpr float kKappa = 0.5522847498f;
  // The arc is a full corner diameter, limited per axis: arc 20 on a 100 by 12 box gives rx 10 and
  // ry 6, so the short sides are all curve. Negative arcs give square corners. Width and height
  // must not be negative.
  const float rx = std::clamp(arc, 0.0f, w) / 2.0f;
  const float ry = std::clamp(arc, 0.0f, h) / 2.0f;
  const float kx = rx * kKappa;
  const float ky = ry * kKappa;
  const float right = x + w;
  const float bottom = y + h;
  VectorPath path;
  path.moveTo(x + rx, y);
  path.lineTo(right - rx, y);
  path.curveTo(right - rx + kx, y, right, y + ry - ky, right, y + ry);
  path.lineTo(right, bottom - ry);
  path.curveTo(right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom);
  path.lineTo(x + rx, bottom);
  path.curveTo(x + rx - kx, bottom, x, bottom - ry + ky, x, bottom - ry);
  path.lineTo(x, y + ry);
  path.curveTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  path.close();
  return path;
}

}  // namespace vexnor
