#include "model/label_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document_state_fixture.h"
#include "foundation/numbers.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "model/element_record.h"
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

// ---- Entered values ----

class LabelBlockCellsTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override {
    DocumentStateTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      cells_.push_back(std::make_unique<ElementRecord>());
      cells_.back()->init(state_.get(), hub_.get());
    }
  }
  std::vector<Text> keyTexts() const {
    std::vector<Text> out;
    for (const auto& cell : cells_) out.push_back(cell->extraText);
    return out;
  }

  std::vector<std::unique_ptr<ElementRecord>> cells_;
  LabelBlock block_;
};

TEST_F(LabelBlockCellsTest, ReadingAKeyGivesEachCellItsRowPiece) {
  block_.readFromText(cells_, u"256,D|Bb", 128);
  EXPECT_EQ(block_.beat, 2);
  EXPECT_EQ(block_.keyName, u"D");
  EXPECT_EQ(block_.oldKeys, u"D|Bb");
  // A row past the pieces gets no key of its own: the layout gives it the bar's.
  EXPECT_EQ(keyTexts(), (std::vector<Text>{u"0,D", u"0,Bb", u""}));
}

TEST_F(LabelBlockCellsTest, ReadingWithoutCellsKeepsTheKeyName) {
  block_.readFromText({}, u"-128,Eb", 128);
  EXPECT_EQ(block_.beat, -1);
  EXPECT_EQ(block_.keyName, u"Eb");
  EXPECT_EQ(block_.oldKeys, u"Eb");
}

TEST_F(LabelBlockCellsTest, ModeNamesChangeOnlyTheModeOrTheHiddenFlag) {
  block_.readFromText(cells_, u"256,G", 128);
  struct Case {
    const char16_t* text;
    int mode;
    bool hidden;
  } cases[] = {
      {u"0,overtop", LabelBlock::kAboveFirstRow, false}, {u"0,overall", LabelBlock::kAboveEveryRow, false},
      {u"0,hide", LabelBlock::kAboveEveryRow, true},     {u"0,inline", LabelBlock::kBeforeContent, true},
      {u"0,hide", LabelBlock::kBeforeContent, false},
  };
  for (const Case& c : cases) {
    block_.readFromText(cells_, c.text, 128);
    EXPECT_EQ(block_.mode, c.mode) << toUtf8(c.text);
    EXPECT_EQ(block_.hidden, c.hidden) << toUtf8(c.text);
  }
  EXPECT_EQ(block_.beat, 2);
  EXPECT_EQ(block_.keyName, u"G");
  EXPECT_EQ(keyTexts()[0], u"0,G");
}

TEST_F(LabelBlockCellsTest, TextsThatAreNoLabelChangeNothing) {
  block_.readFromText(cells_, u"128,F", 128);
  for (const char16_t* text : {u"", u"128", u"x,G", u"1.5,G", u"128,"}) {
    block_.readFromText(cells_, text, 128);
    EXPECT_EQ(block_.beat, 1) << toUtf8(text);
    EXPECT_EQ(block_.keyName, u"F") << toUtf8(text);
  }
}

// A time signature that is no fraction yet has unit length 0.
TEST_F(LabelBlockCellsTest, AUnitLengthOfZeroGivesBeatZero) {
  block_.readFromText(cells_, u"384,A", 0);
  EXPECT_EQ(block_.beat, 0);
  EXPECT_EQ(block_.keyName, u"A");
}

TEST(LabelBlockFields, FieldsTextReadsBack) {
  LabelBlock written;
  written.beat = 3;
  written.keyName = u"F#";
  written.oldKeys = u"F#|D|";
  written.hidden = true;
  written.mode = LabelBlock::kAboveEveryRow;
  EXPECT_EQ(written.fieldsText(), u"3`F#`F#|D|`true`2");

  LabelBlock read;
  read.applyFieldsText(written.fieldsText());
  EXPECT_EQ(read.fieldsText(), written.fieldsText());

  // Empty keys keep their places.
  LabelBlock bare;
  EXPECT_EQ(bare.fieldsText(), u"0```false`0");
  read.applyFieldsText(bare.fieldsText());
  EXPECT_EQ(read.fieldsText(), bare.fieldsText());
}

TEST(LabelBlockFields, ShortOrDamagedFieldsKeepTheirValues) {
  LabelBlock block;
  block.applyFieldsText(u"2`G`G`true`1");
  block.applyFieldsText(u"x`D");
  EXPECT_EQ(block.beat, 2);
  EXPECT_EQ(block.keyName, u"D");
  EXPECT_EQ(block.oldKeys, u"G");
  EXPECT_FALSE(block.hidden);  // only the true word sets it
  EXPECT_EQ(block.mode, 1);
  block.applyFieldsText(u"");
  EXPECT_EQ(block.beat, 2);
}

}  // namespace
}  // namespace vexnor
