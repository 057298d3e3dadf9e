#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/tablature_text.h"
#include "row_list_fixture.h"

namespace vexnor {
namespace {

struct Value {
  int code;
  int dots;
  bool operator==(const Value&) const = default;
};

class CellFillingTest : public test_support::RowListTest {
 protected:
  void SetUp() override {
    RowListTest::SetUp();
    cell_.init(state_.get(), hub_.get());
  }
  // An event of one part showing the text.
  LayoutNode& event(int valueCode, TextView text, int dots = 0) {
    cell_.events.push_back(std::make_unique<LayoutNode>(state_.get(), hub_.get(), valueCode, dots));
    LayoutNode& node = *cell_.events.back();
    node.addMainPart(0, 0, text);
    node.findMainPart();
    return node;
  }
  std::vector<Value> values() const {
    std::vector<Value> out;
    for (const auto& node : cell_.events) out.push_back({node->valueCode, node->dots});
    return out;
  }
  std::vector<Text> mainTexts() const {
    std::vector<Text> out;
    for (const auto& node : cell_.events) {
      node->findMainPart();
      out.push_back(node->mainPart != nullptr ? node->mainPart->nameText : Text(u"?"));
    }
    return out;
  }

  ElementRecord cell_;
};

// ---- Empty cells ----

TEST_F(CellFillingTest, FillersAndWholeBarPlaceholdersCountAsEmpty) {
  cell_.isEmpty = false;
  cell_.updateEmptyFlag();
  EXPECT_TRUE(cell_.isEmpty) << "no events";

  event(0, texts::kFillerText);
  event(0, texts::kBlankText);
  cell_.updateEmptyFlag();
  EXPECT_TRUE(cell_.isEmpty) << "fillers";

  event(0, u"5");
  cell_.updateEmptyFlag();
  EXPECT_FALSE(cell_.isEmpty) << "a note";

  // A whole-bar placeholder ends the scan: what follows it is not looked at.
  cell_.events.clear();
  event(LayoutNode::kDefaultLengthCode, texts::kFillerText).eventKind = LayoutNode::kRestEvent;
  event(0, u"5");
  cell_.updateEmptyFlag();
  EXPECT_TRUE(cell_.isEmpty) << "placeholder first";

  cell_.events.clear();
  event(0, texts::kFillerText).addPart(LayoutNode::kAppend, LayoutNode::kHeadKind, 0, 0, texts::kFillerText);
  cell_.updateEmptyFlag();
  EXPECT_FALSE(cell_.isEmpty) << "two parts";
}

TEST_F(CellFillingTest, FillersThatFillTheBarOrNothingOfItAreCleared) {
  const int numbered = appendRow(ItemRecord::kNumberedType);
  struct Case {
    const char* name;
    std::vector<const char16_t*> texts;
    bool cleared;
  } cases[] = {
      {"four quarters fill 4/4", {u"0", u"0", u"0", u"0"}, true},
      {"three do not", {u"0", u"0", u"0"}, false},
      {"a blank at the end counts again", {u"0", u"0", u"0", u" "}, true},
      {"a note is content", {u"0", u"3", u"0", u"0"}, false},
      {"no events", {}, true},
  };
  for (const Case& c : cases) {
    cell_.events.clear();
    for (const char16_t* text : c.texts) event(0, text);
    EXPECT_EQ(cell_.clearIfOnlyFillers(512, *rows_.getItem(numbered)), c.cleared) << c.name;
    EXPECT_EQ(cell_.events.empty(), c.cleared || c.texts.empty()) << c.name;
  }

  // Staff rows: rests are fillers whatever their heads show, notes are not.
  const ItemRecord& staff = *rows_.getItem(appendRow(ItemRecord::kStaffType));
  cell_.events.clear();
  event(LayoutNode::kDefaultLengthCode, u"_").eventKind = LayoutNode::kRestEvent;
  EXPECT_TRUE(cell_.clearIfOnlyFillers(512, staff));
  event(-2, u"o");
  EXPECT_FALSE(cell_.clearIfOnlyFillers(512, staff));
}

TEST_F(CellFillingTest, ABarsFillerCellsAreClearedEachByItsRow) {
  appendRow(ItemRecord::kNumberedType);
  appendRow(ItemRecord::kNumberedType);
  std::vector<std::unique_ptr<ElementRecord>> cells;
  for (const char16_t* text : {u"0", u"5", u"0"}) {
    cells.push_back(std::make_unique<ElementRecord>());
    cells.back()->init(state_.get(), hub_.get());
    cells.back()->insertNode(0, ElementRecord::kAppend, LayoutNode::kDefaultLengthCode, 0, 0, 0, 0, 0, text,
                             u"", 1);
  }
  ElementRecord::clearFillerCells(cells, rows_, 512);
  EXPECT_TRUE(cells[0]->events.empty());
  EXPECT_EQ(cells[1]->events.size(), 1u);
  // The third cell has no row: it is left alone.
  EXPECT_EQ(cells[2]->events.size(), 1u);
}

// ---- Filling ----

TEST_F(CellFillingTest, EmptyCellsAreFilledBeatGroupByBeatGroup) {
  const int numbered = appendRow(ItemRecord::kNumberedType);
  struct Case {
    const char16_t* timeSignature;
    int barLength;
    std::vector<Value> values;
  } cases[] = {
      // Groups of two quarters.
      {u"4/4", 512, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // Groups of three eighths: dotted quarters.
      {u"6/8", 384, {{0, 1}, {0, 1}}},
      {u"5/8", 320, {{0, 1}, {0, 0}}},
      // No boundary inside the bar: one group of 224 is a quarter and a dotted eighth.
      {u"unnamed", 224, {{0, 0}, {1, 1}}},
      // A bar that is no whole number of sixteenths is filled up to the next one.
      {u"unnamed", 100, {{0, 0}}},
  };
  for (const Case& c : cases) {
    cell_.events.clear();
    cell_.isEmpty = true;
    cell_.fillEmpty(rows_, numbered, c.barLength, 0, c.timeSignature, texts::kFillerText);
    EXPECT_EQ(values(), c.values) << toUtf8(c.timeSignature) << " " << c.barLength;
    EXPECT_TRUE(cell_.isEmpty);
    for (const Text& text : mainTexts()) EXPECT_EQ(text, texts::kFillerText);
  }
  // A bar far longer than any layout reaches (a damaged document) gets one
  // whole-bar rest, not millions of beats.
  cell_.events.clear();
  cell_.fillEmpty(rows_, numbered, 2147483647, 0, u"2147483647/1", texts::kFillerText);
  ASSERT_EQ(cell_.events.size(), 1u);
  EXPECT_EQ(cell_.events[0]->valueCode, LayoutNode::kDefaultLengthCode);
}

TEST_F(CellFillingTest, StaffRowsGetOneWholeBarRestAndCountsAMultiBarRest) {
  const int staff = appendRow(ItemRecord::kStaffType);
  cell_.fillEmpty(rows_, staff, 512, 0, u"4/4", texts::kFillerText);
  ASSERT_EQ(cell_.events.size(), 1u);
  EXPECT_EQ(cell_.events[0]->valueCode, LayoutNode::kDefaultLengthCode);
  EXPECT_EQ(cell_.events[0]->eventKind, LayoutNode::kRestEvent);
  EXPECT_EQ(cell_.events[0]->partCount(), 9);
  EXPECT_TRUE(cell_.isEmpty);
  cell_.updateEmptyFlag();
  EXPECT_TRUE(cell_.isEmpty);

  // A count of bars: one event whose middle head carries the count.
  cell_.fillEmpty(rows_, staff, 512, 3, u"4/4", texts::kFillerText);
  ASSERT_EQ(cell_.events.size(), 1u);
  EXPECT_EQ(cell_.events[0]->partCount(), 9);
  EXPECT_EQ(cell_.events[0]->parts[4]->nameText, u"*=3");

  const int numbered = appendRow(ItemRecord::kNumberedType);
  cell_.fillEmpty(rows_, numbered, 512, 2, u"4/4", texts::kFillerText);
  EXPECT_EQ(mainTexts(), (std::vector<Text>{u"*=2"}));
  // The parts take the row's font size.
  EXPECT_EQ(cell_.events[0]->mainPart->size, rows_.getItem(numbered)->fontSize);
}

TEST_F(CellFillingTest, FillerPartsTakeTheRowsFontAndSize) {
  struct Case {
    int type;
    const char16_t* font;
    float size;
  } cases[] = {
      {ItemRecord::kNumberedType, u"Serif,1", 25.0f},
      {ItemRecord::kNumberedType, u"Sans", 27.5f},
      // The same font at another size right after: the size is the row's own.
      {ItemRecord::kNumberedType, u"Sans", 12.3f},
      {ItemRecord::kStaffType, u"Serif,2", 31.25f},
      {ItemRecord::kStaffType, u"Serif,2", 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.font));
    const int row = appendRow(c.type);
    rows_.getItem(row)->fontSpec = c.font;
    rows_.getItem(row)->fontSize = c.size;
    cell_.events.clear();
    cell_.isEmpty = true;
    cell_.fillEmpty(rows_, row, 512, 0, u"4/4", texts::kFillerText);
    ASSERT_FALSE(cell_.events.empty());
    for (const auto& event : cell_.events) {
      for (const auto& part : event->parts) {
        EXPECT_EQ(part->fontSpec, c.font);
        EXPECT_EQ(part->size, c.size);
      }
    }
  }
}

TEST_F(CellFillingTest, AFontTextHoldingItemsGivesFillersWhatItsAttributeTextGives) {
  // Read as a property text, such a font names more items than the font and the size.
  const int row = appendRow(ItemRecord::kNumberedType);
  rows_.getItem(row)->fontSpec = u"Sans;size=9.0;level=2";
  rows_.getItem(row)->fontSize = 25.0f;
  cell_.fillEmpty(rows_, row, 512, 0, u"4/4", texts::kFillerText);
  ASSERT_FALSE(cell_.events.empty());

  ElementRecord reference;
  reference.init(state_.get(), hub_.get());
  const Text attributes = u"font=Sans;size=9.0;level=2;size=25.0";
  const LayoutNode& expected =
      reference.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, texts::kFillerText, attributes, 1);
  for (const auto& event : cell_.events) {
    EXPECT_EQ(event->mainPart->fontSpec, expected.mainPart->fontSpec);
    EXPECT_EQ(event->mainPart->size, expected.mainPart->size);
    EXPECT_EQ(event->mainPart->level, expected.mainPart->level);
  }
  EXPECT_EQ(expected.mainPart->level, 2);
}

TEST_F(CellFillingTest, FillerPartsTakeWhatTheRowsFontItemsGiveAPart) {
  // Fonts that are no plain name (marked as relative, raw or encoded, empty, holding '=')
  // give the fillers what a part applying the row's font and size items takes.
  const Text fonts[] = {u"Sans", u"+Sans", u"#Sans", u"~b:U2VyaWY", u"", u"Sans=1"};
  for (const Text& font : fonts) {
    SCOPED_TRACE(toUtf8(font));
    const int row = appendRow(ItemRecord::kNumberedType);
    rows_.getItem(row)->fontSpec = font;
    rows_.getItem(row)->fontSize = 21.5f;
    cell_.events.clear();
    cell_.isEmpty = true;
    cell_.fillEmpty(rows_, row, 512, 0, u"4/4", texts::kFillerText);
    ASSERT_FALSE(cell_.events.empty());
    ElementRecord reference;
    reference.init(state_.get(), hub_.get());
    const LayoutNode& expected = reference.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0,
                                                      texts::kFillerText, u"font=" + font + u";size=21.5", 1);
    for (const auto& event : cell_.events) {
      EXPECT_EQ(event->mainPart->fontSpec, expected.mainPart->fontSpec);
      EXPECT_EQ(event->mainPart->size, expected.mainPart->size);
    }
  }
}

