// The music operations of element parts: pitch numbers, transposition,
// accidentals within a bar, key and mark names, name translation and frets.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/text.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

TEST(ElementPitchTest, PitchNumbers) {
  struct Case {
    int level;
    const char16_t* name;
    int accidental;
    int expected;
  };
  for (const Case& c :
       {Case{0, u"1", 0, 49}, Case{0, u"1", 1, 50}, Case{0, u"1", 2, 48}, Case{1, u"7", 0, 72},
        Case{-1, u"4#", 0, 43}, Case{0, u"9", 0, 0}, Case{0, texts::kSilentName, 0, 0}, Case{0, u"", 0, 0}}) {
    EXPECT_EQ(ElementPainter::pitchNumber(c.level, c.name, c.accidental), c.expected) << toUtf8(c.name);
  }
  // Far-out levels clamp instead of overflowing.
  EXPECT_EQ(ElementPainter::pitchNumber(1 << 30, u"1", 0), 2147483647);
}

TEST(ElementPitchTest, TransposeInPlace) {
  struct Case {
    int kind;
    const char16_t* name;
    int level;
    int accidental;
    const char16_t* amount;
    const char16_t* newName;
    int newLevel;
    int newAccidental;
  };
  const Case cases[] = {
      {2, u"7", 0, 0, u"1", u"1", 1, 0},
      {3, u"1", 0, 0, u"2", u"2", 0, 0},
      {2, u"1", 0, 0, u"1", u"1", 0, 1},
      {2, u"2", 0, 2, u"-1", u"1", 0, 0},
      {2, u"1", 0, 2, u"1", u"1", 0, 0},
      // Zero respells a sharp as the flat of the next digit and back.
      {2, u"1", 0, 1, u"0", u"2", 0, 2},
      {2, u"6", 0, 2, u"0", u"5", 0, 1},
      // 3 sharp is 4 and 4 flat is 3: the pitch stays.
      {2, u"3", 0, 1, u"0", u"4", 0, 0},
      {2, u"4", 0, 2, u"0", u"3", 0, 0},
      {2, u"7", 0, 1, u"0", u"1", 1, 0},
      // Far below the scale's start the name stays a digit (floor division).
      {2, u"1", 0, 0, u"-60", u"1", -5, 0},
      {2, u"1", 0, 0, u"-61", u"7", -6, 0},
      {2, u"1", -8, 0, u"-1", u"7", -9, 0},
      // Other kinds and names without a pitch are left alone.
      {4, u"1", 0, 0, u"3", u"1", 0, 0},
      {2, u"x", 0, 0, u"3", u"x", 0, 0},
  };
  for (const Case& c : cases) {
    ElementPainter part(nullptr, nullptr);
    part.kind = c.kind;
    part.nameText = c.name;
    part.level = c.level;
    part.accidental = c.accidental;
    part.applyAttributes(-1, Text(u"transpose=") + c.amount);
    EXPECT_EQ(part.nameText, c.newName) << toUtf8(c.name) << " by " << toUtf8(c.amount);
    EXPECT_EQ(part.level, c.newLevel) << toUtf8(c.name) << " by " << toUtf8(c.amount);
    EXPECT_EQ(part.accidental, c.newAccidental) << toUtf8(c.name) << " by " << toUtf8(c.amount);
  }
}

TEST(ElementPitchTest, TransposePitchWritesLevelNameAndAccidental) {
  std::array<Text, 3> out;
  EXPECT_EQ(ElementPainter::transposePitch(2, 0, u"7", 0, 1, out), 1);
  EXPECT_EQ(out, (std::array<Text, 3>{u"1", u"1", u"0"}));
  EXPECT_EQ(ElementPainter::transposePitch(3, 0, u"2", 2, 2, out), 1);
  EXPECT_EQ(out, (std::array<Text, 3>{u"0", u"3", u"2"}));

  std::array<Text, 3> untouched{u"a", u"b", u"c"};
  EXPECT_EQ(ElementPainter::transposePitch(17, 0, u"1", 0, 1, untouched), 0);
  EXPECT_EQ(ElementPainter::transposePitch(2, 0, u"x", 0, 1, untouched), 0);
  std::array<Text, 2> tooShort;
  EXPECT_EQ(ElementPainter::transposePitch(2, 0, u"1", 0, 1, tooShort), 0);
  EXPECT_EQ(untouched[0], u"a");
}

