// The drawing context on the platform's vector surfaces: each target type opens its file or
// document, text reaches PDF as an embedded font, and the files are finished whole.
#include "graphics/platform_vector_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/emf_surface.h"
#include "platform/graphics/pdf_graphics.h"
#include "platform/graphics/svg_graphics.h"
#include "support/external_tool.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// Runs the hub with the real fonts and the real target factory, writing into a folder made for the
// test. The factory is handed over in the constructor body, when every member already exists,
// although targets_ is declared after hub_.
class PlatformVectorTargetsTest : public ::testing::Test {
 protected:
  PlatformVectorTargetsTest() : hub_(fonts_.registry) { hub_.setVectorTargets(&targets_); }

  // Gives a full path in the test folder as the hub's text type. It is longer than two characters,
  // so the hub does not replace it with a default name.
  Text file(const std::string& name) const { return fromUtf8((files_ / name).string()); }

  test_support::ShippedFontSet fonts_;
  GraphicsHub hub_;
  PlatformVectorTargets targets_;
  test_support::TestFolder files_{"vexnor-targets"};
};

// Opening the target also starts a titled page, so drawing can begin at once. The finished file is
// then examined with outside tools, since the embedded font and page size show only there.
TEST_F(PlatformVectorTargetsTest, PdfTargetOpensItsFirstPageAndEmbedsTheTextFont) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kPdfTarget, 100.0f, 50.0f, file("doc.pdf")));
  auto* pdf = dynamic_cast<PdfGraphics*>(hub_.target());
  ASSERT_NE(pdf, nullptr);
  EXPECT_TRUE(pdf->pageOpen());
  EXPECT_EQ(pdf->titles(), std::vector<Text>{texts::kFirstPdfPageTitle});
  hub_.setFont(texts::kFontPlainText);
  hub_.setFontSize(20.0f);
  hub_.drawText(u"Vexnor score", 10, 40);
  hub_.drawRect(10, 50, 100, 60);
  // The refusal must also leave the PDF untouched, as the next line still has to finish it.
  EXPECT_FALSE(hub_.finishEmf());  // not an EMF target
  // A PDF is finished through the factory, and this has to come before the tools read the file.
  ASSERT_TRUE(targets_.finish(*hub_.target()));

  const std::string path = toUtf8(file("doc.pdf"));
  if (!test_support::findProgram("pdffonts") || !test_support::findProgram("pdfinfo")) {
    VEXNOR_MISSING_PREREQUISITE(
        "poppler-utils is not installed (listed in scripts/packages.txt); the file is not checked");
  }
  EXPECT_NE(test_support::runTool({"pdffonts", path}).output.find("DejaVuSans"), std::string::npos);
  // 100 x 50 mm at 96 dpi: one device unit per point.
  EXPECT_NE(test_support::runTool({"pdfinfo", path}).output.find("377 x 188 pts"), std::string::npos);
}

// Uses both ways of drawing a scaled symbol: a glyph stretched into a given size, and a text run
// with separate factors, 0.8 and 1.3, for the two directions.
TEST_F(PlatformVectorTargetsTest, ScaledSymbolGlyphsReachPdfAsAnEmbeddedFont) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kPdfTarget, 100.0f, 50.0f, file("glyphs.pdf")));
  hub_.setPaintMode(0);
  // A stretched clef and a run scaled across: one path per glyph would embed no font.
  hub_.drawSymbolGlyph(u"\uE050", 10.0f, 10.0f, 40.0f, 80.0f);
  hub_.setFont(texts::kFontSymbol);
  hub_.drawTextRun(u"\uE062", 60.0f, 60.0f, 0.8f, 1.3f);
  ASSERT_TRUE(targets_.finish(*hub_.target()));
  if (!test_support::findProgram("pdffonts")) {
    VEXNOR_MISSING_PREREQUISITE("poppler-utils is not installed (listed in scripts/packages.txt)");
  }
  // In a PDF, the name of a font embedded as a subset has a tag and a plus sign in front, so the
  // plus shows that only part of the font was stored.
  EXPECT_NE(test_support::runTool({"pdffonts", toUtf8(file("glyphs.pdf"))}).output.find("+Bravura"),
            std::string::npos);
}

TEST_F(PlatformVectorTargetsTest, EmfTargetIsFinishedByTheDrawingContext) {
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kEmfTarget, 50.0f, 20.0f, file("pic.emf")));
  ASSERT_NE(dynamic_cast<EmfSurface*>(hub_.target()), nullptr);
  hub_.drawRect(1, 1, 40, 10);
  // Nothing is on disk while drawing goes on; the file appears when finishEmf succeeds.
  EXPECT_FALSE(fs::exists(toUtf8(file("pic.emf"))));
  ASSERT_TRUE(hub_.finishEmf());
  std::ifstream in(toUtf8(file("pic.emf")), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // 108 bytes is the full extended EMF header, whose signature stands at offset 40. Checking the
  // length first also keeps substr from throwing on a short file.
  ASSERT_GE(bytes.size(), 108u);
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
}

// An empty name is enough here because no file is involved: the text is read from the surface
// itself and the test folder stays empty. 50 mm at 96 dpi is 188.98, cut to 188 pixels.
TEST_F(PlatformVectorTargetsTest, SvgTargetKeepsItsDocumentInMemory) {
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kSvgTarget, 50.0f, 20.0f, u""));
  auto* svg = dynamic_cast<SvgGraphics*>(hub_.target());
  ASSERT_NE(svg, nullptr);
  hub_.drawRect(1, 1, 40, 10);
  EXPECT_NE(svg->documentText().find("width=\"188px\""), std::string::npos);
  EXPECT_TRUE(fs::is_empty(files_));
}

// The SVG target comes first because it needs no file and so gives the hub something to keep. Each
// failed open must return false and leave both the type and the very same surface object in place.
TEST_F(PlatformVectorTargetsTest, AFileThatCannotBeCreatedLeavesTheTargetAsItWas) {
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kSvgTarget, 50.0f, 20.0f, u""));
  DrawSurface* before = hub_.target();
  for (int type : {GraphicsHub::kPdfTarget, GraphicsHub::kEmfTarget}) {
    EXPECT_FALSE(hub_.openTarget(type, 50.0f, 20.0f, file("missing-folder/x.out")));
    EXPECT_EQ(hub_.targetType(), GraphicsHub::kSvgTarget);
    EXPECT_EQ(hub_.target(), before);
  }
}

}  // namespace
}  // namespace vexnor
