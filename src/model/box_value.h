// The one rectangle type of the model: bounds of cells, bars, events, parts,
// groups, text blocks, span shapes, positions and panel items, in the page
// coordinates of the layout and the drawing context.
//
// Edges are stored as given (x1 may lie right of x2); only the unrotated hit
// test orders them, for its own comparison. No operation looks at isSet:
// callers check it (or the -1.0 edges of a reset box) before they rely on a box.
#pragma once

#include <algorithm>

namespace vexnor {

class GraphicsHub;

class BoxValue {
 public:
  // The edge value of a reset box, which other code tests for.
  static constexpr float kUnsetEdge = -1.0f;

  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  // Degrees about the corner (x1, y1). Owners that draw rotated content write
  // it directly; reset leaves it alone.
  float rotation = 0.0f;
  bool isSet = false;

  BoxValue& set(float left, float top, float right, float bottom);
  // Each edge times percent, then divided by 100.
  void setScaled(float left, float top, float right, float bottom, float percent);
  // All four edges to kUnsetEdge, isSet false.
  void reset();

  float centerX() const;
  float centerY() const;

  // Edges count as inside when the box is not rotated (rotation exactly 0.0)
  // and as outside when it is; a rotated box of zero width or height is never hit.
  bool hitTest(float x, float y) const;
  // Edge-inclusive overlap, without ordering either rectangle's edges and
  // without regard to rotation.
  // Inline: the page layout's fitting tests every shape of a line against every part it places.
  bool intersects(float otherX1, float otherY1, float otherX2, float otherY2) const {
    const float left = std::max(x1, otherX1);
    const float right = std::min(x2, otherX2);
    const float top = std::max(y1, otherY1);
    const float bottom = std::min(y2, otherY2);
    return left <= right && top <= bottom;
  }

  // Squared distances from a point to the centre, for comparing candidates.
  // The squares are summed in double and rounded to float once.
  float distanceToCenter(float x, float y) const;
  // The centre (not the point) scaled by percent / 100.
  float distanceToCenterScaled(float x, float y, float percent) const;

  // The drawing operations end in the hub's rectangle and ignore the rotation: owners of
  // rotated content turn the hub themselves.
  // Moved by (dx, dy), in the hub's current colour and paint mode.
  void drawOffset(GraphicsHub& hub, float dx, float dy) const;
  // Moved by (dx, dy), then scaled by percent / 100, in the current colour and paint mode.
  void drawScaled(GraphicsHub& hub, float dx, float dy, float percent) const;
  // Marker outlines: each leaves the hub in its colour and in outline mode.
  // Opaque grey.
  void drawGrey(GraphicsHub& hub) const;
  // The low 24 bits of rgb at alpha 100.
  void drawTinted(GraphicsHub& hub, int rgb) const;

 private:
  bool hitTestRotated(float x, float y) const;
};

}  // namespace vexnor
