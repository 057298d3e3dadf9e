/*
 * Writes one small picture through ImageFileWriter in several formats and reads the files back.
 * The fixture paints the picture before each test and supplies a scratch folder and a capture of
 * the diagnostics. PNG is read back as a RasterImage to compare alpha too, while JPEG and BMP go
 * through gdk-pixbuf as plain RGB.
 */
#include "platform/graphics/image_file_writer.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/diagnostics.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

class ImageFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three bands 16 pixels wide (whole JPEG blocks): opaque red, transparent,
    // half-transparent blue.
    auto surface = image.createSurface();
    surface->setColor(0xFFFF0000);
    surface->fillRect(0, 0, 16, 16);
    // The band from x = 16 to 31 is skipped on purpose: it stays as the image started and serves
    // as the transparent one.
    surface->setColor(0x800000FF);
    surface->fillRect(32, 0, 16, 16);
  }
  std::string file(const std::string& name) const { return folder.file(name); }

  // RGB of a pixel of a file read back through gdk-pixbuf.
  static std::vector<int> rgbAt(const std::string& path, int x, int y) {
    GError* error = nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (!pb) {
      if (error) g_error_free(error);
      return {};
    }
    // Rows may be padded, so the offset uses the row stride and not width times channels.
    const guchar* px =
        gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
    std::vector<int> rgb{px[0], px[1], px[2]};
    g_object_unref(pb);
    return rgb;
  }

  RasterImage image{48, 16};
  test_support::TestFolder folder{"vexnor-image-writer"};
  test_support::DiagnosticCapture reports;
};

TEST_F(ImageFileWriterTest, PngKeepsEveryPixelWithItsAlpha) {
  const std::string path = file("page.png");
  ASSERT_TRUE(ImageFileWriter::write(image, path, "PNG"));
  auto back = RasterImage::readPng(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width(), 48);
  ASSERT_EQ(back->height(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) EXPECT_EQ(back->pixel(x, y), image.pixel(x, y)) << x << ", " << y;
  }
}

TEST_F(ImageFileWriterTest, JpegAndBmpAreCompositedOnWhite) {
  struct Case {
    const char* format;
    const char* name;
    // JPEG is lossy and needs room for error; BMP stores the composited colours exactly.
    int tolerance;
  };
  for (const Case& c :
       {Case{"jpg", "page.jpg", 24}, Case{"jpeg", "page2.jpeg", 24}, Case{"bmp", "page.bmp", 0}}) {
    SCOPED_TRACE(c.format);
    const std::string path = file(c.name);
    ASSERT_TRUE(ImageFileWriter::write(image, path, c.format));
    const auto red = rgbAt(path, 8, 8);
    const auto white = rgbAt(path, 24, 8);
    // Alpha 0x80 is 128 of 255, so white keeps 127/255 of its weight: red becomes about 127 while
    // blue stays 255.
    const auto blended = rgbAt(path, 40, 8);
    ASSERT_EQ(red.size(), 3u);
    EXPECT_NEAR(red[0], 255, c.tolerance);
    EXPECT_NEAR(red[1], 0, c.tolerance);
    EXPECT_NEAR(white[0], 255, c.tolerance);
    EXPECT_NEAR(white[2], 255, c.tolerance);
    // Half blue over white.
    EXPECT_NEAR(blended[0], 127, c.tolerance + 1);
    EXPECT_NEAR(blended[2], 255, c.tolerance);
  }
}

// An unknown format, a missing folder on two format paths and an image of zero width each return
// false and leave one diagnostic, four in total.
TEST_F(ImageFileWriterTest, FailuresReturnFalseWithADiagnostic) {
  EXPECT_FALSE(ImageFileWriter::write(image, file("page.gif"), "gif"));
  EXPECT_FALSE(ImageFileWriter::write(image, file("missing/folder/page.png"), "png"));
  EXPECT_FALSE(ImageFileWriter::write(image, file("missing/folder/page.bmp"), "bmp"));
  EXPECT_FALSE(ImageFileWriter::write(RasterImage(0, 5), file("empty.png"), "png"));
  EXPECT_EQ(reports.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(file("page.gif")));
}

}  // namespace
}  // namespace vexnor
