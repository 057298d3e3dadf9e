// PDF documents written through the PDF surface and checked by independent readers:
// qpdf (structure, outlines), poppler (page sizes, fonts, text, rendering).
#include "platform/graphics/pdf_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/graphics/vector_file_test_support.h"
#include "support/fixed_metrics_face.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::runTool;

constexpr ArgbColor kBlue = 0xFF0000FF;
// Alpha 0x80 is 128/255, about 0.502. Over blue it gives red 128 and blue 127; over white it gives
// green and blue 127 with red at 255.
constexpr ArgbColor kHalfRed = 0x80FF0000;

// Writes PDFs into the test's folder and reads them back through command line tools. The static
// helpers turn a tool's output into lists of strings that tests compare whole, so a missing or
// extra page shows up as well as a wrong value. Captured warnings are in reports_, which comes
// from the base class.
class PdfGraphicsTest : public test_support::VectorFileTest {
 protected:
  // Gives a started export with no page open, or null when the file can't be created. Multi-page
  // mode is set before startExport because in single-page mode that call opens the page itself.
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
      // A line counts once, at the first place where the key occurs. For " size: " and stop "
      // pts", the line "Page 1 size: 300 x 200 pts" gives "300 x 200".
      const std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      std::string rest = line.substr(at + key.size());
      // When the stop text is absent, find gives npos and substr keeps the whole rest of the line.
      if (!stop.empty()) rest = rest.substr(0, rest.find(stop));
      std::istringstream words(rest);
      std::string value;
      for (std::string word; words >> word;) value += (value.empty() ? "" : " ") + word;
      values.push_back(value);
    }
    return values;
  }

  // Titles come back in the order of qpdf's JSON. The value is cut at the next quote, so a title
  // containing an escaped quote would come back shortened.
  static std::vector<std::string> outlineTitles(const std::filesystem::path& pdf) {
    const auto run = runTool({"qpdf", "--json=2", "--json-key=outlines", pdf.string()});
    // The helpers return values, so they use EXPECT: gtest's ASSERT macros need a function
    // returning void. A failed tool run therefore still goes on to parse its output.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return valuesAfter(run.output, "\"title\": \"", "\"");
  }

  // "W x H" per page, from pdfinfo; and the media boxes.
  static std::vector<std::string> pageSizes(const std::filesystem::path& pdf) {
    // With a page range pdfinfo prints one size line per page instead of a single one. Pages after
    // 99 would be left out.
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

  // qpdf exits with a non-zero code for warnings as well as for errors, so a merely repairable
  // file fails too.
  static void expectQpdfCheckPasses(const std::filesystem::path& pdf) {
    const auto run = runTool({"qpdf", "--check", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }

  // The page rendered at 72 dpi (one pixel per point).
  std::optional<RasterImage> render(const std::filesystem::path& pdf, int page) {
    // Each call overwrites the same render.png; the picture is loaded before returning, so earlier
    // results stay valid.
    const std::string prefix = file("render").string();
    const std::string number = std::to_string(page);
    // With -singlefile pdftoppm adds no page number to the name, which is why the result is found
    // at the prefix plus ".png".
    const auto run = runTool(
        {"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", "-png", pdf.string(), prefix});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return RasterImage::readPng(prefix + ".png");
  }

  // The document's objects as qpdf reads them.
  static std::string objectsJson(const std::filesystem::path& pdf) {
    const auto run = runTool({"qpdf", "--json=2", "--json-key=qpdf", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
  }

  // The content of every page, uncompressed by qpdf.
  std::string uncompressed(const std::filesystem::path& pdf) {
    const auto out = file("qdf.pdf");
    // The QDF form leaves the content streams uncompressed, so tests can search for drawing
    // operators as plain text.
    const auto run = runTool({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), out.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return readFile(out);
  }
};

// The two rectangles overlap, giving three zones between y = 10 and 70: plain blue for x 10 to 60,
// `over` on blue for 60 to 110, and `over` on white for 110 to 160. The pixel checks at x = 20, 80
// and 140 take one sample from each.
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
  // A page opened without a title still gets an outline entry, named after its number: "Page 3"
  // below.
  pdf->openPage({300, 200}, std::nullopt);
  drawPageContent(*pdf, kHalfRed);
  pdf->closePage();
  ASSERT_TRUE(pdf->endExport());
  EXPECT_TRUE(reports_.empty());
  // The count stays at the last page after the export has ended.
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

  // Rendering needs one more tool, so it is asked for after the structural checks have been made.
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
  // endExport closes the open page itself; its size and title must reach the file as if closePage
  // had been called.
  ASSERT_TRUE(pdf->endExport());  // the page is still open
  expectQpdfCheckPasses(path);
  EXPECT_EQ(pageSizes(path), (std::vector<std::string>{"300 x 200"}));
  EXPECT_EQ(outlineTitles(path), (std::vector<std::string>{"Only"}));
}

TEST_F(PdfGraphicsTest, SinglePageModeOpensAndClosesItsOnePage) {
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("single.pdf");
  // Without setMultiPage the size given to create is that of the one page, and a fractional size
  // must survive.
  auto pdf = PdfGraphics::create(path, {120.5, 80});
  ASSERT_TRUE(pdf);
  // startExport opens the page in this mode, so drawing can follow at once, and endExport closes
  // it.
  pdf->startExport();
  EXPECT_TRUE(pdf->pageOpen());
  drawPageContent(*pdf, kHalfRed);
  ASSERT_TRUE(pdf->endExport());
  // There was no call that could name the page, so it takes the numbered default title.
  EXPECT_EQ(pdf->titles(), (std::vector<Text>{u"Page 1"}));
  EXPECT_EQ(pageSizes(path), (std::vector<std::string>{"120.5 x 80"}));
}

TEST_F(PdfGraphicsTest, PageStateMistakesOnlyWarn) {
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("warn.pdf");
  auto pdf = multiPage("warn.pdf");
  ASSERT_TRUE(pdf);
  // Closing with no page open changes nothing and warns; the message names page 0 because no page
  // has been opened yet.
  pdf->closePage();
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("page 0"), std::string::npos) << reports_[0];
  pdf->openPage({300, 200}, u"A");
  // Opening a second page while the first is open is refused with a warning. Page 1 stays current
  // and title "B" is not recorded, so the page count and the outline can't drift apart.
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
  // If the fill were held back and replayed on the next page, the middle of page 2 would be blue.
  auto second = render(path, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pixel(150, 100), argb::kWhite);
}

TEST_F(PdfGraphicsTest, AFileThatCannotBeCreatedGivesNoSurface) {
  // create reports failure with a null pointer, before any page is drawn, so callers have to check
  // its result.
  EXPECT_EQ(PdfGraphics::create(file("missing-folder/x.pdf"), {300, 200}), nullptr);
}

TEST_F(PdfGraphicsTest, NothingIsWrittenUnlessTheExportEnds) {
  { auto pdf = multiPage("dropped.pdf"); }
  // Destroying the writer without endExport leaves no file behind, not even a partial one.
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
  // Neither number is a cap or join style that PDF defines, and writing them through would give an
  // invalid content stream.
  stroke.cap = static_cast<LineCap>(7);
  stroke.join = static_cast<LineJoin>(-1);
  pdf->setStroke(stroke);
  pdf->strokeRect(10, 10, 50, 50);
  ASSERT_TRUE(pdf->endExport());
  const std::string content = uncompressed(path);
  // The operators differ only in case: "J" sets the line cap and "j" the line join. Code 0 is the
  // butt cap and the miter join.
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
  // 40 words of 7 characters on 8 rows make 2240 glyphs, enough for the cost of repeated outlines
  // to outweigh the embedded font.
  for (int i = 0; i < 40; ++i) line += u"Vexnor ";
  for (int row = 0; row < 8; ++row)
    pdf->fillGlyphRun(text, text.layout(line), 10.0f, 30.0f + 20.0f * row, 1.0f, 1.0f);
  pdf->fillGlyphRun(music, music.layout(u"\uE050C"), 10.0f, 190.0f, 1.0f, 1.0f);
  ASSERT_TRUE(pdf->endExport());

  const auto fontsRun = runTool({"pdffonts", glyphs.string()});
  EXPECT_NE(fontsRun.output.find("DejaVuSans"), std::string::npos) << fontsRun.output;
  EXPECT_NE(fontsRun.output.find("Bravura"), std::string::npos) << fontsRun.output;
  const auto textRun = runTool({"pdftotext", glyphs.string(), "-"});
  // Finding the words needs a map from glyphs back to characters, since the page itself holds
  // glyph numbers.
  EXPECT_NE(textRun.output.find("Vexnor Vexnor"), std::string::npos) << textRun.output;

  // The same glyphs as outlines: many times the size.
  const auto outlines = file("outlines.pdf");
  pdf = multiPage("outlines.pdf");
  pdf->openPage({300, 200}, u"Text");
  for (int row = 0; row < 8; ++row) pdf->fillPath(text.outline(line, 10.0f, 30.0f + 20.0f * row));
  ASSERT_TRUE(pdf->endExport());
  // The glyph file also carries the music font and one more run, yet has to stay below a fifth of
  // the outline file.
  EXPECT_LT(std::filesystem::file_size(glyphs) * 5, std::filesystem::file_size(outlines));
  // Text passed to fillPath is plain geometry, so no font may be listed for it.
  EXPECT_EQ(runTool({"pdffonts", outlines.string()}).output.find("DejaVuSans"), std::string::npos);
}

// Draws the same runs once as embedded glyphs and once as filled outlines, and compares the
// rendered pages. This covers placement, size and stretching in the glyph route, with the outline
// route as the reference.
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
  // Index 0 holds the page drawn as paths and index 1 the one drawn as glyphs.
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
      // Ink is counted on the path picture. Requiring more than 500 such pixels keeps two blank
      // pages from passing as equal.
      if (a < 128) ++inked;
      if (std::abs(a - b) > 128) ++differing;
    }
  }
  EXPECT_GT(inked, 500);
  // The two routes may be anti-aliased differently, so up to 2 % of the inked pixels may be far
  // off: for 1000 inked pixels, fewer than 20.
  EXPECT_LT(differing, inked / 50) << "of " << inked << " inked pixels";
}