TEST(ElementPitchTest, KeyAndMarkNames) {
  struct Case {
    const char16_t* name;
    int expected;
  };
  for (const Case& c : {Case{u"C", 0}, Case{u"C#", 1}, Case{u"Db", 1}, Case{u"Bb", 10}, Case{u"B", 11},
                        Case{u"H", -1}, Case{u"#", -1}, Case{u"", -1}}) {
    EXPECT_EQ(ElementPainter::indexOfName(c.name), c.expected) << toUtf8(c.name);
  }
  EXPECT_EQ(ElementPainter::indexInNameList(u"a staccato dot"), 1);
  EXPECT_EQ(ElementPainter::indexInNameList(u"fermata and trill"), 0);
  EXPECT_EQ(ElementPainter::indexInNameList(u"plain"), -1);
}

TEST(ElementPitchTest, TranslateNameBetweenSystems) {
  struct Case {
    const char16_t* name;
    int level;
    int accidental;
    const char16_t* key;
    const char16_t* system;
    bool translated;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"1", 0, 0, u"C", texts::kLetterSystem, true, u"C"},
      {u"1", 0, 0, u"G", texts::kLetterSystem, true, u"G"},
      {u"4", 1, 0, u"F", texts::kLetterSystem, true, u"Bb"},
      {u"1", -1, 1, u"C", texts::kLetterSystem, true, u"C#"},
      {u"2", 0, 2, u"C", texts::kLetterSystem, true, u"C#"},
      {u"5", 0, 0, u"C", texts::kSolfegeSystem, true, u"sol"},
      {u"1", 0, 0, u"G", texts::kSolfegeSystem, true, u"sol"},
      // An unknown key or system reads the first list.
      {u"5", 0, 0, u"E", u"other", true, u"G"},
      {u"9", 0, 0, u"C", texts::kLetterSystem, false, u"9"},
      // Only one level up or down is marked; further levels read as the base.
      {u"1", 2, 0, u"C", texts::kLetterSystem, true, u"C"},
      {u"1/2", 0, 0, u"C", texts::kLetterSystem, false, u"1/2"},
  };
  for (const Case& c : cases) {
    ElementPainter part(nullptr, nullptr);
    part.nameText = c.name;
    part.level = c.level;
    part.accidental = c.accidental;
    EXPECT_EQ(part.translateName(c.key, c.system), c.translated) << toUtf8(c.name);
    EXPECT_EQ(part.nameText, c.result) << toUtf8(c.name);
    EXPECT_EQ(part.level, c.translated ? 0 : c.level) << toUtf8(c.name);
  }
}

TEST(ElementPitchTest, AccidentalsInForceWithinABar) {
  std::vector<int> state(64, 0);
  ElementPainter part(nullptr, nullptr);
  part.nameText = u"1";
  part.accidental = 1;
  part.updateAccidentalDisplay(state, 0);
  EXPECT_EQ(part.accidentalShown, 1);
  EXPECT_EQ(state[33], 1);
  // The same accidental again in the bar is not shown.
  part.updateAccidentalDisplay(state, 0);
  EXPECT_EQ(part.accidentalShown, 0);
  // Back to no accidental: a natural.
  part.accidental = 0;
  part.updateAccidentalDisplay(state, 0);
  EXPECT_EQ(part.accidentalShown, 3);
  EXPECT_EQ(state[33], 0);

  // Slots outside the table change nothing.
  for (int level : {-10, 5, -2147483647}) {
    part.level = level;
    part.accidental = 2;
    part.accidentalShown = 7;
    part.updateAccidentalDisplay(state, 0);
    EXPECT_EQ(part.accidentalShown, 7) << level;
  }

  // The silent name and other names carry no accidental.
  for (const char16_t* name : {texts::kSilentName, u"x"}) {
    part.nameText = name;
    part.accidental = 1;
    part.accidentalShown = 1;
    part.updateAccidentalDisplay(state, 0);
    EXPECT_EQ(part.accidental, 0);
    EXPECT_EQ(part.accidentalShown, 0);
  }
  part.nameText = u"12";
  part.accidental = 1;
  part.updateAccidentalDisplay(state, 0);
  EXPECT_EQ(part.accidental, 1);
}

