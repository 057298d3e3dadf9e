// Texts with spaces keep the advance of every character on each target: drawn between two
// bars as a text block draws its runs, the bars' ink stands as far apart as FreeType's own
// advance of the bar and the text says, within a pixel. Vector files are read back by the
// independent renderers (pdftoppm, rsvg-convert, emf2svg-conv) before they are measured.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/platform_vector_targets.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/svg_graphics.h"
#include "support/external_tool.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

constexpr float kSize = 40.0f;
constexpr float kPageWidthMm = 200.0f;
constexpr float kPageHeightMm = 30.0f;
constexpr float kBaseline = 80.0f;
constexpr float kLeft = 20.0f;
// The marks whose ink is measured; the text stands between them.
constexpr char16_t kBar[] = u"|";

const std::vector<Text> kTexts = {u"A Song of the Sea", u"tempo bpm",       u"subtitle  tempo",
                                  u" leading space",    u"trailing space ", u"a b c d e f"};

// FreeType's unhinted advance of an ASCII text at `size`, read straight from the font file.
std::optional<double> freeTypeAdvance(const std::string& fontPath, TextView text, double size) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return std::nullopt;
  FT_Face face = nullptr;
  std::optional<double> result;
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) {
    double units = 0.0;
    for (char16_t c : text) {
      const FT_UInt glyph = FT_Get_Char_Index(face, c);
      if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        units += static_cast<double>(face->glyph->metrics.horiAdvance);
    }
    result = units * size / face->units_per_EM;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return result;
}

// How dark a pixel is on a white page (a transparent one is page).
double inkOf(ArgbColor c) {
  const double alpha = argb::alpha(c) / 255.0;
  const int lightest = std::min({argb::red(c), argb::green(c), argb::blue(c)});
  return alpha * (255 - lightest);
}

// The ink-weighted x of the leftmost and of the rightmost run of inked columns.
struct OuterInk {
  double left = 0.0;
  double right = 0.0;
};

std::optional<OuterInk> outerInk(const RasterImage& image) {
  std::vector<double> columns(static_cast<std::size_t>(image.width()), 0.0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) columns[static_cast<std::size_t>(x)] += inkOf(image.pixel(x, y));
  const auto centre = [&](int from, int step) -> std::optional<double> {
    int x = from;
    while (x >= 0 && x < image.width() && columns[static_cast<std::size_t>(x)] <= 1.0) x += step;
    double weight = 0.0;
    double moment = 0.0;
    for (; x >= 0 && x < image.width() && columns[static_cast<std::size_t>(x)] > 1.0; x += step) {
      weight += columns[static_cast<std::size_t>(x)];
      moment += columns[static_cast<std::size_t>(x)] * (x + 0.5);
    }
    if (weight <= 0.0) return std::nullopt;
    return moment / weight;
  };
  const std::optional<double> left = centre(0, 1);
  const std::optional<double> right = centre(image.width() - 1, -1);
  if (!left || !right) return std::nullopt;
  return OuterInk{*left, *right};
}

class TextAdvanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    fonts_ = std::make_unique<test_support::ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    hub_->setVectorTargets(&targets_);
    fontPath_ = test_support::shippedFont(font_files::kFallbackTextFont);
  }

  // The bars and the text between them, drawn as a text block's run.
  void drawBarred(TextView text) {
    hub_->setColor(0xFFFFFF);
    hub_->setPaintMode(0);
    hub_->drawRect(0.0f, 0.0f, 2000.0f, 2000.0f);
    hub_->setColor(0x000000);
    // Music drawn before leaves its font in force; a block names no font of its own.
    hub_->setFont(texts::kFontStaff);
    hub_->setTextFont(u"");
    hub_->setFontSize(kSize);
    const Text run = Text(kBar) + Text(text) + kBar;
    const int width = hub_->measureTagText(run);
    hub_->drawTagTextSpread(run, kLeft, kBaseline, static_cast<float>(width), static_cast<float>(width));
  }

  // The bars' distance in device units on a picture of the target, which is deviceWidth wide.
  void expectFreeTypeAdvance(const RasterImage& picture, int deviceWidth, TextView text) {
    const std::optional<OuterInk> ink = outerInk(picture);
    ASSERT_TRUE(ink.has_value()) << "no ink";
    const double perDevice = static_cast<double>(picture.width()) / deviceWidth;
    const double drawn = (ink->right - ink->left) / perDevice;
    const std::optional<double> expected = freeTypeAdvance(fontPath_, Text(kBar) + Text(text), kSize);
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(drawn, *expected, 1.0) << toUtf8(text);
  }

  // A file of the picture written by a checking tool, read back.
  std::optional<RasterImage> rendered(const std::vector<std::string>& words, const fs::path& png) {
    const test_support::ToolRun run = test_support::runTool(words);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return RasterImage::readPng(png.string());
  }

  std::unique_ptr<test_support::ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;
  PlatformVectorTargets targets_;
  std::string fontPath_;
  test_support::TestFolder folder_{"vexnor-advance"};
};

