#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/argb_color.h"

namespace vexnor::test_support {

ImageDifference compareImages(const RasterImage& actual, const RasterImage& expected, int threshold) {
  return compareImagesWithin(actual, expected, {0, 0, actual.width(), actual.height()}, threshold);
}

ImageDifference compareImagesWithin(const RasterImage& actual, const RasterImage& expected,
                                    const PixelRegion& region, int threshold) {
  ImageDifference result;
  result.sameSize = actual.width() == expected.width() && actual.height() == expected.height();
  if (!result.sameSize) return result;
  const int right = std::min(region.x + region.width, actual.width());
  const int bottom = std::min(region.y + region.height, actual.height());
  for (int y = std::max(region.y, 0); y < bottom; ++y) {
    for (int x = std::max(region.x, 0); x < right; ++x) {
      const ArgbColor a = actual.pixel(x, y);
      const ArgbColor b = expected.pixel(x, y);
      const int diff =
          std::max({std::abs(argb::red(a) - argb::red(b)), std::abs(argb::green(a) - argb::green(b)),
                    std::abs(argb::blue(a) - argb::blue(b)), std::abs(argb::alpha(a) - argb::alpha(b))});
      result.worst = std::max(result.worst, diff);
      if (diff > threshold) ++result.farOff;
    }
  }
  return result;
}

}  // namespace vexnor::test_support
