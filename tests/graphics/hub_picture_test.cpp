// A picture drawn through the drawing context onto its screen image, with the shipped fonts,
// compared with a stored PNG that was checked by eye. VEXNOR_UPDATE_GOLDEN=1 writes the
// picture over the stored file instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/unit_drawing.h"
#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(VEXNOR_TEST_DATA) + "/graphics/golden_hub.png";

void drawPicture(GraphicsHub& hub) {
  hub.setColor(0xFFFFFF);
  hub.drawRect(0, 0, 200, 100);
  hub.setColor(0x000000);
  hub.setStrokeWidth(2.0f);
  hub.drawLine(6, 6, 60, 6);     // horizontal band
  hub.drawLine(6, 10, 6, 40);    // vertical band
  hub.drawLine(12, 12, 40, 30);  // sloped band
  hub.setColor(0xCC0000);
  hub.drawRect(66, 6, 96, 24);
  hub.setPaintMode(1);
  hub.drawOval(100, 6, 140, 24);
  hub.setPaintMode(0);
  hub.setColorAlpha(0x0000CC, 128);
  hub.drawCircle(120, 15, 6);
  hub.setColor(0x008800);
  hub.drawDashedLine(66, 32, 146, 32);
  hub.setColor(0x000000);
  hub.setFont(texts::kFontPlainText);
  hub.setFontSize(16.0f);
  hub.drawText(u"Vexnor Ag", 6, 60);
  hub.setFont(texts::kFontSymbol);
  hub.setFontSize(36.0f);
  hub.drawText(u"\uE014\uE050", 100, 66);  // a staff with a treble clef on it
  UnitDrawing::drawDotRight(9.0f, hub, 140.0f, 48.0f, 36.0f);
  hub.setFont(texts::kFontPlainText);
  hub.setFontSize(10.0f);
  UnitDrawing::drawLabel(hub, u"label", 4.0f, 62.0f, 40.0f, 8.0f, u"ffffff", u"333399");
}

TEST(HubPicture, ShapesAndTextLookAsStored) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  const test_support::ShippedFontSet fonts;
  GraphicsHub hub(fonts.registry);
  // 42 x 22 mm at 96 dpi: 158 x 83 pixels.
  ASSERT_TRUE(hub.setSize(42.0f, 22.0f));
  ASSERT_EQ(hub.image()->width(), 158);
  ASSERT_EQ(hub.image()->height(), 83);
  drawPicture(hub);

  const RasterImage& image = *hub.image();
  test_support::expectLikeGolden(image, kGolden);
}

}  // namespace
}  // namespace vexnor
