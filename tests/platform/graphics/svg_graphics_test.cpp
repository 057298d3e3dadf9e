// SVG documents written through the SVG surface, checked by xmllint and rendered by
// rsvg-convert.
#include "platform/graphics/svg_graphics.h"

#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/graphics/vector_file_test_support.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::runTool;

class SvgGraphicsTest : public test_support::VectorFileTest {};

// The text checks come first and need no tools, so they still run where xmllint or rsvg-convert is
// missing; the tool macros end the test only after them.
TEST_F(SvgGraphicsTest, DocumentIsWellFormedSizedInPixelsAndRenders) {
  SvgGraphics svg(200, 100);
  svg.setColor(0xFF0000FF);
  svg.fillRect(10, 10, 80, 60);
  svg.setColor(0x80FF0000);
  svg.fillRect(50, 10, 80, 60);
  StrokeStyle dashed;
  dashed.width = 2.0f;
  dashed.dashes = {6.0f, 3.0f};
  svg.setStroke(dashed);
  svg.strokeLine(10.0f, 90.0f, 190.0f, 90.0f);
  const std::string document = svg.documentText();
  ASSERT_FALSE(document.empty());
  EXPECT_EQ(svg.documentText(), document);  // finished once
  svg.fillRect(0, 0, 200, 100);             // after the end: dropped
  EXPECT_EQ(svg.documentText(), document);

  const std::size_t root = document.find("<svg");
  ASSERT_NE(root, std::string::npos);
  // The root tag is cut out up to its first '>', so that a width, height or id on an inner element
  // can neither satisfy nor spoil the checks below.
  const std::string rootTag = document.substr(root, document.find('>', root) - root);
  EXPECT_NE(rootTag.find("width=\"200px\""), std::string::npos) << rootTag;
  EXPECT_NE(rootTag.find("height=\"100px\""), std::string::npos) << rootTag;
  EXPECT_EQ(rootTag.find(" id="), std::string::npos) << rootTag;

  const auto path = file("page.svg");
  {
    // The inner block closes the stream, which puts the whole document on disk before another
    // process reads it.
    std::ofstream out(path, std::ios::binary);
    out << document;
  }
  VEXNOR_REQUIRE_TOOL("xmllint", "libxml2-utils");
  const auto lint = runTool({"xmllint", "--noout", path.string()});
  EXPECT_EQ(lint.exitCode, 0) << lint.output;

  VEXNOR_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
  const auto png = file("page.png");
  const auto render = runTool({"rsvg-convert", "-o", png.string(), path.string()});
  ASSERT_EQ(render.exitCode, 0) << render.output;
  auto image = RasterImage::readPng(png.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 200);
  EXPECT_EQ(image->height(), 100);
  // x 20 lies in the first rectangle only, which spans x 10 to 90; the second starts at 50.
  EXPECT_EQ(image->pixel(20, 20), 0xFF0000FFu);
  // x 70 lies in both rectangles. The red has alpha 0x80, or 128 of 255, so red comes to about 128
  // and the blue below keeps 255 * 127 / 255 = 127. The tolerance of 3 leaves room for the
  // renderer's rounding.
  const ArgbColor blended = image->pixel(70, 40);  // half red over blue
  EXPECT_NEAR(argb::red(blended), 128, 3);
  EXPECT_NEAR(argb::blue(blended), 127, 3);
  // x 120 is past the first rectangle's right edge at 90, so only the red's own alpha of 128 is
  // left over a transparent page.
  EXPECT_NEAR(argb::alpha(image->pixel(120, 40)), 128, 3);  // half red over nothing
}

TEST_F(SvgGraphicsTest, GlyphRunsRenderWhereTheirOutlinesDo) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kFallbackTextFont));
  VEXNOR_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
  SystemFontSource fonts(test_support::shippedFontFolder());
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  const Font text(StyledFace{fallbacks.text}, 40.0f, kFontPlain, GlyphSet::None, fallbacks);
  SvgGraphics svg(120, 60);
  // The origin (10, 50) must be the one given to outline() below, or the probed pixel would not
  // belong to the drawn letter.
  svg.fillGlyphRun(text, text.layout(u"HH"), 10.0f, 50.0f, 1.0f, 1.0f);
  const auto path = file("glyphs.svg");
  {
    std::ofstream out(path, std::ios::binary);
    out << svg.documentText();
  }
  const auto png = file("glyphs.png");
  ASSERT_EQ(runTool({"rsvg-convert", "-o", png.string(), path.string()}).exitCode, 0);
  auto image = RasterImage::readPng(png.string());
  ASSERT_TRUE(image);
  // Inside the stem of the first H, and inside the bar gap above the crossbar.
  const auto outline = text.outline(u"HH", 10.0f, 50.0f).bounds();
  ASSERT_TRUE(outline);
  // The probe is 2 pixels inside the outline's left edge and 20 above the baseline, away from the
  // edge's antialiasing, so full alpha is expected.
  EXPECT_EQ(argb::alpha(image->pixel(numbers::roundToInt(outline->left + 2.0f), 30)), 255);
  // x 5 is left of the run's origin at 10, so nothing may be drawn there.
  EXPECT_EQ(argb::alpha(image->pixel(5, 30)), 0);
}

}  // namespace
}  // namespace vexnor
