// QR codes on the drawing context: geometry, colours and captions through the recording
// surface, and one code drawn into an image and read back by zxing-cpp's reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_texts.h"
#include "graphics/recording_hub.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/qr_code_writer.h"
#include "platform/graphics/raster_image.h"
#include "support/qr_code_reader.h"

namespace vexnor {
namespace {

using test_support::readQrCode;
using test_support::RecordedCall;
using Kind = RecordedCall::Kind;

struct DarkExtent {
  int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
};

DarkExtent darkExtent(const ModuleMatrix& matrix) {
  DarkExtent e;
  for (int r = 0; r < matrix.height(); ++r) {
    for (int c = 0; c < matrix.width(); ++c) {
      if (!matrix.isDark(r, c)) continue;
      if (e.firstRow < 0) e.firstRow = r;
      e.lastRow = r;
      if (e.firstColumn < 0 || c < e.firstColumn) e.firstColumn = c;
      if (c > e.lastColumn) e.lastColumn = c;
    }
  }
  return e;
}

class BarcodeTest : public ::testing::Test {
 protected:
  GraphicsHub& hub() { return recording_.hub(); }
  std::vector<RecordedCall> drawings() { return recording_.surface().drawings(); }

  test_support::RecordingHub recording_;
};

TEST_F(BarcodeTest, ModulesFillTwiceTheBoxWidthFromItsCorner) {
  // With ui scale 240 and w = 130, a matrix of 100 columns has modules of 2.6: S = 260.
  const auto matrix = QrCodeWriter::encode("vexnor-code", 100, 100);
  ASSERT_TRUE(matrix.has_value());
  ASSERT_EQ(matrix->width(), 100);
  EXPECT_FLOAT_EQ(hub().drawBarcodeBlack(75.0f, 85.0f, 130.0f, 130.0f, u"vexnor-code"), 260.0f);

  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);  // one path for every dark module
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_EQ(drawn[0].color, 0xFF000000u);
  // The box's corner is (75 - 65, 85 - 65); module (i, j) starts at corner + 1.3 + 2.6 j.
  const DarkExtent e = darkExtent(*matrix);
  const auto box = drawn[0].path.bounds();
  ASSERT_TRUE(box.has_value());
  const float m = 2.6f;
  EXPECT_FLOAT_EQ(box->left, std::floor(10.0f + m / 2.0f + static_cast<float>(e.firstColumn) * m + 0.5f));
  EXPECT_FLOAT_EQ(box->top, std::floor(20.0f + m / 2.0f + static_cast<float>(e.firstRow) * m + 0.5f));
  EXPECT_FLOAT_EQ(box->right, std::floor(10.0f + m / 2.0f + static_cast<float>(e.lastColumn) * m + m + 0.5f));
  EXPECT_FLOAT_EQ(box->bottom, std::floor(20.0f + m / 2.0f + static_cast<float>(e.lastRow) * m + m + 0.5f));
}

TEST_F(BarcodeTest, ContentsAndBoxesThatDrawNothing) {
  struct Case {
    const char* name;
    float w;
    const char16_t* content;
    const char16_t* color;
  };
  const Text tooLong(5000, u'x');
  const std::vector<Case> cases = {
      {"five characters", 100.0f, u"12345", u""},
      {"colour that is not hexadecimal", 100.0f, u"123456", u"zz"},
      {"box of no width", 0.0f, u"123456", u""},
      {"code too long for a QR code", 100.0f, tooLong.c_str(), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hub().drawBarcode(50.0f, 50.0f, c.w, 100.0f, c.content, c.color), 0.0f);
    EXPECT_TRUE(drawings().empty());
  }
  hub().setDrawingEnabled(false);
  EXPECT_EQ(hub().drawBarcodeBlack(50.0f, 50.0f, 100.0f, 100.0f, u"123456"), 0.0f);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(BarcodeTest, SixCharactersWithoutSeparatorAreAllCode) {
  hub().setPaintMode(1);  // the code is filled whatever the mode was
  EXPECT_GT(hub().drawBarcodeBlack(50.0f, 50.0f, 100.0f, 100.0f, u"123456"), 0.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_EQ(hub().paintMode(), 0);
}

TEST_F(BarcodeTest, CaptionLinesStandFifteenModulesApartInTheFaintCodeColour) {
  const std::u16string content = std::u16string(u"vexnor-code") + texts::kBarcodeContentSeparator + u"one" +
                                 texts::kBarcodeCaptionLineSeparator + u"two";
  const float size = hub().drawBarcode(65.0f, 65.0f, 130.0f, 130.0f, content, u"ff0000");
  ASSERT_FLOAT_EQ(size, 260.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].color, 0xFFFF0000u);
  EXPECT_EQ(drawn[1].color, 0x32FF0000u);
  EXPECT_EQ(drawn[2].color, 0x32FF0000u);
  EXPECT_EQ(hub().getFontSpec(), texts::kFontPanel);

  // Baselines 15 and 30 modules below the top of the last dark row.
  const auto matrix = QrCodeWriter::encode("vexnor-code", 100, 100);
  const float m = 2.6f;
  const float lastY = m / 2.0f + static_cast<float>(darkExtent(*matrix).lastRow) * m;
  const float first = lastY + (3.0f * m + 12.0f * m);
  const float second = first + (3.0f * m + 12.0f * m);
  EXPECT_FLOAT_EQ(drawn[1].path.bounds()->bottom, std::floor(first + 0.5f));
  EXPECT_FLOAT_EQ(drawn[2].path.bounds()->bottom, std::floor(second + 0.5f));
  // Fitted to 12 modules high (31.2): the fixed font is 0.6 of its size high, so size 52, and
  // "one" (78 wide) stands centred on the 260 of the matrix.
  EXPECT_FLOAT_EQ(std::round(drawn[1].path.bounds()->left - 0.05f * 52.0f), 91.0f);
}

TEST_F(BarcodeTest, TheLabelTriggerPutsTheLabelOnItsBackdropOverTheCode) {
  const std::u16string content =
      std::u16string(u"vexnor-code") + texts::kBarcodeContentSeparator + texts::kBarcodeLabelTrigger;
  hub().drawBarcodeBlack(65.0f, 65.0f, 130.0f, 130.0f, content);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].color, 0xFFFFFFFFu);  // backdrop
  EXPECT_EQ(drawn[2].color, 0xFF006400u);  // label
  EXPECT_EQ(drawn[3].color, 0x32000000u);  // the caption line itself
  // Backdrop and label share their origin.
  EXPECT_FLOAT_EQ(drawn[1].path.bounds()->bottom, drawn[2].path.bounds()->bottom);
  EXPECT_FLOAT_EQ(drawn[1].path.bounds()->left, drawn[2].path.bounds()->left);
}

TEST(Barcode, ADrawnCodeScansBackToItsText) {
  test_support::RecordingHub recording;
  GraphicsHub& hub = recording.hub();
  RasterImage image(360, 400);
  image.fill(0xFFFFFFFFu);
  hub.attachTarget(GraphicsHub::kScreenTarget, image.createSurface());
  const std::u16string code = u"https://example.org/grüße?id=42";
  ASSERT_FLOAT_EQ(hub.drawBarcode(90.0f, 90.0f, 150.0f, 150.0f,
                                  code + texts::kBarcodeContentSeparator + u"caption", u"203040"),
                  300.0f);
  EXPECT_EQ(readQrCode(image), toUtf8(code));
}

}  // namespace
}  // namespace vexnor
