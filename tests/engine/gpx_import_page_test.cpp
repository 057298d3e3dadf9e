// The page of an imported Guitar Pro 6 score, exported as PDF and read back by
// poppler (pdftotext for the words and their boxes, pdftoppm for the pixels):
// marks stay by their notes, its rows show their bar lines, and a track
// without strings keeps its tablature staff clear of everything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/gpx_score_xml.h"
#include "engine/imported_page_fixture.h"
#include "engine/midi_csv_records.h"
#include "engine/score_engine.h"
#include "graphics/platform_vector_targets.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/document_settings.h"
#include "platform/graphics/raster_image.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace g = gp6_test;

// Pixels per point of the rendered page.
constexpr int kRenderDpi = 144;
constexpr double kScale = kRenderDpi / 72.0;
// A pixel darker than this is ink.
constexpr int kInk = 160;

struct Word {
  std::string text;
  double x1, y1, x2, y2;  // points
};

std::vector<Word> wordsOf(const std::filesystem::path& pdf) {
  const test_support::ToolRun run =
      test_support::runTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), "-"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Each word is one line: <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
  const auto number = [](const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + name.size() + 2));
  };
  std::vector<Word> out;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("<word ");
    const std::size_t textAt = line.find('>', open);
    const std::size_t close = line.find("</word>");
    if (open == std::string::npos || textAt == std::string::npos || close == std::string::npos) continue;
    out.push_back({line.substr(textAt + 1, close - textAt - 1), number(line, "xMin"), number(line, "yMin"),
                   number(line, "xMax"), number(line, "yMax")});
  }
  return out;
}

bool isInk(const RasterImage& image, int x, int y) {
  const ArgbColor c = image.pixel(x, y);
  return (argb::red(c) + argb::green(c) + argb::blue(c)) / 3 < kInk;
}

bool isNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class GpxImportPageTest : public ImportedPageTest {
 protected:
  // The score imported by the import step and its first page exported as PDF.
  std::filesystem::path exportedImport(const g::Bytes& file) {
    const std::filesystem::path score = folder_.path() / "score.gpx";
    std::ofstream(score, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::filesystem::path pdf = folder_.path() / "score.pdf";
    withImportedScore(u"gpx", fromUtf8(score.string()), [&](ScoreEngine& engine) {
      EXPECT_TRUE(engine.runExport(u"PDF", fromUtf8(pdf.string())));
    });
    return pdf;
  }

  test_support::TestFolder folder_{"vexnor-gpx-page"};
};

TEST_F(GpxImportPageTest, MarksStayByTheirNotesAndAStaffWithoutStringsStaysClear) {
  REQUIRE_TOOL("pdftoppm", "poppler-utils");
  REQUIRE_TOOL("pdftotext", "poppler-utils");
  // A voice track whose notes have no string or fret, over a guitar whose
  // bars hold triplets (one with a rest inside), chords and a grace note,
  // on two lines.
  std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/page.gpif", std::ios::binary);
  const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::filesystem::path pdf = exportedImport(g::storedContainer({{"score.gpif", score}}));

  const std::string prefix = (folder_.path() / "page").string();
  const test_support::ToolRun run =
      test_support::runTool({"pdftoppm", "-r", std::to_string(kRenderDpi), "-f", "1", "-l", "1",
                             "-singlefile", "-png", pdf.string(), prefix});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::optional<RasterImage> page = RasterImage::readPng(prefix + ".png");
  ASSERT_TRUE(page);
  const std::vector<Word> words = wordsOf(pdf);
  ASSERT_FALSE(words.empty());

  // Nothing is drawn between the page's top and its first text but the page
  // number: neither marks nor the bar lines of rows without a line system.
  double firstText = 1e9;
  for (const Word& w : words) {
    if (!isNumber(w.text)) firstText = std::min(firstText, w.y1);
  }
  int strays = 0;
  for (int y = 0; y < static_cast<int>(firstText * kScale) - 1; ++y) {
    for (int x = 0; x < page->width(); ++x) {
      const bool inNumber = std::any_of(words.begin(), words.end(), [&](const Word& w) {
        return isNumber(w.text) && x >= (w.x1 - 2) * kScale && x <= (w.x2 + 2) * kScale &&
               y >= (w.y1 - 2) * kScale && y <= (w.y2 + 2) * kScale;
      });
      if (!inNumber && isInk(*page, x, y)) ++strays;
    }
  }
  EXPECT_EQ(strays, 0) << "ink above the first text, which ends at y " << firstText;

  // The voice track's tablature staff, beside the first of its two row
  // names: its strings, and across them, after the opening time signature,
  // nothing but the bar line ending each of the line's four bars.
  const auto voice =
      std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Voice"; });
  ASSERT_NE(voice, words.end());
  const int top = static_cast<int>((voice->y1 - 10) * kScale);
  const int bottom = static_cast<int>((voice->y2 + 10) * kScale);
  int barLines = 0;
  int lastBarLineX = -2;
  int barLineWidth = 0;
  for (int x = static_cast<int>((voice->x2 + 40) * kScale); x < page->width() - static_cast<int>(40 * kScale);
       ++x) {
    int ink = 0;
    int run = 0;
    int longestRun = 0;
    for (int y = top; y <= bottom; ++y) {
      const bool dark = isInk(*page, x, y);
      ink += dark ? 1 : 0;
      run = dark ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
    // Six strings, each at most two pixels thick here.
    if (ink <= 12) continue;
    // A bar line is one unbroken stroke across the strings, at most three pixels wide.
    const bool barLine = longestRun == ink;
    if (barLine) {
      barLineWidth = x == lastBarLineX + 1 ? barLineWidth + 1 : 1;
      if (barLineWidth == 1) ++barLines;
      EXPECT_LE(barLineWidth, 3) << "bar line at x " << x;
      lastBarLineX = x;
    } else {
      EXPECT_EQ(barLines, 0) << "a glyph across the strings at x " << x;
    }
  }
  EXPECT_EQ(barLines, 4);
}

}  // namespace
}  // namespace vexnor
