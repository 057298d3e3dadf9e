// The vector documents that cairo writes (SVG): the cairo surface
// and its context, the bytes it writes, and the drawing calls, handed on to a
// CairoDrawSurface while the document accepts drawing. State calls (transform, colour,
// stroke) always go through, so a document keeps its state between pages.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/draw_surface.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vexnor {

class CairoDrawSurface;

class CairoDocumentSurface : public DrawSurface {
 public:
  ~CairoDocumentSurface() override;
  CairoDocumentSurface(const CairoDocumentSurface&) = delete;
  CairoDocumentSurface& operator=(const CairoDocumentSurface&) = delete;

  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override;
  void setTransform(const AffineTransform& transform) override;
  void save() override;
  void restore() override;

  void setColor(ArgbColor color) override;
  ArgbColor color() const override;
  void setStroke(const StrokeStyle& stroke) override;
  const StrokeStyle& stroke() const override;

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

 protected:
  // An SVG document of `width` x `height` user units, whose bytes collect in memory.
  CairoDocumentSurface(double width, double height);

  cairo_surface_t* cairoSurface() const { return surface_; }
  // Drawing calls are dropped while this is false (between pages, after the end).
  void setAcceptsDrawing(bool accepts) { acceptsDrawing_ = accepts; }
  bool acceptsDrawing() const { return acceptsDrawing_; }
  // Ends the document: cairo writes what remains. False when cairo met an error at any
  // point. Drawing stops.
  bool finishDocument();
  // The document's bytes so far (all of them after finishDocument).
  const std::string& written() const { return written_; }

 private:
  std::string written_;
  cairo_surface_t* surface_ = nullptr;
  std::unique_ptr<CairoDrawSurface> drawing_;
  bool acceptsDrawing_ = true;
  bool finished_ = false;
  bool finishedCleanly_ = false;
};

}  // namespace vexnor
