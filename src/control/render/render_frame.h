// One finished overlay frame as the window shows it: a copy of the worker's image, made when
// the frame was complete, and the buttons with the bounds they were drawn at. A frame never
// changes once made, so the window paints and hit-tests it while the worker draws the next.
#pragma once

#include <vector>

#include "control/panel/panel_item.h"
#include "foundation/text.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {

class RenderFrame {
 public:
  RenderFrame(const RasterImage& drawn, std::vector<PanelItem> buttons);
  RenderFrame(const RenderFrame&) = delete;
  RenderFrame& operator=(const RenderFrame&) = delete;

  const RasterImage& image() const { return image_; }
  const std::vector<PanelItem>& buttons() const { return buttons_; }
  // The name of the button under (x, y), relative to the overlay's origin; empty for none.
  Text buttonAt(float x, float y) const;

 private:
  RasterImage image_;
  std::vector<PanelItem> buttons_;
};

}  // namespace vexnor
