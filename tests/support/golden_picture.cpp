#include "support/golden_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/image_file_writer.h"
#include "support/image_compare.h"
#include "support/test_folder.h"

namespace vexnor::test_support {
namespace {

// Anti-aliasing may differ a little between cairo builds: so many in a hundred of the golden's
// ink pixels may be far off.
constexpr int kAllowedInkPercent = 2;

}  // namespace

void expectLikeGolden(const RasterImage& image, const std::string& goldenPath,
                      const std::optional<PixelRegion>& region) {
  if (std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(ImageFileWriter::write(image, goldenPath, "png")) << goldenPath;
    GTEST_SKIP() << "wrote " << goldenPath;
  }
  const auto golden = RasterImage::readPng(goldenPath);
  ASSERT_TRUE(golden.has_value()) << "no golden picture " << goldenPath
                                  << " (VEXNOR_UPDATE_GOLDEN=1 writes it)";
  const PixelRegion compared = region.value_or(PixelRegion{0, 0, image.width(), image.height()});
  const ImageDifference difference = compareImagesWithin(image, *golden, compared);
  // Measured against what the golden draws, not against its area: on a page most pixels are
  // paper, and a share of the area would let whole note heads or beams go missing.
  const int allowed = inkPixels(*golden, compared) * kAllowedInkPercent / 100;
  if (difference.sameSize && difference.farOff <= allowed) return;

  const std::string name = std::filesystem::path(goldenPath).stem().string() + "_actual.png";
  const std::string actual = (freshTestFolder("vexnor-golden") / name).string();
  const bool written = ImageFileWriter::write(image, actual, "png");
  ADD_FAILURE() << "the picture drawn differs from " << goldenPath << ": "
                << (difference.sameSize ? "" : "another size; ") << difference.farOff
                << " pixels far off (at most " << allowed << ", 2 % of the golden's ink), worst difference "
                << difference.worst << "; the picture drawn is in " << actual
                << (written ? "" : " (could not be written)");
}

}  // namespace vexnor::test_support