// Dark in red and green, so black and blue count as ink and white does not. Pure red would not
// count either.
bool inked(ArgbColor pixel) { return argb::red(pixel) < 100 && argb::green(pixel) < 100; }

TEST_F(PdfGraphicsTest, TheDocumentDescribesItselfAndOpensOnItsFirstPage) {
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  VEXNOR_REQUIRE_TOOL("pdfinfo", "poppler-utils");
  const auto path = file("info.pdf");
  auto pdf = PdfGraphics::create(path, {300, 200});
  ASSERT_TRUE(pdf);
  pdf->setMultiPage(true);
  // The first four fields are title, author, subject and keywords, as read back below. The
  // accented letter and the parentheses test text encoding and escaping, since parentheses delimit
  // strings in PDF.
  pdf->setDocumentInfo({u"Sonata in \u00e9 (1)", u"A. Writer", u"Music", u"piano, sonata", u"Vexnor"});
  pdf->startExport();
  for (int page = 0; page < 2; ++page) {
    pdf->openPage({300, 200}, std::nullopt);
    drawPageContent(*pdf, kBlue);
    pdf->closePage();
  }
  ASSERT_TRUE(pdf->endExport());
  expectQpdfCheckPasses(path);

  const auto info = runTool({"pdfinfo", path.string()}).output;
  EXPECT_EQ(valuesAfter(info, "Title:"), std::vector<std::string>{"Sonata in \u00e9 (1)"}) << info;
  EXPECT_EQ(valuesAfter(info, "Author:"), std::vector<std::string>{"A. Writer"}) << info;
  EXPECT_EQ(valuesAfter(info, "Subject:"), std::vector<std::string>{"Music"}) << info;
  EXPECT_EQ(valuesAfter(info, "Keywords:"), std::vector<std::string>{"piano, sonata"}) << info;
  const auto producer = valuesAfter(info, "Producer:");
  ASSERT_EQ(producer.size(), 1u) << info;
  // rfind with position 0 is a prefix test, so whatever follows the writer's name is free to
  // change.
  EXPECT_EQ(producer[0].rfind("Vexnor PDF writer", 0), 0u) << info;
  EXPECT_EQ(valuesAfter(info, "CreationDate:").size(), 1u) << info;

  // The catalog: outline shown, window fitted to the first page, which opens whole.
  const std::string objects = objectsJson(path);
  EXPECT_NE(objects.find("\"/PageMode\": \"/UseOutlines\""), std::string::npos) << objects;
  EXPECT_NE(objects.find("\"/FitWindow\": true"), std::string::npos);
  EXPECT_NE(objects.find("\"/CenterWindow\": false"), std::string::npos);
  // qpdf lists each page with its object reference, such as "5 0 R". That is how the first page is
  // recognised inside the open action.
  const auto pagesRun = runTool({"qpdf", "--show-pages", path.string()});
  const auto pageObjects = valuesAfter(pagesRun.output, "page 1: ");
  ASSERT_EQ(pageObjects.size(), 1u) << pagesRun.output;
  const auto openAction = valuesAfter(objects, "\"/OpenAction\": [");
  ASSERT_EQ(openAction.size(), 1u);
  const std::size_t at = objects.find("\"/OpenAction\": [");
  EXPECT_NE(objects.find("\"" + pageObjects[0] + "\"", at), std::string::npos);
  // The reference must come before the array's closing bracket; found later, it would belong to
  // some other entry of the document.
  EXPECT_LT(objects.find("\"" + pageObjects[0] + "\"", at), objects.find("]", at));
}