TEST_F(CellFillingTest, ContentStaysAndABarWithoutLengthStaysBare) {
  const int numbered = appendRow(ItemRecord::kNumberedType);
  cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, u"5", u"", 1);
  // A trailing grace-like event that takes no time goes; the note stays.
  cell_.insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 1, u"6", u"", 1);
  cell_.fillEmpty(rows_, numbered, 512, 0, u"4/4", texts::kFillerText);
  EXPECT_EQ(mainTexts(), (std::vector<Text>{u"5"}));
  EXPECT_FALSE(cell_.isEmpty);

  cell_.events.clear();
  cell_.isEmpty = true;
  cell_.fillEmpty(rows_, numbered, 0, 0, u"4/4", texts::kFillerText);
  EXPECT_TRUE(cell_.events.empty());
  EXPECT_FALSE(cell_.isEmpty);

  // A row index outside the list changes nothing.
  cell_.fillEmpty(rows_, 7, 512, 0, u"4/4", texts::kFillerText);
  EXPECT_TRUE(cell_.events.empty());
}

// ---- Notation changes ----

// A staff melody (pitch numbers, C4 = 1) written on the strings of a tuning: each
// note on the highest string that reaches it.
class NotationChangeTest : public CellFillingTest {
 protected:
  static constexpr int kStrings = TablatureText::kStringCount;
  // Pitches run ... -2, -1, 1, 2 ...: the steps between two of them.
  static int linear(int pitch) { return pitch > 0 ? pitch - 1 : pitch; }

