// Compares a drawn picture with a stored one. Anti-aliasing may differ a little between
// cairo builds, so tests allow a few pixels to differ by much and the rest by a little.
#pragma once

#include "platform/graphics/raster_image.h"

namespace vexnor::test_support {

struct ImageDifference {
  bool sameSize = false;
  // Pixels where some channel differs by more than the threshold.
  int farOff = 0;
  // The largest difference of any channel.
  int worst = 0;
};

ImageDifference compareImages(const RasterImage& actual, const RasterImage& expected, int threshold = 64);

}  // namespace vexnor::test_support
