// Real fonts: the shipped DejaVu and Bravura files through FreeType, system fonts through
// fontconfig. Skipped when the font folder has not been installed.
#include "platform/graphics/system_font_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/diagnostics.h"
#include "platform/graphics/font_files.h"
#include "support/diagnostic_capture.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::shippedFont;
using test_support::shippedFontFolder;

// Tells the kinds of curve in an outline apart, and counts its contours through their Close verbs.
int countVerbs(const VectorPath& path, VectorPath::Verb verb) {
  int n = 0;
  for (VectorPath::Verb v : path.verbs()) n += v == verb ? 1 : 0;
  return n;
}

// Ties the face's raw numbers, in font units, to the sizes a Font derives from them as units *
// size / unitsPerEm.
TEST(SystemFontSource, DejaVuSansMetricsComeFromItsFontUnits) {
  const std::string path = shippedFont(font_files::kFallbackTextFont);
  VEXNOR_REQUIRE_FONT(path);
  SystemFontSource fonts(shippedFontFolder());
  const FontFacePtr face = fonts.openFile(path);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->familyName(), "DejaVu Sans");
  EXPECT_EQ(face->fullName(), "DejaVu Sans");
  EXPECT_EQ(face->unitsPerEm(), 2048);
  EXPECT_EQ(face->ascender(), 1901.0f);
  // The descender is a positive distance below the baseline, not a negative coordinate.
  EXPECT_EQ(face->descender(), 483.0f);
  EXPECT_EQ(face->advance(face->glyphIndex(U'A')), 1401.0f);

  // At 25 units: ascent 23.2, descent 5.9; whole units round up.
  const Font font(StyledFace{face}, 25.0f, kFontPlain);
  EXPECT_FLOAT_EQ(font.ascent(), 1901.0f * 25.0f / 2048.0f);
  EXPECT_EQ(font.wholeAscent(), 24);
  EXPECT_EQ(font.wholeDescent(), 6);
  // Two advances of 1401 units give 2802 * 25 / 2048 = 34.2. Rounding each glyph to whole units
  // first would give 34 and fail.
  EXPECT_FLOAT_EQ(font.advance(u"AA"), 2.0f * 1401.0f * 25.0f / 2048.0f);
  // The same pointer comes back, not an equal copy. Tests below compare faces by pointer and rely
  // on this.
  EXPECT_EQ(fonts.openFile(path), face) << "a file is loaded once";
}

TEST(SystemFontSource, TrueTypeOutlinesAreQuadraticAndCffOutlinesCubic) {
  const std::string dejavu = shippedFont(font_files::kFallbackTextFont);
  const std::string bravura = shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(dejavu);
  VEXNOR_REQUIRE_FONT(bravura);
  SystemFontSource fonts(shippedFontFolder());
  const FontFacePtr text = fonts.openFile(dejavu);
  const FontFacePtr music = fonts.openFile(bravura);
  // Both faces are dereferenced from here on, so a failed load has to stop the test.
  ASSERT_TRUE(text && music);

  const VectorPath o = text->outline(text->glyphIndex(U'o'), false);
  EXPECT_GT(countVerbs(o, VectorPath::Verb::Quad), 0);
  EXPECT_EQ(countVerbs(o, VectorPath::Verb::Cubic), 0);
  EXPECT_EQ(countVerbs(o, VectorPath::Verb::Close), 2) << "outer and inner contour";
  // y points down: the letter stands above the baseline.
  const RectF box = *o.bounds();
  // The outline is in unscaled font units, 2048 to the em, so a lower-case letter reaches more
  // than 1000 units up, which is negative y. Its bottom stays near the baseline at 0.
  EXPECT_LT(box.top, -1000.0f);
  EXPECT_GT(box.bottom, -100.0f);

  // U+E050 is the G clef in the SMuFL music font layout. Glyph 0 stands for a missing character,
  // and its outline would make the curve checks below meaningless.
  const GlyphId gClef = music->glyphIndex(0xE050);
  ASSERT_NE(gClef, 0u);
  const VectorPath clef = music->outline(gClef, false);
  EXPECT_GT(countVerbs(clef, VectorPath::Verb::Cubic), 0);
  EXPECT_EQ(countVerbs(clef, VectorPath::Verb::Quad), 0);
  EXPECT_FALSE(text->outline(text->glyphIndex(U' '), false).bounds().has_value()) << "a space has no outline";
}