TEST_F(PdfGraphicsTest, ADocumentWithoutPagesIsStillWhole) {
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  const auto path = file("empty.pdf");
  auto pdf = multiPage("empty.pdf");
  ASSERT_TRUE(pdf);
  // Ending an export with no page opened succeeds and has to leave a file that qpdf accepts, with
  // an empty outline.
  ASSERT_TRUE(pdf->endExport());
  expectQpdfCheckPasses(path);
  EXPECT_EQ(outlineTitles(path), std::vector<std::string>{});
}

// Uses the same two fonts on three pages, through both text calls, and expects two font entries in
// the whole document. A font embedded once per page or per call would show up as extra lines.
TEST_F(PdfGraphicsTest, EachFontIsEmbeddedOnceAsASubsetWithItsText) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kFallbackTextFont));
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  VEXNOR_REQUIRE_TOOL("pdffonts", "poppler-utils");
  VEXNOR_REQUIRE_TOOL("pdftotext", "poppler-utils");
  SystemFontSource fonts(test_support::shippedFontFolder());
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  const Font text(StyledFace{fallbacks.text}, 14.0f, kFontPlain, GlyphSet::None, fallbacks);
  const Font music(StyledFace{fallbacks.music}, 24.0f, kFontPlain, GlyphSet::Staff, fallbacks);
  const auto path = file("fonts.pdf");
  auto pdf = multiPage("fonts.pdf");
  ASSERT_TRUE(pdf);
  for (int page = 1; page <= 3; ++page) {
    pdf->openPage({300, 200}, std::nullopt);
    pdf->fillGlyphRun(text, text.layout(u"Page " + fromAscii(std::to_string(page)) + u" \u00e4\u00df"), 10.0f,
                      30.0f, 1.0f, 1.0f);
    pdf->fillGlyphRun(music, music.layout(u"\uE050ab"), 10.0f, 120.0f, 1.0f, 1.0f);
    // This second way of drawing text uses the text font again and must share its subset.
    pdf->drawDirectText(u"Direct words", 10.0f, 180.0f, text);
    pdf->closePage();
  }
  ASSERT_TRUE(pdf->endExport());

  const auto listing = runTool({"pdffonts", path.string()}).output;
  std::vector<std::string> fontLines;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // Identity-H is the encoding pdffonts shows for these composite fonts; looking for it also
    // skips the table's heading lines.
    if (line.find("Identity-H") != std::string::npos) fontLines.push_back(line);
  }
  ASSERT_EQ(fontLines.size(), 2u) << listing;
  for (const std::string& line : fontLines) {
    // Embedded, subset (the name carries the six-letter tag), with a Unicode map.
    EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
    // A subset's name starts with six letters and a plus sign, so the plus must be at index 6.
    EXPECT_EQ(line.find('+'), 6u) << line;
  }
  // The subsets are a small part of the font files.
  EXPECT_LT(std::filesystem::file_size(path), 60'000u);

  // The digit 3 first occurs on the last page, so the subset and its character map must include
  // glyphs added after the earlier pages were closed.
  const auto third = runTool({"pdftotext", "-f", "3", "-l", "3", path.string(), "-"}).output;
  EXPECT_NE(third.find("Page 3 \u00e4\u00df"), std::string::npos) << third;
  EXPECT_NE(third.find("Direct words"), std::string::npos) << third;
}

