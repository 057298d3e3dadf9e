// A small picture drawn through the cairo surface with the shipped fonts, compared with a
// stored PNG that was checked by eye. Anti-aliasing may differ a little between cairo
// builds, so a few pixels may differ by much and the rest by a little.
// VEXNOR_UPDATE_GOLDEN=1 writes the picture over the stored file instead.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/image_file_writer.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "support/golden_picture.h"
#include "support/image_compare.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

const std::string kGolden = std::string(VEXNOR_TEST_DATA) + "/platform/golden_shapes.png";

void drawPicture(RasterImage& image, SystemFontSource& fonts) {
  image.fill(argb::kWhite);
  auto surface = image.createSurface();
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  surface->fillRect(4, 4, 20, 12);
  surface->setColor(0xFFCC0000);
  StrokeStyle stroke;
  stroke.width = 2.0f;
  surface->setStroke(stroke);
  surface->strokeOval(30, 4, 30, 14);
  stroke.cap = LineCap::Butt;
  stroke.dashes = {6.0f, 3.0f};
  surface->setColor(0xFF0000CC);
  surface->setStroke(stroke);
  surface->strokeLine(4.0f, 24.0f, 60.0f, 24.0f);
  surface->setColor(argb::kBlack);
  const Font text(StyledFace{fallbacks.text}, 20.0f, kFontPlain, GlyphSet::None, fallbacks);
  surface->fillPath(text.outline(u"Ag", 4.0f, 46.0f));
  const Font music(StyledFace{fallbacks.music}, 24.0f, kFontPlain, GlyphSet::Staff, fallbacks);
  surface->fillPath(music.outline(u"\uE050", 66.0f, 34.0f));
  surface->fillPath(music.outline(u"C", 88.0f, 10.0f));  // a flag hanging from (88, 10)
}

TEST(GoldenImage, ShapesAndGlyphsLookAsStored) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kFallbackTextFont));
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  SystemFontSource fonts(test_support::shippedFontFolder());
  RasterImage image(100, 52);
  drawPicture(image, fonts);

  test_support::expectLikeGolden(image, kGolden);
}

// A page of staff lines and note heads, one head left out when `lost` is set.
RasterImage notePage(bool lost) {
  RasterImage page(400, 300);
  page.fill(argb::kWhite);
  auto surface = page.createSurface();
  for (int line = 0; line < 5; ++line) surface->fillRect(10, 100 + 8 * line, 380, 1);
  for (int head = 0; head < 16; ++head) {
    if (lost && head == 7) continue;
    surface->fillOval(20 + 22 * head, 100 + 4 * (head % 5), 10, 8);
  }
  return page;
}

TEST(GoldenImage, APageMissingANoteHeadDiffersFromItsGolden) {
  if (std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr) GTEST_SKIP() << "no golden is written here";
  const test_support::TestFolder folder("vexnor-golden-ink");
  const std::string golden = folder.file("page.png");
  ASSERT_TRUE(ImageFileWriter::write(notePage(false), golden, "png"));
  // The head is far less than a hundredth of the page's area, and far more than 2 % of its ink.
  test_support::expectLikeGolden(notePage(false), golden);
  EXPECT_NONFATAL_FAILURE(test_support::expectLikeGolden(notePage(true), golden), "pixels far off");
}

TEST(GoldenImage, InkIsWhatDiffersFromTheBackground) {
  RasterImage grey(10, 10);
  grey.fill(0xFF888888);
  EXPECT_EQ(test_support::inkPixels(grey, {0, 0, 10, 10}), 0);
  auto surface = grey.createSurface();
  surface->fillRect(0, 0, 3, 2);
  EXPECT_EQ(test_support::inkPixels(grey, {0, 0, 10, 10}), 6);
  EXPECT_EQ(test_support::inkPixels(grey, {0, 0, 2, 10}), 4);
  EXPECT_EQ(test_support::inkPixels(grey, {5, 5, 20, 20}), 0);
}

}  // namespace
}  // namespace vexnor