// Staff heads find their step and octave through their event.
TEST(ElementPitchTest, AccidentalsOfStaffHeads) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"4");
  node.addMainPart(0, 0, u"3");
  node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  ElementPainter& f4 = *node.getPart(7);
  ElementPainter& e4 = *node.mainPart;
  ASSERT_EQ(f4.nameText, texts::kStaffPositionMark);
  std::vector<int> state(64, 0);
  constexpr int kF4 = 4 + 32;
  constexpr int kE4 = 3 + 32;

  // A lowered F under a sharp key shows a natural, whatever the bar holds.
  f4.accidental = 2;
  for (int round = 0; round < 2; ++round) {
    f4.accidentalShown = 0;
    f4.updateAccidentalDisplay(state, -3, &node, texts::kClefTreble, u"G");
    EXPECT_EQ(f4.accidentalShown, 3);
    EXPECT_EQ(state[kF4], 2);
  }
  // Otherwise the bar's accidentals in force decide.
  e4.accidental = 1;
  e4.updateAccidentalDisplay(state, -3, &node, texts::kClefTreble, u"G");
  EXPECT_EQ(e4.accidentalShown, 1);
  EXPECT_EQ(state[kE4], 1);
  e4.updateAccidentalDisplay(state, -3, &node, texts::kClefTreble, u"G");
  EXPECT_EQ(e4.accidentalShown, 0);
  e4.accidental = 0;
  e4.updateAccidentalDisplay(state, -3, &node, texts::kClefTreble, u"G");
  EXPECT_EQ(e4.accidentalShown, 3);
  EXPECT_EQ(state[kE4], 0);

  // Without the event, for other kinds or texts, and for other modes: nothing.
  const std::vector<int> before = state;
  e4.accidental = 2;
  e4.accidentalShown = 7;
  e4.updateAccidentalDisplay(state, -3, nullptr, texts::kClefTreble, u"G");
  e4.updateAccidentalDisplay(state, -2, &node, texts::kClefTreble, u"G");
  ElementPainter& freeHead = *node.getPart(0);
  freeHead.accidental = 1;
  freeHead.updateAccidentalDisplay(state, -3, &node, texts::kClefTreble, u"G");
  EXPECT_EQ(e4.accidentalShown, 7);
  EXPECT_EQ(freeHead.accidentalShown, 0);
  EXPECT_EQ(state, before);
  // A table too short for the slot changes nothing.
  std::vector<int> small(8, 0);
  f4.accidentalShown = 5;
  f4.updateAccidentalDisplay(small, -3, &node, texts::kClefTreble, u"G");
  EXPECT_EQ(f4.accidentalShown, 5);
}

TEST(ElementPitchTest, FretNumbersOfAChordDiagram) {
  struct Case {
    const char16_t* glyph;
    std::array<int, 6> frets;
  };
  const Case cases[] = {
      {u"C=x 3 2 0 1 0", {0, 1, 0, 2, 3, 0}},
      {u"D=X 0 0 2 3 2", {2, 3, 2, 0, 0, 0}},
      {u"G=3 2 0 0 0 3", {3, 0, 0, 0, 2, 3}},
      {u"A=0 12 14=b 1 99999999999 0", {0, 0, 1, 14, 12, 0}},
      // A short fret text, or none, leaves the numbers alone.
      {u"E=0 2", {9, 9, 9, 9, 9, 9}},
      {u"no frets here", {9, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    ElementPainter part(nullptr, nullptr);
    part.setGlyphText(c.glyph);
    std::array<int, 6> out{9, 9, 9, 9, 9, 9};
    part.readFretNumbers(out);
    EXPECT_EQ(out, c.frets) << toUtf8(c.glyph);
  }
}

}  // namespace
}  // namespace vexnor