TEST_F(PdfGraphicsTest, GlyphsOfAFaceWithoutAFileAreFilledAsOutlines) {
  VEXNOR_REQUIRE_TOOL("pdffonts", "poppler-utils");
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  // This face has fixed metrics and no font file to embed, so fillGlyphRun has to fall back to
  // filling outlines.
  const auto face = std::make_shared<test_support::FixedMetricsFace>("Fixed Sans");
  const Font font(StyledFace{face}, 40.0f, kFontPlain);
  const auto path = file("fixed.pdf");
  auto pdf = multiPage("fixed.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({300, 200}, u"A");
  // At size 40 the advance is 20, so the pens are at x = 10 and 30 and the boxes cover x 12 to 28
  // and 32 to 48, from y 32 to 60. The probes hit both boxes, the gap between them at x = 30 and
  // the space above at y = 25.
  pdf->fillGlyphRun(font, font.layout(u"II"), 10.0f, 60.0f, 1.0f, 1.0f);
  ASSERT_TRUE(pdf->endExport());
  EXPECT_EQ(runTool({"pdffonts", path.string()}).output.find("Identity-H"), std::string::npos);
  auto image = render(path, 1);
  ASSERT_TRUE(image);
  // Each glyph is the box from 2 to 18 units right of its pen position, 28 units high.
  EXPECT_TRUE(inked(image->pixel(20, 45)));
  EXPECT_TRUE(inked(image->pixel(40, 45)));
  EXPECT_FALSE(inked(image->pixel(30, 45)));
  EXPECT_FALSE(inked(image->pixel(20, 25)));
}

TEST_F(PdfGraphicsTest, ImagesArePaintedPixelForPixelWithTheirOwnAlpha) {
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  VEXNOR_REQUIRE_TOOL("qpdf", "qpdf");
  // Two opaque red columns, a half-transparent blue one and a transparent one.
  RasterImage picture(4, 2);
  {
    auto surface = picture.createSurface();
    surface->setColor(argb::make(255, 255, 0, 0));
    surface->fillRect(0, 0, 2, 2);
    surface->setColor(argb::make(128, 0, 0, 255));
    surface->fillRect(2, 0, 1, 2);
  }
  const auto path = file("image.pdf");
  auto pdf = multiPage("image.pdf");
  ASSERT_TRUE(pdf);
  pdf->openPage({100, 100}, u"A");
  pdf->setColor(0x40000000);  // the colour's alpha does not touch the image
  // One picture pixel becomes 10 points: red covers x 10 to 30, half blue 30 to 40 and the
  // transparent column 40 to 50.
  pdf->scale(10.0, 10.0);
  pdf->drawImage(picture, 1, 1);  // covers 10..50 by 10..30 points
  ASSERT_TRUE(pdf->endExport());
  expectQpdfCheckPasses(path);
  auto image = render(path, 1);
  ASSERT_TRUE(image);
  constexpr ArgbColor kRed = 0xFFFF0000;
  // These are the four corner pixels of the red area; smoothing between picture pixels would tint
  // those next to the blue column.
  for (const auto& [x, y] : {std::pair{10, 10}, {29, 10}, {10, 29}, {29, 29}}) {
    EXPECT_EQ(image->pixel(x, y), kRed) << x << "," << y;  // sharp to the last pixel
  }
  const ArgbColor halfBlue = image->pixel(35, 20);
  EXPECT_NEAR(argb::red(halfBlue), 127, 3);
  EXPECT_NEAR(argb::green(halfBlue), 127, 3);
  EXPECT_EQ(argb::blue(halfBlue), 255);
  // The transparent column, the row just below the picture and the column just left of it must all
  // show the white page.
  for (const auto& [x, y] : {std::pair{45, 20}, {20, 31}, {9, 20}}) {
    EXPECT_EQ(image->pixel(x, y), argb::kWhite) << x << "," << y;
  }
}

// Each case draws on a fresh page and probes single pixels for ink, mostly one where the shape
// must be and one where it would land if the call had no effect.
TEST_F(PdfGraphicsTest, TransformsAndStrokesReachThePage) {
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  struct Probe {
    int x, y;
    bool ink;
  };
  struct Case {
    const char* name;
    std::function<void(PdfGraphics&)> draw;
    std::vector<Probe> probes;
  };
  const auto line = [](float width, std::vector<float> dashes) {
    // Width and dashes are captured by value because the outer call has returned by the time the
    // case is drawn.
    return [width, dashes](PdfGraphics& pdf) {
      StrokeStyle stroke;
      stroke.width = width;
      stroke.cap = LineCap::Butt;
      stroke.dashes = dashes;
      pdf.setStroke(stroke);
      // With width 4 the line covers y 48.5 to 52.5, so the probes on row 50 lie well inside it.
      // Dashes of 10 and 10 leave ink at x = 5 and 25 and a gap at 15.
      pdf.strokeLine(0.0f, 50.5f, 200.0f, 50.5f);
    };
  };
  const Case cases[] = {
      {"tiny units keep their precision",
       [](PdfGraphics& pdf) {
         // The square ends up from 100.25 to 150.25. A scale written with two decimals would
         // become 0.00 and lose it.
         pdf.scale(0.001, 0.001);
         pdf.fillRect(100'250, 100'250, 50'000, 50'000);
       },
       {{101, 101, true}, {149, 149, true}, {99, 125, false}, {151, 125, false}}},
      {"rotation about a point",
       [](PdfGraphics& pdf) {
         // With y pointing down, a quarter turn moves the x axis onto the y axis: the bar goes
         // from x 100 to 150, y 100 to 110 to x 90 to 100, y 100 to 150.
         pdf.rotate(M_PI / 2.0, 100.0, 100.0);
         pdf.fillRect(100, 100, 50, 10);
       },
       {{95, 125, true}, {125, 105, false}}},
      {"restore brings back transform and colour",
       [](PdfGraphics& pdf) {
         // If the scale survived restore, the square would reach 60 and cover (45, 45); if the
         // white did, (20, 20) would show no ink.
         pdf.save();
         pdf.scale(2.0, 2.0);
         pdf.setColor(argb::kWhite);
         pdf.restore();
         pdf.fillRect(10, 10, 20, 20);
       },
       {{20, 20, true}, {45, 45, false}}},
      {"a singular transform is ignored",
       [](PdfGraphics& pdf) {
         // A scale of zero can't be inverted and would collapse the drawing; the transform in
         // force before stays, so the square still appears at 10 to 30.
         pdf.setTransform(AffineTransform::scaling(0.0, 0.0));
         pdf.fillRect(10, 10, 20, 20);
       },
       {{20, 20, true}}},
      {"dashes", line(4.0f, {10.0f, 10.0f}), {{5, 50, true}, {15, 50, false}, {25, 50, true}}},
      {"an unusable dash pattern draws solid", line(4.0f, {-1.0f, 5.0f}), {{5, 50, true}, {15, 50, true}}},
      {"a zero width draws nothing", line(0.0f, {}), {{5, 50, false}, {100, 50, false}}},
  };
  for (const Case& c : cases) {
    // The cases share one file name, so each is rendered and probed before the next one overwrites
    // it.
    const auto path = file("case.pdf");
    auto pdf = multiPage("case.pdf");
    ASSERT_TRUE(pdf);
    pdf->openPage({300, 200}, u"A");
    c.draw(*pdf);
    ASSERT_TRUE(pdf->endExport()) << c.name;
    auto image = render(path, 1);
    ASSERT_TRUE(image) << c.name;
    for (const Probe& probe : c.probes) {
      EXPECT_EQ(inked(image->pixel(probe.x, probe.y)), probe.ink)
          << c.name << " at " << probe.x << "," << probe.y;
    }
  }
}

TEST_F(PdfGraphicsTest, FilledOvalsLookLikeTheirPathsInTheirColour) {
  VEXNOR_REQUIRE_TOOL("pdftoppm", "poppler-utils");
  std::optional<RasterImage> pictures[2];
  for (int asOval = 0; asOval < 2; ++asOval) {
    const std::string name = asOval ? "ovals.pdf" : "paths.pdf";
    auto pdf = multiPage(name);
    ASSERT_TRUE(pdf);
    pdf->openPage({200, 100}, u"A");
    pdf->setColor(kBlue);
    // The blue band is drawn before the scale, so it covers the top 20 points; the large oval,
    // halved to x 10 to 90 and y 5 to 65, overlaps it.
    pdf->fillRect(0, 0, 200, 20);
    pdf->setColor(kHalfRed);
    pdf->scale(0.5, 0.5);
    if (asOval) {
      pdf->fillOval(20, 10, 160, 120);
      pdf->fillOval(250, 20, 7, 7);
      // This oval has no counterpart in the path version, so a mark left by its zero width would
      // count as a difference.
      pdf->fillOval(300, 20, 0, 7);  // covers nothing
    } else {
      pdf->fillPath(VectorPath::oval(20, 10, 160, 120));
      pdf->fillPath(VectorPath::oval(250, 20, 7, 7));
    }
    ASSERT_TRUE(pdf->endExport());
    pictures[asOval] = render(file(name), 1);
    ASSERT_TRUE(pictures[asOval]);
  }
  int differing = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const ArgbColor a = pictures[0]->pixel(x, y);
      const ArgbColor b = pictures[1]->pixel(x, y);
      // Up to 8 steps per channel are allowed for rounding, but no pixel may exceed that, edges
      // included.
      if (std::abs(argb::red(a) - argb::red(b)) > 8 || std::abs(argb::green(a) - argb::green(b)) > 8 ||
          std::abs(argb::blue(a) - argb::blue(b)) > 8) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  const ArgbColor centre = pictures[1]->pixel(50, 35);  // half red over white
  EXPECT_EQ(argb::red(centre), 255);
  EXPECT_NEAR(argb::green(centre), 127, 3);
  // At y = 15 the oval lies over the blue band, which shows that its alpha is kept and not
  // flattened against white.
  const ArgbColor overBlue = pictures[1]->pixel(50, 15);
  EXPECT_NEAR(argb::red(overBlue), 128, 3);
  EXPECT_NEAR(argb::blue(overBlue), 127, 3);
}

}  // namespace
}  // namespace vexnor
