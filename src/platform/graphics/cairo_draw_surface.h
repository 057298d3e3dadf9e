// DrawSurface over any cairo context: the raster images use it, and the SVG target reuses
// it over its own cairo surface.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/draw_surface.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace vexnor {

class CairoDrawSurface final : public DrawSurface {
 public:
  // How filled glyph runs reach the context: as outline paths (raster images: pixels the
  // same as any other path), or as glyphs of cairo's FreeType faces (SVG: the
  // file embeds a font subset instead of one path per glyph).
  enum class GlyphDrawing { Outlines, FontGlyphs };

  // Takes its own reference on `cr`. Starts with opaque black, a 1-unit solid stroke with
  // square caps and mitre joins, and the context's current transform.
  explicit CairoDrawSurface(cairo_t* cr, GlyphDrawing glyphDrawing = GlyphDrawing::Outlines);
  ~CairoDrawSurface() override;
  CairoDrawSurface(const CairoDrawSurface&) = delete;
  CairoDrawSurface& operator=(const CairoDrawSurface&) = delete;

  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override;
  void setTransform(const AffineTransform& transform) override;
  void save() override;
  void restore() override;

  void setColor(ArgbColor color) override;
  ArgbColor color() const override { return color_; }
  void setStroke(const StrokeStyle& stroke) override;
  const StrokeStyle& stroke() const override { return stroke_; }

  void fillPath(const VectorPath& path) override;
  void strokePath(const VectorPath& path) override;
  void fillRect(int x, int y, int width, int height) override;
  void strokeRect(int x, int y, int width, int height) override;
  void fillOval(int x, int y, int width, int height) override;
  void strokeOval(int x, int y, int width, int height) override;
  void strokeLine(float x1, float y1, float x2, float y2) override;

  void fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) override;
  void drawDirectText(const Text& text, float x, float y, const Font& font) override;
  void drawImage(const RasterImage& image, int x, int y) override;

  cairo_t* context() const { return cr_; }

 private:
  void setPath(const VectorPath& path);
  void applyStroke();
  // cairo's face for a font file, made once per file and face index; none for faces
  // without a file.
  cairo_font_face_t* fileFace(const std::string& path, int index);
  cairo_font_face_t* fontFaceFor(const Font& font);
  // Unhinted glyphs at exact positions: the same shapes as the outlines.
  void setUnhintedFontOptions();

  cairo_t* cr_;
  GlyphDrawing glyphDrawing_;
  ArgbColor color_ = argb::kBlack;
  StrokeStyle stroke_;
  std::vector<std::pair<ArgbColor, StrokeStyle>> saved_;
  std::map<std::pair<std::string, int>, cairo_font_face_t*> fontFaces_;
};

}  // namespace vexnor
