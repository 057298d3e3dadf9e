// Compares a drawn picture with its stored golden PNG within the tolerance of compareImages:
// at most 2 % of the golden's ink pixels (those far from its background) may differ by much;
// with a region, only the region's pixels count (a change that only part of the picture shows is not lost
// among the rest). On a mismatch the picture drawn is written to a fresh test folder and named in the
// failure. With VEXNOR_UPDATE_GOLDEN set, the picture is stored as the new golden instead and the test is
// marked skipped (look at it before committing it).
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/raster_image.h"
#include "support/image_compare.h"

namespace vexnor::test_support {

void expectLikeGolden(const RasterImage& image, const std::string& goldenPath,
                      const std::optional<PixelRegion>& region = std::nullopt);

}  // namespace vexnor::test_support