  void writeOnStrings(const std::vector<std::pair<int, Value>>& melody,
                      const std::array<int, kStrings>& tuning) {
    for (const auto& [pitch, value] : melody) {
      std::array<Text, kStrings> heads;
      heads.fill(texts::kPlaceholderHeadText);
      for (int s = 0; s < kStrings; ++s) {
        const int fret = linear(pitch) - linear(tuning[static_cast<std::size_t>(s)]);
        if (fret < 0) continue;
        heads[static_cast<std::size_t>(s)] = numbers::formatInt(fret);
        break;
      }
      // insertNode puts the first head text last in walking order.
      Text pitchText;
      for (int s = kStrings - 1; s >= 0; --s) pitchText += heads[static_cast<std::size_t>(s)] + u";";
      cell_.insertNode(-1, ElementRecord::kAppend, value.code, 0, value.dots, 0, 0, 0, pitchText, u"",
                       kStrings);
    }
  }
  // The staff pitches of the cell, one list per event.
  Text staffPitches() {
    Text out;
    std::array<int, kStrings> none{};
    for (const auto& node : cell_.events) out += node->partListText(-3, none, none, texts::kClefTreble, u"C");
    return out;
  }
};

TEST_F(NotationChangeTest, StaffToTablatureToStaffKeepsEveryPitchOverTheTunings) {
  // From the bass strings up, with sharps, and long values that numbered notation splits.
  const std::vector<std::pair<int, Value>> melody = {
      {-20, {0, 0}}, {-15, {1, 0}}, {-8, {1, 0}}, {-1, {-1, 0}}, {1, {0, 0}},
      {7, {0, 0}},   {8, {-1, 1}},  {11, {0, 0}}, {13, {-2, 0}}, {18, {0, 0}},
  };
  Text expected;
  for (const auto& [pitch, value] : melody) expected += numbers::formatInt(pitch) + u";";

  for (const char16_t* tuning : {texts::kDefaultTuning, texts::kRowDefaultTuningY, u"D2 G2 D3 G3 B3 D4"}) {
    std::array<int, kStrings> pitches{};
    TablatureText::parseTuning(tuning, pitches);
    cell_.events.clear();
    cell_.isEmpty = false;
    writeOnStrings(melody, pitches);

    std::array<int, kStrings> keywordValues{};
    cell_.splitLongEvents(-1, pitches, keywordValues, texts::kTextFontSpec, 30.0f);
    cell_.mergeContinuations(texts::kClefTreble, texts::kClefAlto, texts::kTextFontSpec, 30.0f);
    EXPECT_EQ(staffPitches(), expected) << toUtf8(tuning);
    std::vector<Value> written;
    for (const auto& [pitch, value] : melody) written.push_back(value);
    EXPECT_EQ(values(), written) << toUtf8(tuning);
  }
}

