// Font subsets for PDF files: which font files can be embedded, and what a subset holds.
#include "platform/graphics/pdf_font_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/font_files.h"
#include "support/prerequisites.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

TEST(PdfFontProgram, OnlyOutlineFontsCanBeEmbedded) {
  const std::string text = test_support::shippedFont(font_files::kFallbackTextFont);
  const std::string music = test_support::shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(text);
  VEXNOR_REQUIRE_FONT(music);
  const test_support::TestFolder folder("vexnor-font-program");
  // The name ends like a font's but the content is plain text, so the answer has to come from the
  // content.
  const std::string notAFont = (folder / "notes.ttf").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // canEmbed reads it.
  std::ofstream(notAFont) << "not a font";
  struct Case {
    std::string path;
    int index;
    bool embeddable;
  };
  // A negative face index is refused even for a font that can be embedded at index 0.
  const Case cases[] = {
      {text, 0, true},
      {music, 0, true},
      {text, -1, false},
      {notAFont, 0, false},
      {(folder / "missing.ttf").string(), 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PdfFontProgram::canEmbed(c.path, c.index), c.embeddable) << c.path;
}

TEST(PdfFontProgram, SubsetsAreSmallAndKeepTheFontsMetrics) {
  const std::string text = test_support::shippedFont(font_files::kFallbackTextFont);
  const std::string music = test_support::shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(text);
  VEXNOR_REQUIRE_FONT(music);
  struct Case {
    std::string path;
    bool cff;
    const char* name;
  };
  // The two fonts cover both outline formats: DejaVu Sans has TrueType outlines, Bravura has CFF
  // ones.
  for (const Case& c : {Case{text, false, "DejaVuSans"}, Case{music, true, "Bravura"}}) {
    const auto program = PdfFontProgram::subset(c.path, 0, {36, 37, 38, 400});
    ASSERT_TRUE(program) << c.path;
    EXPECT_EQ(program->cff, c.cff) << c.path;
    EXPECT_EQ(program->postscriptName, c.name);
    // With four glyphs asked for, the subset must stay below a tenth of the font file.
    EXPECT_LT(program->bytes.size() * 10, std::filesystem::file_size(c.path)) << c.path;
    EXPECT_GT(program->unitsPerEm, 0);
    EXPECT_GT(program->ascent, 0);
    // Descent is measured upwards from the baseline, so it is negative here.
    EXPECT_LT(program->descent, 0);
    EXPECT_LT(program->boxLeft, program->boxRight);
    EXPECT_LT(program->boxBottom, program->boxTop);
  }
  // subset refuses the same negative index that canEmbed does, by returning an empty result.
  EXPECT_FALSE(PdfFontProgram::subset(text, -1, {36}));
}

}  // namespace
}  // namespace vexnor
