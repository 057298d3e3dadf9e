/*
 * By default a laid-out run becomes one outline, filled by the surface's own fillPath.
 */
#include "platform/graphics/draw_surface.h"

#include "platform/graphics/font.h"

namespace vexnor {

void DrawSurface::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) {
  fillPath(font.outline(run, x, y, sx, sy));
}

}  // namespace vexnor
