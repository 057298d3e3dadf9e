/*
 * Draws on a 20 by 20 image through a CairoDrawSurface and reads the pixels back, covering shapes,
 * transforms, saved state, strokes, alpha, image copies and text. The fixture gives each test a
 * new empty image and a surface that paints into it, with opaque black as the starting colour.
 * Transforms, colour and stroke stay in force from call to call, so the order of calls within a
 * test matters. Exact checks use shapes whose edges fall on whole pixels, where smoothing cannot
 * leave partly covered ones.
 */
#include "platform/graphics/cairo_draw_surface.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/graphics/vector_path.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

constexpr ArgbColor kRed = 0xFFFF0000;

class CairoSurfaceTest : public ::testing::Test {
 protected:
  RasterImage image{20, 20};
  // Must follow image, which creates it; being declared later, it is also destroyed first.
  std::unique_ptr<CairoDrawSurface> surface = image.createSurface();

  // A pixel that is only partly covered counts as painted too.
  bool painted(int x, int y) const { return argb::alpha(image.pixel(x, y)) != 0; }
  // Whether exactly the pixels of the box [x1, x2) x [y1, y2) are painted, over the whole image.
  ::testing::AssertionResult paintsExactly(int x1, int y1, int x2, int y2) const {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // The right and bottom edges lie outside the box, so a box of four zeros holds no pixel
        // and asks for an empty image.
        const bool inside = x >= x1 && x < x2 && y >= y1 && y < y2;
        if (painted(x, y) != inside) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << (inside ? "empty" : "painted");
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CairoSurfaceTest, IntegerRectanglesFillWholePixels) {
  surface->setColor(kRed);
  surface->fillRect(2, 3, 5, 4);
  // x runs from 2 to 2 + 5 = 7 and y from 3 to 3 + 4 = 7.
  EXPECT_TRUE(paintsExactly(2, 3, 7, 7));
  EXPECT_EQ(image.pixel(2, 3), kRed);
  EXPECT_EQ(surface->color(), kRed);
}

TEST_F(CairoSurfaceTest, NegativeSizesDrawNothing) {
  surface->fillRect(5, 5, -3, 4);
  surface->fillOval(5, 5, 4, -1);
  surface->strokeRect(5, 5, -1, -1);
  EXPECT_TRUE(paintsExactly(0, 0, 0, 0));
}

TEST_F(CairoSurfaceTest, OvalsFillTheirMiddleAndLeaveTheCorners) {
  surface->fillOval(0, 0, 20, 10);
  EXPECT_EQ(image.pixel(10, 5), argb::kBlack);
  // Close to the left end but fully covered: at y = 6 the edge of the oval is still at about x =
  // 0.2, so the pixel is pure black.
  EXPECT_EQ(image.pixel(1, 5), argb::kBlack);
  EXPECT_FALSE(painted(0, 0));
  EXPECT_FALSE(painted(19, 9));
  EXPECT_FALSE(painted(10, 11));
}

TEST_F(CairoSurfaceTest, PathsFillWithTheNonZeroRule) {
  // Two overlapping squares drawn the same way round: the overlap stays filled (even-odd
  // would leave it empty).
  VectorPath path = VectorPath::rectangle(2, 2, 8, 8);
  path.append(VectorPath::rectangle(6, 6, 8, 8));
  surface->fillPath(path);
  EXPECT_TRUE(painted(8, 8));
  EXPECT_TRUE(painted(3, 3));
  EXPECT_TRUE(painted(12, 12));
  // Right of the first square, which ends at x = 10, and above the second, which starts at y = 6.
  EXPECT_FALSE(painted(12, 3));
}

// The middle of the curve is at y = 20/4 + 0/2 + 20/4 = 10. Using the one control point twice in a
// cubic would lift it to 20/8 + 20/8 = 5 and paint the pixel at (10, 8).
TEST_F(CairoSurfaceTest, QuadraticCurvesAreDrawnAsTheirCubicEquivalent) {
  VectorPath hump;
  hump.moveTo(0, 20);
  hump.quadTo(10, 0, 20, 20);  // the curve's peak is at y = 10
  hump.close();
  surface->fillPath(hump);
  EXPECT_TRUE(painted(10, 11));
  EXPECT_FALSE(painted(10, 8));
}

TEST_F(CairoSurfaceTest, ScalesAccumulateAndRotationTurnsAboutThePoint) {
  surface->scale(2.0, 2.0);
  surface->fillRect(1, 1, 2, 2);
  EXPECT_TRUE(paintsExactly(2, 2, 6, 6));
  EXPECT_EQ(surface->transform(), AffineTransform::scaling(2.0, 2.0));

  image.fill(argb::kTransparent);
  // Undoes the earlier factor of 2, so the rotation starts from the identity.
  surface->scale(0.5, 0.5);
  surface->rotate(std::numbers::pi / 2, 10.0, 10.0);
  surface->fillRect(10, 10, 5, 2);  // turned a quarter clockwise about its corner
  // The width of 5 now runs down from y = 10 to 15, and the height of 2 runs left from x = 10 to
  // 8.
  EXPECT_TRUE(paintsExactly(8, 10, 10, 15));
}

TEST_F(CairoSurfaceTest, SaveAndRestoreKeepTheWholeState) {
  StrokeStyle wide;
  wide.width = 4.0f;
  surface->save();
  surface->scale(3.0, 3.0);
  surface->setColor(kRed);
  surface->setStroke(wide);
  surface->restore();
  EXPECT_TRUE(surface->transform().isIdentity());
  EXPECT_EQ(surface->color(), argb::kBlack);
  EXPECT_EQ(surface->stroke(), StrokeStyle{});
  surface->restore();  // unmatched: ignored, the surface still draws
  surface->fillRect(0, 0, 1, 1);
  EXPECT_TRUE(painted(0, 0));
}

// Cairo puts a context into a lasting error state when it gets a scale that cannot be inverted, a
// negative dash or dashes that are all zero, and every later drawing is then dropped. Such values
// must therefore be stopped before they reach it; the last rectangle shows that the surface still
// paints.
TEST_F(CairoSurfaceTest, InvalidValuesNeverStopTheSurfaceFromDrawing) {
  surface->scale(0.0, 1.0);
  surface->scale(std::numeric_limits<double>::quiet_NaN(), 1.0);
  surface->rotate(std::numeric_limits<double>::infinity(), 0.0, 0.0);
  StrokeStyle bad;
  bad.dashes = {-1.0f, 2.0f};
  surface->setStroke(bad);
  bad.dashes = {0.0f, 0.0f};
  surface->setStroke(bad);
  EXPECT_TRUE(surface->transform().isIdentity());
  surface->fillRect(4, 4, 2, 2);
  EXPECT_TRUE(paintsExactly(4, 4, 6, 6));
}

// Dashes cover x from 0 to 4 and 8 to 12, so pixel 5 lies in a gap and pixel 9 in the second dash.
// A width of 2 centred on y = 10 fills rows 9 and 10.
TEST_F(CairoSurfaceTest, DashedStrokesLeaveGaps) {
  StrokeStyle dashed;
  dashed.width = 2.0f;
  dashed.cap = LineCap::Butt;
  dashed.dashes = {4.0f, 4.0f};
  surface->setStroke(dashed);
  surface->strokeLine(0.0f, 10.0f, 20.0f, 10.0f);
  EXPECT_TRUE(painted(1, 9));
  EXPECT_TRUE(painted(1, 10));
  EXPECT_FALSE(painted(5, 10));
  EXPECT_TRUE(painted(9, 10));
  EXPECT_FALSE(painted(1, 12));
}

TEST_F(CairoSurfaceTest, ColoursKeepTheirAlpha) {
  surface->setColor(0x80FF0000);
  surface->fillRect(0, 0, 2, 2);
  const ArgbColor c = image.pixel(0, 0);
  EXPECT_NEAR(argb::alpha(c), 128, 1);
  // Full red, not 128: the pixel is read back without its alpha multiplied in.
  EXPECT_EQ(argb::red(c), 255);
  EXPECT_EQ(argb::green(c), 0);
}

// At scale 3 the stamp placed at (1, 2) starts at pixel (3, 6), and each of its pixels becomes a 3
// by 3 block. Red fills x 3 to 5 and y 6 to 8, blue x 6 to 8 and y 9 to 11; (6, 8) belongs to the
// stamp's empty top right pixel.
TEST_F(CairoSurfaceTest, ImagesAreCopiedPixelForPixelWithoutFiltering) {
  RasterImage stamp(2, 2);
  auto stampSurface = stamp.createSurface();
  stampSurface->setColor(kRed);
  stampSurface->fillRect(0, 0, 1, 1);
  stampSurface->setColor(0xFF0000FF);
  stampSurface->fillRect(1, 1, 1, 1);

  surface->scale(3.0, 3.0);  // scaled up: nearest pixels, no blending between them
  surface->drawImage(stamp, 1, 2);
  EXPECT_EQ(image.pixel(3, 6), kRed);
  EXPECT_EQ(image.pixel(5, 8), kRed);
  EXPECT_FALSE(painted(6, 8));
  EXPECT_EQ(image.pixel(6, 9), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(8, 11), 0xFF0000FFu);
  EXPECT_EQ(surface->color(), argb::kBlack) << "drawing an image keeps the colour";
}

TEST_F(CairoSurfaceTest, DirectTextDrawsWithTheFontFile) {
  const std::string path = test_support::shippedFont(font_files::kFallbackTextFont);
  VEXNOR_REQUIRE_FONT(path);
  SystemFontSource fonts(test_support::shippedFontFolder());
  const Font font(StyledFace{fonts.openFile(path)}, 16.0f, kFontPlain);
  surface->drawDirectText(u"H", 2.0f, 16.0f, font);
  int inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) inked += painted(x, y) ? 1 : 0;
  }
  // A low bound, so that small differences in how the glyph is smoothed do not matter.
  EXPECT_GT(inked, 10);
  EXPECT_FALSE(painted(15, 5)) << "an H at 16 units is about 12 wide";
  EXPECT_FALSE(painted(5, 18)) << "nothing below the baseline";
}

}  // namespace
}  // namespace vexnor
