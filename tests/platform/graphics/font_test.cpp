// Font arithmetic on fixed metrics (1000 units per em, ascender 800, descender 200,
// advance 500, glyph boxes from x 50 to advance - 50 and 700 units high).
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

using test_support::FixedFontSource;

class FontTest : public ::testing::Test {
 protected:
  Font font(float size, GlyphSet set = GlyphSet::None) {
    return Font(StyledFace{source.openFile("/fonts/Plain.ttf")}, size, kFontPlain, set,
                source.fallbackFaces());
  }
  FixedFontSource source;
};

TEST_F(FontTest, MetricsScaleFromFontUnits) {
  const Font f = font(20.0f);
  EXPECT_FLOAT_EQ(f.ascent(), 16.0f);
  EXPECT_FLOAT_EQ(f.descent(), 4.0f);
  EXPECT_FLOAT_EQ(f.advance(u"abc"), 30.0f);
  const Font odd = font(21.0f);  // ascent 16.8, descent 4.2: whole units round up
  EXPECT_EQ(odd.wholeAscent(), 17);
  EXPECT_EQ(odd.wholeDescent(), 5);
  EXPECT_EQ(f.faceName(), "Plain");
}

TEST_F(FontTest, SizesAreSaneAndWholeSizesRoundHalfUp) {
  struct Case {
    float size;
    float stored;
    int whole;
  };
  for (const Case& c : {Case{24.4f, 24.4f, 24}, Case{24.5f, 24.5f, 25}, Case{-3.0f, 0.0f, 0},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
                        Case{std::numeric_limits<float>::infinity(), 0.0f, 0}}) {
    const Font f = font(10.0f).withSize(c.size);
    EXPECT_EQ(f.size(), c.stored) << c.size;
    EXPECT_EQ(f.wholeSize(), c.whole) << c.size;
  }
}

TEST_F(FontTest, OutlinesPlaceGlyphsOnTheBaselineAndScaleEachAboutItsOrigin) {
  const Font f = font(10.0f);  // 1 unit = 0.01 user units
  const GlyphRun run = f.layout(u"ab");
  ASSERT_EQ(run.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(run.glyphs[1].x, 5.0f);
  EXPECT_FLOAT_EQ(run.advance, 10.0f);

  const VectorPath plain = f.outline(run, 100.0f, 50.0f);
  EXPECT_EQ(plain.bounds(), (RectF{100.5f, 43.0f, 109.5f, 50.0f}));

  // Scaled glyphs: each grows about its own origin, the pen positions (100, 105) stay.
  const VectorPath scaled = f.outline(run, 100.0f, 50.0f, 2.0f, 0.5f);
  EXPECT_EQ(scaled.bounds(), (RectF{101.0f, 46.5f, 114.0f, 50.0f}));
  EXPECT_FLOAT_EQ(scaled.points()[4].x, 106.0f) << "second glyph starts at its pen position + 2 x 0.5";
}

TEST_F(FontTest, TextOfSurrogatePairsAndLoneSurrogates) {
  const Font f = font(10.0f);
  const GlyphRun run = f.layout(u"\U0001D11E\xD800x");
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].glyph, 0x1D11Eu);
  EXPECT_EQ(run.glyphs[1].glyph, 0xFFFDu);
}

TEST_F(FontTest, MissingCharactersFallBackToTheMusicFaceThenTheTextFace) {
  source.metrics.missing = {U'x', 0xE050};
  const Font f = font(10.0f);
  const GlyphRun run = f.layout(u"a\uE050x");
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].face->familyName(), "Plain");
  EXPECT_EQ(run.glyphs[1].face->familyName(), "Fixed Music");
  EXPECT_EQ(run.glyphs[2].face->familyName(), "Fixed Sans");
}

TEST_F(FontTest, TheStaffGlyphSetDrawsFlagsFromTheMusicFace) {
  const Font staff = font(10.0f, GlyphSet::Staff);
  const GlyphRun run = staff.layout(u"Cqz");
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].face->familyName(), "Fixed Music");
  EXPECT_EQ(run.glyphs[0].glyph, 0xE242u);  // flag16thUp
  EXPECT_EQ(run.glyphs[1].glyph, 0xE243u);  // flag16thDown
  EXPECT_EQ(run.glyphs[2].face->familyName(), "Plain") << "characters without a row stay in the own face";
  EXPECT_EQ(font(10.0f).layout(u"C").glyphs[0].glyph, static_cast<GlyphId>(U'C'));
}

