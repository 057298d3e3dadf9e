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

// A rectangle of pixels; the parts of it outside a picture are left out.
struct PixelRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

ImageDifference compareImages(const RasterImage& actual, const RasterImage& expected, int threshold = 64);
// The same within the region only: where a change is drawn, not just somewhere.
ImageDifference compareImagesWithin(const RasterImage& actual, const RasterImage& expected,
                                    const PixelRegion& region, int threshold = 64);

// The pixels of the region that differ by more than the threshold from its background, the
// colour most of its pixels have: how much a picture draws there.
int inkPixels(const RasterImage& image, const PixelRegion& region, int threshold = 64);

}  // namespace vexnor::test_support
