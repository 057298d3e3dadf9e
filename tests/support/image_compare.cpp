/*
 * Compares two pictures pixel by pixel and measures how much a picture draws. Both measures rest
 * on channelDifference and ignore the parts of a region outside the picture. compareImages is
 * compareImagesWithin over the whole picture.
 */
#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/graphics/argb_color.h"

namespace vexnor::test_support {

ImageDifference compareImages(const RasterImage& actual, const RasterImage& expected, int threshold) {
  return compareImagesWithin(actual, expected, {0, 0, actual.width(), actual.height()}, threshold);
}

namespace {

// The largest single channel counts, not the sum, so a threshold of 64 lets all four channels
// differ by 64 at once.
int channelDifference(ArgbColor a, ArgbColor b) {
  return std::max({std::abs(argb::red(a) - argb::red(b)), std::abs(argb::green(a) - argb::green(b)),
                   std::abs(argb::blue(a) - argb::blue(b)), std::abs(argb::alpha(a) - argb::alpha(b))});
}

// The part of the region inside the picture.
PixelRegion clipped(const RasterImage& image, const PixelRegion& region) {
  const int left = std::max(region.x, 0);
  const int top = std::max(region.y, 0);
  const int right = std::min(region.x + region.width, image.width());
  const int bottom = std::min(region.y + region.height, image.height());
  // A region wholly outside gives size 0 instead of a negative one. With x -5 and width 20 on a
  // wide picture, left is 0, right 15 and the width 15.
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

int inkPixels(const RasterImage& image, const PixelRegion& region, int threshold) {
  const PixelRegion inside = clipped(image, region);
  // Counting by colour finds the background and lets the ink be summed per colour without a second
  // pass over the pixels.
  std::unordered_map<ArgbColor, int> counts;
  for (int y = inside.y; y < inside.y + inside.height; ++y)
    for (int x = inside.x; x < inside.x + inside.width; ++x) ++counts[image.pixel(x, y)];
  // Without pixels there is no most frequent colour to dereference.
  if (counts.empty()) return 0;
  const ArgbColor background = std::ranges::max_element(counts, [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                               })->first;
  int ink = 0;
  for (const auto& [color, count] : counts)
    if (channelDifference(color, background) > threshold) ink += count;
  return ink;
}

ImageDifference compareImagesWithin(const RasterImage& actual, const RasterImage& expected,
                                    const PixelRegion& region, int threshold) {
  ImageDifference result;
  result.sameSize = actual.width() == expected.width() && actual.height() == expected.height();
  // Pictures of different size are not compared, so farOff and worst stay 0; callers must check
  // sameSize before trusting them.
  if (!result.sameSize) return result;
  const int right = std::min(region.x + region.width, actual.width());
  const int bottom = std::min(region.y + region.height, actual.height());
  for (int y = std::max(region.y, 0); y < bottom; ++y) {
    for (int x = std::max(region.x, 0); x < right; ++x) {
      const ArgbColor a = actual.pixel(x, y);
      const ArgbColor b = expected.pixel(x, y);
      const int diff = channelDifference(a, b);
      // worst also takes in differences within the threshold, so it can be above 0 while farOff is
      // 0.
      result.worst = std::max(result.worst, diff);
      if (diff > threshold) ++result.farOff;
    }
  }
  return result;
}

}  // namespace vexnor::test_support