TEST_F(NotationChangeTest, StaffToNumberedAndBackKeepsPitchesAndValues) {
  // Named heads: step, octave and accidental (C4, G#4, F#4, A3).
  struct Named {
    const char16_t* step;
    int octave;
    int accidental;
    Value value;
  } melody[] = {{u"1", 0, 0, {-2, 0}}, {u"5", 0, 1, {-1, 1}}, {u"4", 0, 1, {-1, 0}}, {u"6", -1, 0, {0, 0}}};
  for (const Named& note : melody) {
    LayoutNode& node = cell_.insertNode(0, ElementRecord::kAppend, note.value.code, 0, note.value.dots, 0, 0,
                                        0, note.step, u"", 1);
    node.mainPart->level = note.octave;
    node.mainPart->accidental = note.accidental;
  }
  cell_.mergeContinuations(texts::kClefTreble, texts::kClefAlto, texts::kTextFontSpec, 30.0f);
  const Text staff = staffPitches();
  EXPECT_EQ(staff, u"1;9;7;-3;");

  // A whole splits into a quarter and three beats, a dotted half into three events, a half two.
  cell_.splitLongEventsPlain(texts::kClefTreble, texts::kClefAlto, texts::kTextFontSpec, 30.0f);
  EXPECT_EQ(values(), (std::vector<Value>{
                          {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
  const Text beat = texts::kContinuationText;
  EXPECT_EQ(mainTexts()[1], beat);
  EXPECT_EQ(mainTexts()[3], beat);

  cell_.mergeContinuations(texts::kClefTreble, texts::kClefAlto, texts::kTextFontSpec, 30.0f);
  EXPECT_EQ(values(), (std::vector<Value>{{-2, 0}, {-1, 1}, {-1, 0}, {0, 0}}));
  EXPECT_EQ(staffPitches(), staff);
}

TEST_F(NotationChangeTest, ABeatWithoutAnEventBeforeItIsDropped) {
  event(0, texts::kContinuationText);
  event(0, u"3");
  cell_.isEmpty = false;
  cell_.mergeContinuations(texts::kClefTreble, texts::kClefAlto, texts::kTextFontSpec, 30.0f);
  EXPECT_EQ(values(), (std::vector<Value>{{0, 0}}));
}

}  // namespace
}  // namespace vexnor