TEST(SystemFontSource, BravuraMetricsAndTheStaffGlyphSet) {
  const std::string path = shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(path);
  SystemFontSource fonts(shippedFontFolder());
  const FontFacePtr face = fonts.openFile(path);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->familyName(), "Bravura");
  EXPECT_EQ(face->unitsPerEm(), 1000);
  // Its own metrics are centred on the baseline; the face reports its staff height so that
  // ascent minus descent, the font height every fitting rule divides by, is not zero.
  EXPECT_EQ(face->ascender(), 1000.0f);
  EXPECT_EQ(face->descender(), 0.0f);

  EXPECT_TRUE(fonts.systemFace("Bravura", kFontPlain).familyMatched)
      << "the font folder is among fontconfig's fonts";

  const FallbackFaces fallbacks = fonts.fallbackFaces();
  // The fallback is found through the same source that opened the file above, so it has to be the
  // very same face object.
  ASSERT_EQ(fallbacks.music, face);
  ASSERT_TRUE(fallbacks.text);
  // A text face in the staff glyph set: 'C' (two beams, stem up) is Bravura's flag16thUp.
  const Font staff(StyledFace{fallbacks.text}, 36.0f, kFontPlain, GlyphSet::Staff, fallbacks);
  // The run names a face per glyph. That is how a font built on a text face can draw 'C' with the
  // music face once the staff glyph set has mapped it to U+E242.
  const GlyphRun run = staff.layout(u"C");
  ASSERT_EQ(run.glyphs.size(), 1u);
  EXPECT_EQ(run.glyphs[0].face, face);
  EXPECT_EQ(run.glyphs[0].glyph, face->glyphIndex(0xE242));
  // The flag hangs below the stem end at the origin.
  const RectF flag = *staff.outline(run, 0.0f, 0.0f).bounds();
  // With y pointing down, a flag that hangs from the origin has its top near 0 and its bottom well
  // below, here more than 20 at size 36.
  EXPECT_GT(flag.bottom, 20.0f);
  EXPECT_LT(flag.top, 1.0f);
}

// Needs the DejaVu fonts installed on the system, since systemFace asks fontconfig and not the
// font folder alone.
TEST(SystemFontSource, SystemFamiliesAreComparedWithWhatWasAskedFor) {
  SystemFontSource fonts(shippedFontFolder());
  const SystemFontMatch dejavu = fonts.systemFace("DejaVu Sans", kFontPlain);
  ASSERT_TRUE(dejavu.face) << "fonts-dejavu-core is installed by scripts/deps.sh";
  EXPECT_TRUE(dejavu.familyMatched);
  EXPECT_EQ(dejavu.face->familyName(), "DejaVu Sans");
  EXPECT_TRUE(fonts.systemFace("dejavu sans", kFontPlain).familyMatched) << "families ignore case";

  // A face comes back even for an unknown family, so a non-null face says nothing about whether
  // the family exists; callers have to look at familyMatched.
  const SystemFontMatch none = fonts.systemFace("No Such Font Family Vexnor", kFontPlain);
  EXPECT_TRUE(none.face) << "the system always offers a substitute";
  EXPECT_FALSE(none.familyMatched);
}