// The staff set engraves every glyph, mapped or not, at its shape's scale and stands it on the
// baseline with no height of its own; the small set draws the same rows at the face's own
// size, half an em high, and its fret digits from the text face, smaller.
TEST_F(FontTest, GlyphSetsDrawAtTheirShapesScaleAndHeight) {
  struct Case {
    GlyphSet set;
    float ascent;
    int height;
  };
  for (const Case& c : {Case{GlyphSet::Staff, 0.0f, 0}, Case{GlyphSet::Small, 5.0f, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.set));
    const float scale = GlyphMap::shape(c.set).scale;
    const Font f = font(10.0f, c.set);
    EXPECT_FLOAT_EQ(f.ascent(), c.ascent);
    EXPECT_FLOAT_EQ(f.descent(), 0.0f);
    EXPECT_EQ(f.wholeAscent() - f.wholeDescent(), c.height);
    const GlyphRun run = f.layout(u"Cz");
    ASSERT_EQ(run.glyphs.size(), 2u);
    EXPECT_EQ(run.glyphs[0].glyph, 0xE242u) << "the flag row";
    EXPECT_FLOAT_EQ(run.glyphs[0].scale, 0.01f * scale);
    EXPECT_FLOAT_EQ(run.glyphs[1].scale, 0.01f * scale) << "a glyph without a row";
    EXPECT_FLOAT_EQ(run.advance, 10.0f * scale);
  }
  EXPECT_GT(GlyphMap::shape(GlyphSet::Staff).scale, 1.0f);
  const GlyphRun digit = font(10.0f, GlyphSet::Small).layout(u"7");
  ASSERT_EQ(digit.glyphs.size(), 1u);
  EXPECT_EQ(digit.glyphs[0].face->familyName(), "Fixed Sans");
  EXPECT_FLOAT_EQ(digit.advance, 0.6f * 5.0f);
  EXPECT_EQ(font(10.0f, GlyphSet::Staff).layout(u"7").glyphs[0].face->familyName(), "Plain")
      << "the staff font has no fret digits";
}

// The bracket ends of the symbol set measure as their row's advance while their outline, scaled
// and moved by the row, overhangs it.
TEST_F(FontTest, AGlyphMapRowsAdvanceReplacesTheGlyphsOwn) {
  const std::optional<GlyphMapping> row = GlyphMap::find(GlyphSet::Symbol, 0xE003);
  ASSERT_TRUE(row && row->advance);
  const Font symbol = font(36.0f, GlyphSet::Symbol);
  const GlyphRun run = symbol.layout(u"\uE003a");
  ASSERT_EQ(run.glyphs.size(), 2u);
  const float advance = *row->advance * 36.0f;
  EXPECT_FLOAT_EQ(run.glyphs[1].x, advance);
  EXPECT_FLOAT_EQ(run.advance, advance + 18.0f);
  EXPECT_FLOAT_EQ(symbol.advance(u"\uE003"), advance);
  // The fixed glyph spans 50 to 450 units across and 700 up from the baseline.
  const std::optional<RectF> box = symbol.outline(u"\uE003", 0.0f, 0.0f).bounds();
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->left, (0.05f * row->scale + row->dx) * 36.0f, 1e-3);
  EXPECT_NEAR(box->right, (0.45f * row->scale + row->dx) * 36.0f, 1e-3);
  EXPECT_GT(box->right, advance);
  EXPECT_NEAR(box->top, (-0.7f * row->scale + row->dy) * 36.0f, 1e-3);
  EXPECT_NEAR(box->bottom, row->dy * 36.0f, 1e-3);
  // A font of another set measures the same character by its own advance.
  EXPECT_FLOAT_EQ(font(36.0f).advance(u"\uE003"), 18.0f);
}

TEST_F(FontTest, SyntheticStylesLeanAndWidenTheOwnGlyphsOnly) {
  source.metrics.missing = {0xE050};
  const Font plain = font(10.0f);
  const Font oblique = plain.withStyle(StyledFace{plain.styledFace().face, false, true}, kFontItalic);
  const RectF upright = *plain.outline(u"a", 0.0f, 0.0f).bounds();
  const RectF leaning = *oblique.outline(u"a", 0.0f, 0.0f).bounds();
  EXPECT_EQ(leaning.left, upright.left);
  EXPECT_GT(leaning.right, upright.right) << "the top leans right";
  EXPECT_EQ(oblique.style(), kFontItalic);

  const Font bold = plain.withStyle(StyledFace{plain.styledFace().face, true, false}, kFontBold);
  EXPECT_FLOAT_EQ(bold.advance(u"a"), 5.4f);
  EXPECT_FLOAT_EQ(bold.advance(u"\uE050"), 5.0f) << "fallback glyphs are not emboldened";
}

TEST_F(FontTest, AFontWithoutAFaceMeasuresNothing) {
  const Font none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.advance(u"abc"), 0.0f);
  EXPECT_TRUE(none.outline(u"abc", 0, 0).empty());
  EXPECT_EQ(none.faceName(), "");
}

}  // namespace
}  // namespace vexnor
