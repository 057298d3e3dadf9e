#include "model/label_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "row_list_fixture.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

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

TEST(LabelBlockKeys, KeyChangeCountMatchesTheEntriesOfTheChange) {
  struct Case {
    TextView clef, oldKey, newKey;
  } cases[] = {
      {texts::kClefTreble, u"A", u"G"},   {texts::kClefTreble, u"C", u"D"},
      {texts::kClefTreble, u"D", u"C"},   {texts::kClefTreble, u"F", u"G"},
      {texts::kClefTreble, u"x", u"y"},   {texts::kClefTreble, u"E", u"E"},
      {texts::kClefTreble, u"C#", u"Cb"}, {texts::kClefBass, u"Bb", u"Eb"},
      {texts::kClefAlto, u"Gb", u"B"},    {u"", u"", u"F#"},
      {texts::kClefTenor, u"Db", u""},
  };
  for (const auto& c : cases) {
    const Text change = LabelBlock::keyChangeText(c.clef, c.oldKey, c.newKey);
    const auto entries = std::count(change.begin(), change.end(), texts::kPropertyItemSeparator[0]);
    EXPECT_EQ(LabelBlock::keyChangeCount(c.clef, c.oldKey, c.newKey), entries)
        << toUtf8(c.oldKey) << " to " << toUtf8(c.newKey);
  }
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

class LabelBlockCellsTest : public test_support::RowListTest {
 protected:
  void SetUp() override {
    RowListTest::SetUp();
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

// ---- Where staff key accidentals are drawn ----

// Staff positions count steps up from the bottom line (0).
TEST(LabelBlockKeys, AccidentalsAreDrawnAtTheConventionalOctave) {
  struct Case {
    TextView clef, key;
    std::vector<int> positions;
  } cases[] = {
      // Treble sharps F5 C5 G5 D5 A4 E5 B4, flats B4 E5 A4 D5 G4 C5 F4.
      {texts::kClefTreble, u"C#", {8, 5, 9, 6, 3, 7, 4}},
      {texts::kClefTreble, u"Cb", {4, 7, 3, 6, 2, 5, 1}},
      {texts::kClefTrebleDown, u"C#", {8, 5, 9, 6, 3, 7, 4}},
      // Bass: the same shapes two steps lower (the last flat below the staff).
      {texts::kClefBass, u"C#", {6, 3, 7, 4, 1, 5, 2}},
      {texts::kClefBass, u"Cb", {2, 5, 1, 4, 0, 3, -1}},
      // Alto: one step lower than treble.
      {texts::kClefAlto, u"C#", {7, 4, 8, 5, 2, 6, 3}},
      {texts::kClefAlto, u"Cb", {3, 6, 2, 5, 1, 4, 0}},
      // Tenor: sharps start low (F3 on the second line) and climb in zigzag.
      {texts::kClefTenor, u"C#", {2, 6, 3, 7, 4, 8, 5}},
      {texts::kClefTenor, u"Cb", {5, 8, 4, 7, 3, 6, 2}},
      {texts::kClefSoprano, u"C#", {3, 7, 4, 8, 5, 2, 6}},
      {texts::kClefSoprano, u"Cb", {6, 9, 5, 8, 4, 7, 3}},
  };
  for (const Case& c : cases) {
    const bool flats = LabelBlock::accidentalsOf(c.clef, c.key).find(texts::kKeyFlatGlyph) != Text::npos;
    std::vector<int> drawn;
    for (const Text& entry : CommonUtil::split(LabelBlock::accidentalsOf(c.clef, c.key), u';')) {
      const int keyPosition = CommonUtil::integerValue(CommonUtil::split(entry, u',')[1]).value_or(-99);
      drawn.push_back(LabelBlock::drawnStaffPosition(c.clef, flats, keyPosition));
    }
    EXPECT_EQ(drawn, c.positions) << toUtf8(c.clef) << " " << toUtf8(c.key);
  }
}

// ---- Layout ----

// Two rows, a five-line staff and a numbered row, on fixed metrics: every
// character advances half the font size, and a font is 0.6 of its size high.
// The staff's line is 110 high: its staff space is 22, so its accidentals are
// drawn at 88 (four spaces), each 44 wide.
class LabelBlockLayoutTest : public LabelBlockCellsTest {
 protected:
  void SetUp() override {
    LabelBlockCellsTest::SetUp();
    cells_.pop_back();
    for (int type : {ItemRecord::kStaffType, ItemRecord::kNumberedType}) {
      rows_.getItem(appendRow(type))->fontSize = 20.0f;
    }
    rows_.getItem(0)->lineHeight = kStaffLineHeight;
    state_->zoom = 2.0f;
  }
  static constexpr float kStaffLineHeight = 110.0f;
  void layout(LabelBlock& block, const LabelBlock::BarBefore* before,
              std::span<const std::unique_ptr<ElementRecord>> cells) {
    block.layoutKeys(*hub_, rows_, 128, 1.0f, u"C", before, cells);
  }
};

TEST_F(LabelBlockLayoutTest, KeysComeFromTheDefaultKeyAndTheWidestRowSetsTheWidth) {
  block_.keyName.clear();
  block_.beat = 2;
  layout(block_, nullptr, cells_);
  EXPECT_EQ(block_.keyName, u"C");
  EXPECT_EQ(block_.keys, u"C|C|");
  EXPECT_EQ(block_.oldKeys, u"C|C|");
  EXPECT_EQ(cells_[0]->extraText, u"0,C");
  EXPECT_EQ(cells_[1]->previousKeyText, u"0,C");
  // C major shows nothing on the staff; "1=C" is three characters of 10.
  EXPECT_EQ(block_.width, 30.0f);
  EXPECT_EQ(block_.position, 256);
  EXPECT_EQ(block_.lineHeight, 1.3f * 12.0f);
  EXPECT_EQ(block_.fontSize, 20.0f);
}

TEST_F(LabelBlockLayoutTest, AStaffKeyChangeTakesRoomForTheNaturalsToo) {
  LabelBlock before;
  std::vector<std::unique_ptr<ElementRecord>> beforeCells;
  for (int i = 0; i < 2; ++i) {
    beforeCells.push_back(std::make_unique<ElementRecord>());
    beforeCells.back()->init(state_.get(), hub_.get());
  }
  before.readFromText(beforeCells, u"0,A", 128);
  layout(before, nullptr, beforeCells);
  EXPECT_EQ(before.keys, u"A|A|");

  block_.readFromText(cells_, u"0,G", 128);
  const LabelBlock::BarBefore previous{beforeCells, before};
  layout(block_, &previous, cells_);
  EXPECT_EQ(block_.oldKeys, u"A|A|");
  // The numbered row has no key of its own: it takes the bar's.
  EXPECT_EQ(block_.keys, u"G|G|");
  EXPECT_EQ(cells_[0]->previousKeyText, u"0,A");
  // Two naturals and a sharp, each 44 wide, and the zoom's gap.
  EXPECT_EQ(block_.width, 3.0f * 44.0f + 2.0f * 1.5f);
}

TEST_F(LabelBlockLayoutTest, AHiddenKeyTakesNoRoom) {
  block_.readFromText(cells_, u"256,D", 128);
  block_.readFromText(cells_, u"0,hide", 128);
  layout(block_, nullptr, cells_);
  EXPECT_EQ(block_.keys, u"D|D|");
  EXPECT_EQ(block_.position, 0);
  EXPECT_EQ(block_.lineHeight, 0.0f);
  EXPECT_EQ(block_.width, 0.0f);

  // Nothing is drawn, and the key anchor keeps no box.
  block_.shown = true;
  block_.drawStaffKey(*hub_, *rows_.getItem(0), *cells_[0], u"D", u"D", 10.0f, 10.0f);
  EXPECT_FALSE(cells_[0]->headerPartBox(ElementRecord::kKeyAnchorItem)->isSet);
}

// ---- Drawing ----

class LabelBlockDrawingTest : public LabelBlockLayoutTest {
 protected:
  void SetUp() override {
    LabelBlockLayoutTest::SetUp();
    auto surface = std::make_unique<test_support::RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    hub_->setPaintMode(0);
  }
  // The left and top edges of each filled glyph (its outline's bounds).
  std::vector<std::pair<float, float>> glyphCorners() const {
    std::vector<std::pair<float, float>> out;
    for (const auto& call : surface_->calls(test_support::RecordedCall::Kind::FillPath)) {
      const std::optional<RectF> bounds = call.path.bounds();
      if (bounds) out.emplace_back(bounds->left, bounds->top);
    }
    return out;
  }
  static void expectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.01f) << i;
  }
  // The origin y of each filled glyph: a fixed-metrics glyph ends on its baseline.
  std::vector<float> glyphBaselines() const {
    std::vector<float> out;
    for (const auto& call : surface_->calls(test_support::RecordedCall::Kind::FillPath)) {
      const std::optional<RectF> bounds = call.path.bounds();
      if (bounds) out.push_back(bounds->bottom);
    }
    return out;
  }

  test_support::RecordingSurface* surface_ = nullptr;
};

TEST_F(LabelBlockDrawingTest, KeyTextRaisesSharpsAndFlats) {
  hub_->setFontSize(20.0f);
  // Font height 12: the raised glyph stands 3.6 higher, drawn at the rounded y.
  EXPECT_EQ(LabelBlock::drawKeyText(*hub_, 0.0f, 100.0f, u"1=F#", texts::kKeyFontSpec), 40.0f);
  const auto corners = glyphCorners();
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[2].second, corners[0].second);
  EXPECT_EQ(corners[3].second, corners[0].second - 4.0f);
  EXPECT_EQ(corners[3].first - corners[0].first, 30.0f);

  // Drawing disabled: measured, not drawn.
  hub_->setDrawingEnabled(false);
  EXPECT_EQ(LabelBlock::drawKeyText(*hub_, 0.0f, 100.0f, u"Bb", texts::kKeyFontSpec), 20.0f);
  EXPECT_EQ(glyphCorners().size(), 4u);
}