TEST(SystemFontSource, StylesUseTheFamilysFaceOrAreMadeUp) {
  SystemFontSource fonts(shippedFontFolder());
  const SystemFontMatch dejavu = fonts.systemFace("DejaVu Sans", kFontPlain);
  ASSERT_TRUE(dejavu.familyMatched);
  // A real bold file of the family is preferred, and then syntheticBold has to stay false, or the
  // strokes would be thickened twice.
  const StyledFace bold = fonts.styledFace(dejavu.face, kFontBold);
  ASSERT_TRUE(bold.face);
  EXPECT_TRUE(bold.face->isBold());
  EXPECT_FALSE(bold.syntheticBold);
  EXPECT_EQ(bold.face->fullName(), "DejaVu Sans Bold");
  EXPECT_EQ(fonts.styledFace(dejavu.face, kFontPlain).face, dejavu.face);
  EXPECT_EQ(fonts.styledFace(dejavu.face, kFontBold).face, bold.face) << "asked again, answered alike";

  const std::string bravura = shippedFont(font_files::kMusicFont);
  VEXNOR_REQUIRE_FONT(bravura);
  const FontFacePtr music = fonts.openFile(bravura);
  // No styled face of the family is found, so the plain face is returned with one flag for each
  // style asked for, and the drawing code has to make up both.
  const StyledFace musicBold = fonts.styledFace(music, kFontBold | kFontItalic);
  EXPECT_EQ(musicBold.face, music) << "Bravura has no bold: it is drawn emboldened";
  EXPECT_TRUE(musicBold.syntheticBold);
  EXPECT_TRUE(musicBold.syntheticItalic);
}

TEST(SystemFontSource, FilesThatAreNotFontsFailWithADiagnostic) {
  const auto junk = test_support::freshTestFolder("vexnor-fonts") / "not_a_font.ttf";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // openFile reads it.
  std::ofstream(junk) << "not a font";
  // Set up before the two failing opens, so that the reports of both are counted.
  test_support::DiagnosticCapture reports;
  SystemFontSource fonts(shippedFontFolder());
  EXPECT_FALSE(fonts.openFile(junk.string()));
  EXPECT_FALSE(fonts.openFile("/no/such/folder/font.ttf"));
  std::filesystem::remove(junk);
  // One report for the file with the wrong contents and one for the path that does not exist;
  // neither failure may be silent or reported twice.
  EXPECT_EQ(reports.size(), 2u);
}

// The music face has no substitute and stays null, while the text face is looked up among the
// system fonts. Code that uses the fallbacks must therefore cope with a null music face.
TEST(SystemFontSource, WithoutTheFontFolderTheTextFallbackComesFromTheSystem) {
  SystemFontSource fonts("/no/such/font/folder");
  const FallbackFaces fallbacks = fonts.fallbackFaces();
  EXPECT_FALSE(fallbacks.music);
  ASSERT_TRUE(fallbacks.text);
  EXPECT_EQ(fallbacks.text->familyName(), "DejaVu Sans");
}

TEST(SystemFontSource, FacesServeSeveralThreadsAtOnce) {
  const std::string path = shippedFont(font_files::kFallbackTextFont);
  VEXNOR_REQUIRE_FONT(path);
  SystemFontSource fonts(shippedFontFolder());
  // This one Font, with its face and fallbacks, is shared by the four threads without a lock in
  // the test.
  const Font font(StyledFace{fonts.openFile(path)}, 12.0f, kFontPlain, GlyphSet::None, fonts.fallbackFaces());
  const Text sample = u"The quick brown fox jumps over the lazy dog \uE050";
  // Worked out before a second thread exists, as the undisturbed answer. The threads compare it
  // exactly, because the same sum on the same data must give the same float.
  const float expected = font.advance(sample);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot and the vector is never resized meanwhile, so the
  // counters need no lock. They are checked on the main thread after the joins.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // i % 3 moves through sizes 12, 13 and 14, so the threads ask for outlines at different
        // sizes while others measure at 12.
        if (font.withSize(12.0f + static_cast<float>(i % 3)).outline(sample, 0, 0).empty()) ++mismatches[t];
        if (font.advance(sample) != expected) ++mismatches[t];
      }
    });
  }
  // The threads hold references to font, sample and mismatches, so they must end before the counts
  // are read and before those locals are destroyed.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace vexnor
