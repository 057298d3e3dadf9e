// The SVG drawing surface: one SVG document of one page, written by cairo's SVG surface in
// memory. Lengths are px (SVG user units) and the root element has a width and a height.
#pragma once

#include <string>

#include "platform/graphics/cairo_document_surface.h"

namespace vexnor {

class SvgGraphics final : public CairoDocumentSurface {
 public:
  // Sizes that are not finite or below 1 count as 1.
  SvgGraphics(double width, double height);

  // Ends the document (drawing stops) and gives its UTF-8 text; empty when cairo failed.
  std::string documentText();
};

}  // namespace vexnor