TEST_F(LabelBlockDrawingTest, StaffKeyChangeDrawsNaturalsThenSharpsAtTheirPlaces) {
  cells_[0]->headerText = texts::kClefTreble;
  block_.readFromText(cells_, u"0,G", 128);
  layout(block_, nullptr, cells_);
  // As laid out after a bar in A.
  block_.width = 3.0f * 44.0f + 2.0f * 1.5f;
  block_.shown = true;
  const ItemRecord& staff = *rows_.getItem(0);
  block_.drawStaffKey(*hub_, staff, *cells_[0], u"G", u"A", 100.0f, 50.0f);

  // A to G: naturals for C and G (C5, G5), then the sharp F (F5), 44 apart.
  const auto corners = glyphCorners();
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_NEAR(corners[1].first - corners[0].first, 44.0f, 0.5f);
  EXPECT_NEAR(corners[2].first - corners[1].first, 44.0f, 0.5f);
  // C5 on the third space, G5 above the top line, F5 on the top line: a step is half a space.
  expectNear(glyphBaselines(), {50.0f - 11.0f, 50.0f - 55.0f, 50.0f - 44.0f});

  const BoxValue& anchor = *cells_[0]->headerPartBox(ElementRecord::kKeyAnchorItem);
  EXPECT_TRUE(anchor.isSet);
  EXPECT_EQ(anchor.x1, 100.0f);
  EXPECT_EQ(anchor.x2, 100.0f + block_.width);
}

