// PDF documents written through the PDF surface and checked by independent readers:
// qpdf (structure, outlines), poppler (page sizes, fonts, text, rendering).
#include "platform/graphics/pdf_graphics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/graphics/vector_file_test_support.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::runTool;

constexpr ArgbColor kBlue = 0xFF0000FF;
constexpr ArgbColor kHalfRed = 0x80FF0000;

class PdfGraphicsTest : public test_support::VectorFileTest {
 protected:
  std::unique_ptr<PdfGraphics> multiPage(const std::string& name) {
    auto pdf = PdfGraphics::create(file(name), {300, 200});
    if (pdf) {
      pdf->setMultiPage(true);
      pdf->startExport();
    }
    return pdf;
  }

  // For every line of `text` that holds `key`: what follows it, with runs of spaces made one
  // and cut at `stop` when given.
  static std::vector<std::string> valuesAfter(const std::string& text, const std::string& key,
                                              const std::string& stop = {}) {
    std::vector<std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      std::string rest = line.substr(at + key.size());
      if (!stop.empty()) rest = rest.substr(0, rest.find(stop));
      std::istringstream words(rest);
      std::string value;
      for (std::string word; words >> word;) value += (value.empty() ? "" : " ") + word;
      values.push_back(value);
    }
    return values;
  }

  static std::vector<std::string> outlineTitles(const std::filesystem::path& pdf) {
    const auto run = runTool({"qpdf", "--json=2", "--json-key=outlines", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return valuesAfter(run.output, "\"title\": \"", "\"");
  }

  // "W x H" per page, from pdfinfo; and the media boxes.
  static std::vector<std::string> pageSizes(const std::filesystem::path& pdf) {
    const auto run = runTool({"pdfinfo", "-f", "1", "-l", "99", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> sizes;
    for (const std::string& value : valuesAfter(run.output, " size: ", " pts")) {
      if (value.find(" x ") != std::string::npos) sizes.push_back(value);  // not the file size
    }
    return sizes;
  }
  static std::vector<std::string> mediaBoxes(const std::filesystem::path& pdf) {
    const auto run = runTool({"pdfinfo", "-box", "-f", "1", "-l", "99", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return valuesAfter(run.output, " MediaBox: ");
  }

  static void expectQpdfCheckPasses(const std::filesystem::path& pdf) {
    const auto run = runTool({"qpdf", "--check", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  // The page rendered at 72 dpi (one pixel per point).
  std::optional<RasterImage> render(const std::filesystem::path& pdf, int page) {
    const std::string prefix = file("render").string();
    const std::string number = std::to_string(page);
    const auto run = runTool(
        {"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", "-png", pdf.string(), prefix});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return RasterImage::readPng(prefix + ".png");
  }

  // The content of every page, uncompressed by qpdf.
  std::string uncompressed(const std::filesystem::path& pdf) {
    const auto out = file("qdf.pdf");
    const auto run = runTool({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), out.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return readFile(out);
  }
};

void drawPageContent(PdfGraphics& pdf, ArgbColor over) {
  pdf.setColor(kBlue);
  pdf.fillRect(10, 10, 100, 60);
  pdf.setColor(over);
  pdf.fillRect(60, 10, 100, 60);
}

TEST_F(PdfGraphicsTest, ThreePagesHaveTheirSizesTitlesAndTransparentFills) {
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("three.pdf");
  auto pdf = multiPage("three.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"First");
  drawPageContent(*pdf, kHalfRed);
  pdf->closePage();
  pdf->openPage({400, 250}, u"Second (2)");
  drawPageContent(*pdf, kHalfRed);
  pdf->closePage();
  pdf->openPage({300, 200}, std::nullopt);
  drawPageContent(*pdf, kHalfRed);
  pdf->closePage();
  ASSERT_TRUE(pdf->endExport());
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(pdf->currentPage(), 3);

  expectQpdfCheckPasses(path);
  EXPECT_EQ(pageSizes(path), (std::vector<std::string>{"300 x 200", "400 x 250", "300 x 200"}));
  EXPECT_EQ(mediaBoxes(path), (std::vector<std::string>{"0.00 0.00 300.00 200.00", "0.00 0.00 400.00 250.00",
                                                        "0.00 0.00 300.00 200.00"}));
  EXPECT_EQ(outlineTitles(path), (std::vector<std::string>{"First", "Second (2)", "Page 3"}));
  const auto info = runTool({"pdfinfo", path.string()}).output;
  EXPECT_EQ(valuesAfter(info, "Creator:"), std::vector<std::string>{"Vexnor"}) << info;
  EXPECT_EQ(valuesAfter(info, "PDF version:"), std::vector<std::string>{"1.5"}) << info;
  // The alpha stays a constant alpha of the page, not an image.
  EXPECT_NE(readFile(path).find("/ca 0.50"), std::string::npos);

  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  for (int page = 1; page <= 3; ++page) {
    auto image = render(path, page);
    ASSERT_TRUE(image) << "page " << page;
    const ArgbColor blended = image->pixel(80, 40);  // half red over blue
    EXPECT_NEAR(argb::red(blended), 128, 3) << "page " << page;
    EXPECT_EQ(argb::green(blended), 0) << "page " << page;
    EXPECT_NEAR(argb::blue(blended), 127, 3) << "page " << page;
    const ArgbColor overWhite = image->pixel(140, 40);
    EXPECT_EQ(argb::red(overWhite), 255) << "page " << page;
    EXPECT_NEAR(argb::green(overWhite), 127, 3) << "page " << page;
    EXPECT_EQ(image->pixel(20, 20), kBlue) << "page " << page;
  }
}

TEST_F(PdfGraphicsTest, AnExportEndingAfterTheFirstPageIsComplete) {
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("one.pdf");
  auto pdf = multiPage("one.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"Only");
  drawPageContent(*pdf, kHalfRed);
  ASSERT_TRUE(pdf->endExport());  // the page is still open
  expectQpdfCheckPasses(path);
  EXPECT_EQ(pageSizes(path), (std::vector<std::string>{"300 x 200"}));
  EXPECT_EQ(outlineTitles(path), (std::vector<std::string>{"Only"}));
}

TEST_F(PdfGraphicsTest, SinglePageModeOpensAndClosesItsOnePage) {
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("single.pdf");
  auto pdf = PdfGraphics::create(path, {120.5, 80});
  ASSERT_TRUE(pdf);
  pdf->startExport();
  EXPECT_TRUE(pdf->pageOpen());
  drawPageContent(*pdf, kHalfRed);
  ASSERT_TRUE(pdf->endExport());
  EXPECT_EQ(pdf->titles(), (std::vector<Text>{u"Page 1"}));
  EXPECT_EQ(pageSizes(path), (std::vector<std::string>{"120.5 x 80"}));
}

TEST_F(PdfGraphicsTest, PageStateMistakesOnlyWarn) {
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("warn.pdf");
  auto pdf = multiPage("warn.pdf");
  ASSERT_TRUE(pdf);
  pdf->closePage();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("page 0"), std::string::npos) << reports_[0];
  pdf->openPage({300, 200}, u"A");
  pdf->openPage({300, 200}, u"B");
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[1].find("page 1"), std::string::npos) << reports_[1];
  EXPECT_EQ(pdf->currentPage(), 1);
  EXPECT_EQ(pdf->titles(), (std::vector<Text>{u"A"}));
  pdf->closePage();
  ASSERT_TRUE(pdf->endExport());
  EXPECT_EQ(pageSizes(path).size(), 1u);
}

TEST_F(PdfGraphicsTest, DrawingBetweenPagesIsDropped) {
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  const auto path = file("between.pdf");
  auto pdf = multiPage("between.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"A");
  pdf->closePage();
  pdf->setColor(kBlue);
  pdf->fillRect(0, 0, 300, 200);  // no page is open
  pdf->openPage({300, 200}, u"B");
  ASSERT_TRUE(pdf->endExport());
  auto second = render(path, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pixel(150, 100), argb::kWhite);
}

TEST_F(PdfGraphicsTest, AFileThatCannotBeCreatedGivesNoSurface) {
  EXPECT_EQ(PdfGraphics::create(file("missing-folder/x.pdf"), {300, 200}), nullptr);
}

TEST_F(PdfGraphicsTest, NothingIsWrittenUnlessTheExportEnds) {
  { auto pdf = multiPage("dropped.pdf"); }
  EXPECT_FALSE(std::filesystem::exists(file("dropped.pdf")));
}

TEST_F(PdfGraphicsTest, CapAndJoinCodesOutsideTheKnownOnesAreWrittenAsTheFirst) {
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  const auto path = file("caps.pdf");
  auto pdf = multiPage("caps.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"A");
  StrokeStyle stroke;
  stroke.width = 4.0f;
  stroke.cap = static_cast<LineCap>(7);
  stroke.join = static_cast<LineJoin>(-1);
  pdf->setStroke(stroke);
  pdf->strokeRect(10, 10, 50, 50);
  ASSERT_TRUE(pdf->endExport());
  const std::string content = uncompressed(path);
  EXPECT_NE(content.find("0 J"), std::string::npos);
  EXPECT_NE(content.find("0 j"), std::string::npos);
  EXPECT_EQ(content.find("2 J"), std::string::npos);
}

TEST_F(PdfGraphicsTest, FilledTextEmbedsAFontSubsetAndOutlinedTextStaysAPath) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kFallbackTextFont));
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  VEXNOR_REQUIRE_TOOL("pdffonts", "poppler-utils");
  VEXNOR_REQUIRE_TOOL("pdftotext", "poppler-utils");
  SystemFontSource fonts(test_support::shippedFontFolder());
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  const Font text(StyledFace{fallbacks.text}, 20.0f, kFontPlain, GlyphSet::None, fallbacks);
  const Font music(StyledFace{fallbacks.music}, 24.0f, kFontPlain, GlyphSet::Staff, fallbacks);

  const auto glyphs = file("glyphs.pdf");
  auto pdf = multiPage("glyphs.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"Text");
  Text line;
  for (int i = 0; i < 40; ++i) line += u"Vexnor ";
  for (int row = 0; row < 8; ++row)
    pdf->fillGlyphRun(text, text.layout(line), 10.0f, 30.0f + 20.0f * row, 1.0f, 1.0f);
  pdf->fillGlyphRun(music, music.layout(u"\uE050C"), 10.0f, 190.0f, 1.0f, 1.0f);
  ASSERT_TRUE(pdf->endExport());

  const auto fontsRun = runTool({"pdffonts", glyphs.string()});
  EXPECT_NE(fontsRun.output.find("DejaVuSans"), std::string::npos) << fontsRun.output;
  EXPECT_NE(fontsRun.output.find("Bravura"), std::string::npos) << fontsRun.output;
  const auto textRun = runTool({"pdftotext", glyphs.string(), "-"});
  EXPECT_NE(textRun.output.find("Vexnor Vexnor"), std::string::npos) << textRun.output;

  // The same glyphs as outlines: many times the size.
  const auto outlines = file("outlines.pdf");
  pdf = multiPage("outlines.pdf");
  pdf->openPage({300, 200}, u"Text");
  for (int row = 0; row < 8; ++row) pdf->fillPath(text.outline(line, 10.0f, 30.0f + 20.0f * row));
  ASSERT_TRUE(pdf->endExport());
  EXPECT_LT(std::filesystem::file_size(glyphs) * 5, std::filesystem::file_size(outlines));
  EXPECT_EQ(runTool({"pdffonts", outlines.string()}).output.find("DejaVuSans"), std::string::npos);
}

TEST_F(PdfGraphicsTest, GlyphRunsLookLikeTheirOutlines) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kFallbackTextFont));
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  SystemFontSource fonts(test_support::shippedFontFolder());
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  const Font music(StyledFace{fallbacks.music}, 60.0f, kFontPlain, GlyphSet::Staff, fallbacks);
  const Font text(StyledFace{fallbacks.text}, 40.0f, kFontPlain, GlyphSet::None, fallbacks);
  // Glyph-map rows (the flag C) carry offsets and scales; sy stretches about the baseline.
  const auto draw = [&](PdfGraphics& pdf, bool asGlyphs) {
    const GlyphRun flags = music.layout(u"\uE050C");
    const GlyphRun word = text.layout(u"Ag");
    if (asGlyphs) {
      pdf.fillGlyphRun(music, flags, 20.0f, 100.0f, 1.0f, 1.0f);
      pdf.fillGlyphRun(text, word, 120.0f, 100.0f, 1.0f, 1.5f);
    } else {
      pdf.fillPath(music.outline(flags, 20.0f, 100.0f));
      pdf.fillPath(text.outline(word, 120.0f, 100.0f, 1.0f, 1.5f));
    }
  };
  std::optional<RasterImage> pictures[2];
  for (int asGlyphs = 0; asGlyphs < 2; ++asGlyphs) {
    const std::string name = asGlyphs ? "glyphs.pdf" : "paths.pdf";
    auto pdf = multiPage(name);
    pdf->openPage({200, 150}, u"A");
    draw(*pdf, asGlyphs);
    ASSERT_TRUE(pdf->endExport());
    pictures[asGlyphs] = render(file(name), 1);
    ASSERT_TRUE(pictures[asGlyphs]);
  }
  int differing = 0;
  int inked = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const int a = argb::red(pictures[0]->pixel(x, y));
      const int b = argb::red(pictures[1]->pixel(x, y));
      if (a < 128) ++inked;
      if (std::abs(a - b) > 128) ++differing;
    }
  }
  EXPECT_GT(inked, 500);
  EXPECT_LT(differing, inked / 50) << "of " << inked << " inked pixels";
}

}  // namespace
}  // namespace vexnor
