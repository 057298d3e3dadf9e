/*
 * Checks the glyph rows that GlyphMap answers for flag characters, and that the rows taken from
 * the music face exist in the shipped music font.
 */
#include "platform/graphics/glyph_map.h"

#include <gtest/gtest.h>

#include "platform/graphics/font_files.h"
#include "platform/graphics/system_font_source.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

TEST(GlyphMap, FlagsByBeamCountAndStemDirection) {
  struct Case {
    int beams;
    char32_t up;
    char32_t down;
  };
  for (const Case& c : {Case{1, 0xE240, 0xE241}, Case{2, 0xE242, 0xE243}, Case{5, 0xE248, 0xE249}}) {
    // The staff set numbers its flags by character: 65 plus the beam count points up, 111 plus it
    // points down. One beam is 66 ('B') for 0xE240 and 112 ('p') for 0xE241.
    auto up = GlyphMap::find(GlyphSet::Staff, static_cast<char32_t>(65 + c.beams));
    auto down = GlyphMap::find(GlyphSet::Staff, static_cast<char32_t>(111 + c.beams));
    ASSERT_TRUE(up && down) << c.beams;
    EXPECT_EQ(up->codePoint, c.up);
    EXPECT_EQ(down->codePoint, c.down);
    EXPECT_EQ(up->face, GlyphFace::Music);
  }
  EXPECT_FALSE(GlyphMap::find(GlyphSet::Staff, 65)) << "no beams, no flag";
  EXPECT_FALSE(GlyphMap::find(GlyphSet::None, 66));
}

TEST(GlyphMap, EveryRowNamesAGlyphOfTheShippedMusicFont) {
  const std::string path = test_support::shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(path);
  SystemFontSource fonts(test_support::shippedFontFolder());
  const FontFacePtr bravura = fonts.openFile(path);
  ASSERT_TRUE(bravura);
  for (const GlyphMapRow& row : GlyphMap::rows()) {
    if (row.mapping.face != GlyphFace::Music) continue;
    // Glyph index 0 is what a font gives for a character it lacks, so a row with a mistyped code
    // point fails here.
    EXPECT_NE(bravura->glyphIndex(row.mapping.codePoint), 0u)
        << std::hex << static_cast<unsigned>(row.mapping.codePoint);
  }
}

}  // namespace
}  // namespace vexnor
