// Pictures of the shape, text and QR code drawing, drawn through the drawing context onto its
// screen image with the shipped fonts and compared with stored PNGs that were checked by eye.
// VEXNOR_UPDATE_GOLDEN=1 writes the pictures over the stored files instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// Draws on a white image of widthMm x heightMm at 96 dpi and compares it with the stored file.
void expectPictureAsStored(const std::string& name, float widthMm, float heightMm,
                           const std::function<void(GraphicsHub&)>& draw) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  const test_support::ShippedFontSet fonts;
  GraphicsHub hub(fonts.registry);
  ASSERT_TRUE(hub.setSize(widthMm, heightMm));
  hub.setColor(0xFFFFFF);
  hub.drawRect(0, 0, static_cast<float>(hub.image()->width()), static_cast<float>(hub.image()->height()));
  hub.setColor(0x000000);
  draw(hub);

  const RasterImage& image = *hub.image();
  const std::string golden = std::string(VEXNOR_TEST_DATA) + "/graphics/" + name + ".png";
  test_support::expectLikeGolden(image, golden);
}

TEST(DrawingPictures, ShapePathsLookAsStored) {
  expectPictureAsStored("golden_shapes", 60.0f, 30.0f, [](GraphicsHub& hub) {
    hub.fillBoxPath(6, 30, 70, 48, 2);                       // a slur band
    hub.drawFourPointPath(80, 10, 120, 4, 80, 16, 120, 10);  // a sloped beam
    hub.setFont(texts::kFontPlainText);
    hub.setFontSize(16.0f);
    hub.setStrokeWidth(1.5f);
    hub.drawKindPath(130, 10, 200, 18, 1);
    hub.drawKindPath(130, 30, 200, 38, 3);
    hub.drawTwoWayPath(6, 60, 60, 70, 1, true);    // arch
    hub.drawTwoWayPath(70, 60, 200, 70, 2, true);  // bracket
    hub.fillBracePath(10, 75, 20, 110);
    hub.drawConnectorPathKind5(30, 75, 40, 110);
    // Bravura's ascent equals its descent, so its font height is 0: the column stops after
    // one glyph (and a row of symbol glyphs, fitted to that height, draws nothing).
    hub.drawConnectorPathKind4(60, 100, 68, 108);
  });
}

TEST(DrawingPictures, TextRunsAndTagTextsLookAsStored) {
  expectPictureAsStored("golden_text", 60.0f, 24.0f, [](GraphicsHub& hub) {
    hub.setFont(texts::kFontPlainText);
    hub.setFontSize(14.0f);
    hub.drawTagText(u"plain <font=DejaVu Serif:bold>bold <font=DejaVu Serif:italic>italic<font=> back", 6, 18,
                    1, 1);
    hub.setFont(texts::kFontPlainText);
    const Text spread = u"left/<font=DejaVu Sans Mono>middle<font=>/right";
    hub.drawTagTextSpread(spread, 6, 40, 200, static_cast<float>(hub.measureTagText(spread)));
    hub.setFont(texts::kFontPlainText);
    hub.drawTextRun(u"tall", 6, 76, 1, 2);
    hub.setPaintMode(1);
    hub.drawTextRun(u"wide", 50, 76, 2, 1);  // glyphs widen about their origins; advances stay
    hub.setPaintMode(0);
  });
}

TEST(DrawingPictures, QrCodeLooksAsStored) {
  expectPictureAsStored("golden_qr", 40.0f, 48.0f, [](GraphicsHub& hub) {
    // A caption of exactly the trigger: the label over the code, and the caption below it.
    const Text content =
        Text(u"https://example.org/") + texts::kBarcodeContentSeparator + texts::kBarcodeLabelTrigger;
    hub.drawBarcode(40.0f, 40.0f, 60.0f, 60.0f, content, u"203060");
  });
}

}  // namespace
}  // namespace vexnor