// Each accidental's origin on the line or space it alters, the staff's middle line on the y
// handed in: with a staff space of 22, staff position p (0 the bottom line) lies at
// y + 11 x (4 - p).
TEST_F(LabelBlockDrawingTest, KeyAccidentalsStandOnTheLinesAndSpacesTheyAlter) {
  struct Case {
    TextView clef, key;
    std::vector<int> positions;
  } cases[] = {
      // F5 on the top line, C5 on the third space, G5 above the top line.
      {texts::kClefTreble, u"A", {8, 5, 9}},
      // B4 on the middle line, E5 on the top space, A4 on the second space.
      {texts::kClefTreble, u"Eb", {4, 7, 3}},
      // F3 on the fourth line, C3 on the second space, G3 on the top space.
      {texts::kClefBass, u"A", {6, 3, 7}},
      // B2 on the second line, E3 on the third space, A2 on the first space.
      {texts::kClefBass, u"Eb", {2, 5, 1}},
  };
  constexpr float kMiddle = 200.0f;
  for (const Case& c : cases) {
    cells_[0]->headerText = Text(c.clef);
    block_.readFromText(cells_, Text(u"0,") + Text(c.key), 128);
    layout(block_, nullptr, cells_);
    block_.shown = true;
    surface_->clear();
    block_.drawStaffKey(*hub_, *rows_.getItem(0), *cells_[0], c.key, c.key, 100.0f, kMiddle);
    std::vector<float> expected;
    for (int p : c.positions) expected.push_back(kMiddle + 11.0f * static_cast<float>(4 - p));
    SCOPED_TRACE(toUtf8(c.clef) + " " + toUtf8(c.key));
    expectNear(glyphBaselines(), expected);
    // The block's box is the staff: four spaces centred on the middle line.
    EXPECT_NEAR(block_.box.y1, kMiddle - 44.0f, 0.01f);
    EXPECT_NEAR(block_.box.y2, kMiddle + 44.0f, 0.01f);
  }
}

TEST_F(LabelBlockDrawingTest, NumberedKeyStandsAboveTheEventAtTheKeyChange) {
  ElementRecord& cell = *cells_[1];
  for (int i = 0; i < 2; ++i) {
    LayoutNode& node = cell.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"1", u"", 1);
    node.effectiveDuration = 128;
    node.mainPart->bounds.set(100.0f + 50.0f * static_cast<float>(i), 80.0f,
                              120.0f + 50.0f * static_cast<float>(i), 100.0f);
  }
  // A mark above the second event is in the way.
  cell.getNode(1)
      ->addPart(LayoutNode::kAppend, LayoutNode::kTextKind, 0, 0, u"x")
      .bounds.set(150.0f, 60.0f, 170.0f, 70.0f);
  block_.readFromText(cells_, u"128,D", 128);
  layout(block_, nullptr, cells_);
  block_.shown = true;
  block_.drawNumberedKey(*hub_, cell, u"D");

  // Centred as "1" (10 wide) over the main part, one line height above the mark.
  const BoxValue& anchor = *cell.headerPartBox(ElementRecord::kKeyAnchorItem);
  ASSERT_TRUE(anchor.isSet);
  EXPECT_EQ(anchor.x1, 155.0f);
  EXPECT_EQ(anchor.y1, 60.0f - block_.lineHeight);
  EXPECT_EQ(glyphCorners().size(), 3u);

  // No event starts at the key change: nothing.
  block_.position = 64;
  block_.drawNumberedKey(*hub_, cell, u"D");
  EXPECT_FALSE(cell.headerPartBox(ElementRecord::kKeyAnchorItem)->isSet);
}

}  // namespace
}  // namespace vexnor
