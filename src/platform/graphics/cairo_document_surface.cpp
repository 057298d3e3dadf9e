/*
 * Writes an SVG document into a string in memory while passing the drawing calls on to a
 * CairoDrawSurface over the same cairo context. Cairo hands its output to collect piece by piece,
 * and collect appends it to written_. State calls are always forwarded, drawing calls only while
 * acceptsDrawing_ is true. finishDocument closes that gate, makes cairo write the rest and records
 * whether all went well.
 */
#include "platform/graphics/cairo_document_surface.h"

#include <cairo-svg.h>
#include <cairo.h>

#include "platform/graphics/cairo_draw_surface.h"

namespace vexnor {
namespace {

// The closure is the string given at creation. Each call brings the next piece, whose end is given
// by length and not by a zero byte, so pieces must be appended in order.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoDocumentSurface::CairoDocumentSurface(double width, double height) {
  // Cairo keeps the address of written_ until the surface is finished, so this object must stay
  // where it is. On failure cairo returns a surface in an error state, not null; finishDocument
  // reports it.
  surface_ = cairo_svg_surface_create_for_stream(collect, &written_, width, height);
  cairo_t* cr = cairo_create(surface_);
  drawing_ = std::make_unique<CairoDrawSurface>(cr, CairoDrawSurface::GlyphDrawing::FontGlyphs);
  cairo_destroy(cr);  // the drawing surface keeps its own reference
}

CairoDocumentSurface::~CairoDocumentSurface() {
  // The context holds a reference to the surface. Releasing it first lets the destroy below finish
  // the surface while written_ still exists to take the bytes.
  drawing_.reset();
  // An unfinished document is finished here into the buffer, which is then dropped.
  cairo_surface_destroy(surface_);
}

bool CairoDocumentSurface::finishDocument() {
  // Finishing happens once; later calls return the stored result.
  if (!finished_) {
    finished_ = true;
    acceptsDrawing_ = false;
    cairo_surface_finish(surface_);
    // Checked after finishing, because the last writes can fail too. Surface and context keep
    // separate statuses, so an error in either one makes the result false.
    finishedCleanly_ = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
                       cairo_status(drawing_->context()) == CAIRO_STATUS_SUCCESS;
  }
  return finishedCleanly_;
}

void CairoDocumentSurface::scale(double sx, double sy) { drawing_->scale(sx, sy); }
void CairoDocumentSurface::rotate(double radians, double cx, double cy) { drawing_->rotate(radians, cx, cy); }
AffineTransform CairoDocumentSurface::transform() const { return drawing_->transform(); }
void CairoDocumentSurface::setTransform(const AffineTransform& transform) {
  drawing_->setTransform(transform);
}
void CairoDocumentSurface::save() { drawing_->save(); }
void CairoDocumentSurface::restore() { drawing_->restore(); }

void CairoDocumentSurface::setColor(ArgbColor color) { drawing_->setColor(color); }
ArgbColor CairoDocumentSurface::color() const { return drawing_->color(); }
void CairoDocumentSurface::setStroke(const StrokeStyle& stroke) { drawing_->setStroke(stroke); }
const StrokeStyle& CairoDocumentSurface::stroke() const { return drawing_->stroke(); }

void CairoDocumentSurface::fillPath(const VectorPath& path) {
  // This test guards each of the drawing calls from here on. A call that arrives while it is false
  // is lost, not queued, and leaves the context untouched; drawing on a finished surface would put
  // cairo into an error state.
  if (acceptsDrawing_) drawing_->fillPath(path);
}
void CairoDocumentSurface::strokePath(const VectorPath& path) {
  if (acceptsDrawing_) drawing_->strokePath(path);
}
void CairoDocumentSurface::fillRect(int x, int y, int width, int height) {
  if (acceptsDrawing_) drawing_->fillRect(x, y, width, height);
}
void CairoDocumentSurface::strokeRect(int x, int y, int width, int height) {
  if (acceptsDrawing_) drawing_->strokeRect(x, y, width, height);
}
void CairoDocumentSurface::fillOval(int x, int y, int width, int height) {
  if (acceptsDrawing_) drawing_->fillOval(x, y, width, height);
}
void CairoDocumentSurface::strokeOval(int x, int y, int width, int height) {
  if (acceptsDrawing_) drawing_->strokeOval(x, y, width, height);
}
void CairoDocumentSurface::strokeLine(float x1, float y1, float x2, float y2) {
  if (acceptsDrawing_) drawing_->strokeLine(x1, y1, x2, y2);
}
void CairoDocumentSurface::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx,
                                        float sy) {
  if (acceptsDrawing_) drawing_->fillGlyphRun(font, run, x, y, sx, sy);
}
void CairoDocumentSurface::drawDirectText(const Text& text, float x, float y, const Font& font) {
  if (acceptsDrawing_) drawing_->drawDirectText(text, x, y, font);
}
void CairoDocumentSurface::drawImage(const RasterImage& image, int x, int y) {
  if (acceptsDrawing_) drawing_->drawImage(image, x, y);
}

}  // namespace vexnor
