// Whole A4 pages as a user exports them, each imported through the engine's import step as
// the program does it: the first page compared with a stored picture that was looked at (it
// must read as engraved music; VEXNOR_UPDATE_GOLDEN=1 writes it again), and the exported PDF
// read back by pdftotext for its words: the title with its spaces, and none of the names of
// the header blocks the score leaves unfilled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/gpx_score_xml.h"
#include "engine/imported_page_fixture.h"
#include "engine/score_engine.h"
#include "graphics/platform_vector_targets.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/document_settings.h"
#include "platform/graphics/raster_image.h"
#include "support/external_tool.h"
#include "support/golden_picture.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
namespace g = gp6_test;

// The names the header blocks show on the screen while the document gives them no value.
const std::vector<std::string> kTemplateNames = {"header",   "subtitle", "tempo",    "bpm",
                                                 "composer", "lyricist", "copyright"};

struct PageFixture {
  const char* name;
  // The import kind and the file below the test data, or none for a new document.
  const char16_t* kind;
  const char* file;
  // What the first page must say.
  std::vector<std::string> words;
  // Whether the first page is compared with a stored picture.
  bool golden = true;
};

const std::vector<PageFixture> kFixtures = {
    {"page_new_document", nullptr, nullptr, {}},
    {"page_piano_numbered", u"XML", "musicxml/synth-8.xml", {"Synthetic 8"}},
    {"page_three_parts",
     u"XML",
     "musicxml/three-parts.xml",
     {"A Song of the Sea", "Flute", "Violin", "Cello"}},
    {"page_guitar_pro", u"gpx", "gp6/page.gpif", {"Song and Strings"}},
};

class PageGoldenTest : public ImportedPageTest {
 protected:
  // The fixture imported; its first page exported as PNG and all pages as PDF.
  void exportFixture(const PageFixture& fixture, const fs::path& png, const fs::path& pdf) {
    const Text source = fixture.kind != nullptr
                            ? fromUtf8(importable(fs::path(VEXNOR_TEST_DATA) / fixture.file).string())
                            : Text();
    withImportedScore(fixture.kind, source, [&](ScoreEngine& engine) {
      // One page goes to the path itself; several into a folder named after it.
      EXPECT_TRUE(engine.runExport(u"png", fromUtf8(png.string())));
      EXPECT_TRUE(engine.runExport(u"PDF", fromUtf8(pdf.string())));
    });
  }

  // A Guitar Pro 6 score document is imported from its container file.
  fs::path importable(const fs::path& source) {
    if (source.extension() != ".gpif") return source;
    std::ifstream in(source, std::ios::binary);
    const g::Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const g::Bytes file = g::compress(g::storedContainer({{"score.gpif", score}}));
    const fs::path container = folder_.path() / "score.gpx";
    std::ofstream(container, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return container;
  }

  // The first page's picture: the path itself, or page 0 in the folder named after it.
  static std::optional<RasterImage> firstPage(const fs::path& png) {
    if (fs::exists(png)) return RasterImage::readPng(png.string());
    return RasterImage::readPng((png.parent_path() / png.stem() / "0.png").string());
  }

  test_support::TestFolder folder_{"vexnor-page-golden"};
};

TEST_F(PageGoldenTest, FirstPagesLookAsStoredAndSayOnlyWhatTheScoreSays) {
  if (!test_support::findProgram("pdftotext")) {
    VEXNOR_MISSING_PREREQUISITE("pdftotext is not installed (Debian package poppler-utils)");
  }
  for (const PageFixture& fixture : kFixtures) {
    SCOPED_TRACE(fixture.name);
    const fs::path png = folder_.path() / (std::string(fixture.name) + ".png");
    const fs::path pdf = folder_.path() / (std::string(fixture.name) + ".pdf");
    exportFixture(fixture, png, pdf);
    if (HasFatalFailure()) return;

    const test_support::ToolRun text = test_support::runTool({"pdftotext", pdf.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const std::string& word : fixture.words)
      EXPECT_NE(text.output.find(word), std::string::npos) << word << " missing from:\n" << text.output;
    for (const std::string& name : kTemplateNames)
      EXPECT_EQ(text.output.find(name), std::string::npos) << name << " printed in:\n" << text.output;

    if (!fixture.golden) continue;
    const std::optional<RasterImage> page = firstPage(png);
    ASSERT_TRUE(page.has_value());
    test_support::expectLikeGolden(*page, std::string(VEXNOR_TEST_DATA) + "/engine/" + fixture.name + ".png");
  }
}

}  // namespace
}  // namespace vexnor
