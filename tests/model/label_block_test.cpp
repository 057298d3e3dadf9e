#include "model/label_block.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/numbers.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "model/model_texts.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

// "glyph,position;" for each position.
Text entries(TextView glyph, std::initializer_list<int> positions) {
  Text out;
  for (int position : positions) out += Text(glyph) + u"," + numbers::formatInt(position) + u";";
  return out;
}

TEST(LabelBlockKeys, AccidentalsOfAKeyOnEachClef) {
  const TextView sharp = texts::kKeySharpGlyph;
  const TextView flat = texts::kKeyFlatGlyph;
  struct Case {
    TextView clef, key;
    Text accidentals;
  } cases[] = {
      // Treble: F on the first space (8), C on the third (4), G on the second line (7) ...
      {texts::kClefTreble, u"G", entries(sharp, {8})},
      {texts::kClefTreble, u"A", entries(sharp, {8, 4, 7})},
      {texts::kClefTreble, u"C#", entries(sharp, {8, 4, 7, 3, 6, 9, 5})},
      {texts::kClefTreble, u"F", entries(flat, {5})},
      {texts::kClefTreble, u"Eb", entries(flat, {5, 9, 6})},
      {texts::kClefTrebleUp, u"D", entries(sharp, {8, 4})},
      {texts::kClefTrebleDown, u"D", entries(sharp, {8, 4})},
      {u"unknown", u"D", entries(sharp, {8, 4})},
      // Bass: its bottom line is G, so F is a step lower at the top (3).
      {texts::kClefBass, u"D", entries(sharp, {3, 6})},
      {texts::kClefAlto, u"Bb", entries(flat, {6, 3})},
      {texts::kClefTenor, u"G", entries(sharp, {7})},
      {texts::kClefSoprano, u"G", entries(sharp, {6})},
      // C major and unknown keys have none.
      {texts::kClefTreble, u"C", u""},
      {texts::kClefTreble, u"H", u""},
      {texts::kClefTreble, u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LabelBlock::accidentalsOf(c.clef, c.key), c.accidentals) << toUtf8(c.key);
}

TEST(LabelBlockKeys, KeyChangeGivesNaturalsFirst) {
  const TextView sharp = texts::kKeySharpGlyph;
  const TextView natural = texts::kKeyNaturalGlyph;
  // Three sharps to one: two naturals, then the one sharp.
  EXPECT_EQ(LabelBlock::keyChangeText(texts::kClefTreble, u"A", u"G"),
            entries(natural, {4, 7}) + entries(sharp, {8}));
  EXPECT_EQ(LabelBlock::keyChangeText(texts::kClefTreble, u"C", u"D"), entries(sharp, {8, 4}));
  EXPECT_EQ(LabelBlock::keyChangeText(texts::kClefTreble, u"D", u"C"), entries(natural, {8, 4}));
  EXPECT_EQ(LabelBlock::keyChangeText(texts::kClefTreble, u"F", u"G"),
            entries(natural, {5}) + entries(sharp, {8}));
  EXPECT_EQ(LabelBlock::keyChangeText(texts::kClefTreble, u"x", u"y"), u"");
}

// Fixed metrics: every character advances half the font size.
TEST(LabelBlockKeys, KeyTextIsMeasuredCharacterByCharacter) {
  test_support::FixedFontSource fonts;
  FontRegistry registry(FontFolder(u"/nonexistent/"), fonts);
  GraphicsHub hub(registry);
  hub.setFontSize(20.0f);
  EXPECT_EQ(LabelBlock::measureKeyText(hub, u"1=F#", texts::kKeyFontSpec), 40.0f);
  EXPECT_EQ(LabelBlock::measureKeyText(hub, u"", texts::kKeyFontSpec), 0.0f);
}

}  // namespace
}  // namespace vexnor
