/*
 * Fixes the SVG version and the unit in the constructor, before any drawing; the text can be had
 * only once the document is finished, and a failed finish gives an empty string.
 */
#include "platform/graphics/svg_graphics.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

namespace vexnor {
namespace {

double saneLength(double length) { return std::isfinite(length) && length >= 1.0 ? length : 1.0; }

}  // namespace

SvgGraphics::SvgGraphics(double width, double height)
    : CairoDocumentSurface(saneLength(width), saneLength(height)) {
  cairo_svg_surface_restrict_to_version(cairoSurface(), CAIRO_SVG_VERSION_1_1);
  // cairo 1.16 writes pt unless told otherwise.
  cairo_svg_surface_set_document_unit(cairoSurface(), CAIRO_SVG_UNIT_PX);
}

std::string SvgGraphics::documentText() { return finishDocument() ? written() : std::string(); }

}  // namespace vexnor
