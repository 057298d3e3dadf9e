// One finished draw of the page strip as the window shows it: a copy of the
// drawn image with what it was drawn with. The engine publishes a new one after
// every draw and never changes a published one, so the window paints the newest
// frame without a lock on the score and can never meet a half-drawn image or
// offsets of two different draws.
#pragma once

#include <optional>
#include <vector>

#include "engine/selection_view.h"
#include "model/box_value.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {

struct FrameSnapshot {
  // None while the drawing surfaces have no size.
  std::optional<RasterImage> image;
  // Where page 0's top-left corner lay, pixels, and the zoom of the draw.
  float viewX = 0.0f;
  float viewY = 0.0f;
  float drawnZoom = 100.0f;
  // The pages drawn, in drawing order, and each one's rectangle in pixels.
  std::vector<int> visiblePages;
  std::vector<BoxValue> pageBoxes;
  // The first and last bar put on the screen; -1 when none.
  int firstDrawnBar = -1;
  int lastDrawnBar = -1;
  // The rectangle the strip of pages covered, pixels.
  BoxValue drawnExtent;
  // The selection as this draw left it; none when nothing is selected.
  std::optional<SelectionView> selection;
};

}  // namespace vexnor
