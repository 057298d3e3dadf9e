// The one abstract 2-D drawing surface that the drawing context draws on. The screen
// and export images, the vector files and the test recorder implement it.
//
// Coordinates are user units; the surface's transform maps them to device units.
// Transforms accumulate: every scale and rotation multiplies the current transform,
// and save/restore keep and bring back the whole state (transform, colour, stroke).
#pragma once

#include "foundation/text.h"
#include "platform/graphics/affine_transform.h"
#include "platform/graphics/argb_color.h"
#include "platform/graphics/stroke_style.h"
#include "platform/graphics/vector_path.h"

namespace vexnor {

class Font;
class RasterImage;
struct GlyphRun;

class DrawSurface {
 public:
  virtual ~DrawSurface() = default;

  // Transform.
  virtual void scale(double sx, double sy) = 0;
  // Rotation by radians about (cx, cy) in user units.
  virtual void rotate(double radians, double cx, double cy) = 0;
  virtual AffineTransform transform() const = 0;
  virtual void setTransform(const AffineTransform& transform) = 0;
  virtual void save() = 0;
  // A restore without a matching save does nothing.
  virtual void restore() = 0;

  // Paint state.
  virtual void setColor(ArgbColor color) = 0;
  virtual ArgbColor color() const = 0;
  virtual void setStroke(const StrokeStyle& stroke) = 0;
  virtual const StrokeStyle& stroke() const = 0;

  // Shapes, in the current colour. Fills use the non-zero winding rule.
  virtual void fillPath(const VectorPath& path) = 0;
  virtual void strokePath(const VectorPath& path) = 0;
  // Integer rectangles and ovals (the oval inscribed in the rectangle). A negative width or
  // height draws nothing.
  virtual void fillRect(int x, int y, int width, int height) = 0;
  virtual void strokeRect(int x, int y, int width, int height) = 0;
  virtual void fillOval(int x, int y, int width, int height) = 0;
  virtual void strokeOval(int x, int y, int width, int height) = 0;
  // One straight line with the current stroke.
  virtual void strokeLine(float x1, float y1, float x2, float y2) = 0;

  // A laid-out run filled in the current colour, its baseline starting at (x, y), each glyph
  // scaled by (sx, sy) about its own origin. This fills the run's outline; vector files may
  // instead show the glyphs through an embedded font, which looks the same and keeps the
  // file small and its text searchable.
  virtual void fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy);

  // Text in the target's own text drawing (the direct-text font), baseline starting at (x, y).
  // Every other text reaches a surface as glyph outlines through fillPath/strokePath.
  virtual void drawDirectText(const Text& text, float x, float y, const Font& font) = 0;

  // Another image with its top-left corner at (x, y), pixel for pixel: no filtering.
  virtual void drawImage(const RasterImage& image, int x, int y) = 0;
};

}  // namespace vexnor