TEST_F(TextAdvanceTest, OnTheScreenAndInExportedImages) {
  ASSERT_TRUE(hub_->setSize(kPageWidthMm, kPageHeightMm));
  for (const int type : {GraphicsHub::kScreenTarget, GraphicsHub::kExportImageTarget}) {
    for (const Text& text : kTexts) {
      SCOPED_TRACE(type);
      ASSERT_TRUE(hub_->openTarget(type, kPageWidthMm, kPageHeightMm, Text()));
      drawBarred(text);
      expectFreeTypeAdvance(*hub_->image(), hub_->image()->width(), text);
    }
  }
}

TEST_F(TextAdvanceTest, InPdfFiles) {
  if (!test_support::findProgram("pdftoppm")) {
    VEXNOR_MISSING_PREREQUISITE("pdftoppm (poppler-utils) is not installed");
  }
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    const fs::path pdf = folder_.path() / ("text" + std::to_string(i) + ".pdf");
    ASSERT_TRUE(
        hub_->openTarget(GraphicsHub::kPdfTarget, kPageWidthMm, kPageHeightMm, fromUtf8(pdf.string())));
    drawBarred(kTexts[i]);
    ASSERT_TRUE(targets_.finish(*hub_->target()));
    // At 72 dpi a pixel of the picture is a point, and a point is a device unit at 96 dpi.
    const fs::path stem = folder_.path() / ("text" + std::to_string(i));
    const auto picture = rendered(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", pdf.string(), stem.string()}, stem.string() + ".png");
    ASSERT_TRUE(picture.has_value());
    expectFreeTypeAdvance(*picture, picture->width(), kTexts[i]);
  }
}

TEST_F(TextAdvanceTest, InSvgDocuments) {
  if (!test_support::findProgram("rsvg-convert")) {
    VEXNOR_MISSING_PREREQUISITE("rsvg-convert (librsvg2-bin) is not installed");
  }
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    ASSERT_TRUE(hub_->openTarget(GraphicsHub::kSvgTarget, kPageWidthMm, kPageHeightMm, Text()));
    drawBarred(kTexts[i]);
    auto* svg = dynamic_cast<SvgGraphics*>(hub_->target());
    ASSERT_NE(svg, nullptr);
    const fs::path file = folder_.path() / ("text" + std::to_string(i) + ".svg");
    std::ofstream(file) << svg->documentText();
    const fs::path png = folder_.path() / ("svg" + std::to_string(i) + ".png");
    const auto picture = rendered({"rsvg-convert", "-o", png.string(), file.string()}, png);
    ASSERT_TRUE(picture.has_value());
    expectFreeTypeAdvance(*picture, picture->width(), kTexts[i]);
  }
}

TEST_F(TextAdvanceTest, InEmfPictures) {
  if (!test_support::findProgram("emf2svg-conv") || !test_support::findProgram("rsvg-convert")) {
    VEXNOR_MISSING_PREREQUISITE("emf2svg-conv (emf2svg) or rsvg-convert (librsvg2-bin) is not installed");
  }
  ASSERT_TRUE(hub_->setSize(kPageWidthMm, kPageHeightMm));
  ASSERT_TRUE(hub_->openTarget(GraphicsHub::kScreenTarget, 0.0f, 0.0f, Text()));
  const int deviceWidth = hub_->image()->width();
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    const fs::path emf = folder_.path() / ("text" + std::to_string(i) + ".emf");
    ASSERT_TRUE(
        hub_->openTarget(GraphicsHub::kEmfTarget, kPageWidthMm, kPageHeightMm, fromUtf8(emf.string())));
    drawBarred(kTexts[i]);
    ASSERT_TRUE(hub_->finishEmf());
    const fs::path svg = folder_.path() / ("emf" + std::to_string(i) + ".svg");
    ASSERT_EQ(test_support::runTool({"emf2svg-conv", "-i", emf.string(), "-o", svg.string()}).exitCode, 0);
    const fs::path png = folder_.path() / ("emf" + std::to_string(i) + ".png");
    const auto picture =
        rendered({"rsvg-convert", "-w", std::to_string(deviceWidth), "-o", png.string(), svg.string()}, png);
    ASSERT_TRUE(picture.has_value());
    expectFreeTypeAdvance(*picture, deviceWidth, kTexts[i]);
  }
}

}  // namespace
}  // namespace vexnor
