#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/text.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using Result = std::array<int, 3>;

TEST(LayoutNodePitches, PitchNumberOnTheZeroLessScale) {
  struct Case {
    const char16_t* name;
    int octave, accidental, pitch;
  } cases[] = {
      {u"1", 0, 0, 1},    {u"1", 0, 2, -1},  // lowering 1 steps over 0
      {u"7", -1, 0, -1},  {u"7", -1, 1, 1},  // raising -1 steps over 0
      {u"x", 2, 0, 24},   {u"", 0, 0, 0},    // not a step: step 0
      {u"5", 4, 1, 57},   {u"1", -1, 2, -13}, {u"3", 1, 0, 17},
      {u"7", -2, 0, -13}, {u"1", 0, 3, 1},  // other codes change nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutNode::pitchNumber(c.name, c.octave, c.accidental), c.pitch)
        << toUtf8(c.name) << " " << c.octave << " " << c.accidental;
  }
}

TEST(LayoutNodePitches, OffsetTextSkipsZero) {
  struct Case {
    int base, offset;
    const char16_t* text;
  } cases[] = {{-1, 1, u"1"}, {1, -1, u"-1"}, {3, 2, u"5"}, {-3, 2, u"-1"}, {40, 0, u"40"}, {-1, 0, u"-1"}};
  for (const auto& c : cases)
    EXPECT_EQ(LayoutNode::offsetText(c.base, c.offset), c.text) << c.base << " " << c.offset;
}

TEST(LayoutNodePitches, PitchTextUndoesPitchNumber) {
  const Text sharp = texts::kStepSharpMarker;
  struct Case {
    int sign, pitch;
    const char16_t* notation;
    Text text;
    Result result;
  } cases[] = {
      {1, 61, u"", u"1,5,0", {1, 5, 0}},
      {1, 60, u"", u"7,4,0", {7, 4, 0}},
      {1, 1, u"", u"1,0,0", {1, 0, 0}},
      {-1, -1, u"", u"7,-1,0", {7, -1, 0}},
      {-1, -12, u"", u"1,-1,0", {1, -1, 0}},
      {-1, -13, u"", u"7,-2,0", {7, -2, 0}},
      // The default list has no raised steps; the second list names them.
      {1, 2, u"", u",0,0", {0, 0, 0}},
      {1, 2, u"Chromatic", u"1,0,1", {1, 0, 1}},
      {1, 59, texts::kSecondStepSelector, u"6,4,1", {6, 4, 1}},
      {1, 2, u"other", u",0,0", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Result result = {-5, -5, -5};
    EXPECT_EQ(LayoutNode::pitchText(c.sign, c.pitch, result, c.notation), c.text) << c.sign << " " << c.pitch;
    EXPECT_EQ(result, c.result) << c.sign << " " << c.pitch;
  }
  // Outside the list: empty, the result untouched.
  for (auto [sign, pitch] : {std::pair{-1, 13}, std::pair{1, -1}}) {
    Result result = {-5, -5, -5};
    EXPECT_EQ(LayoutNode::pitchText(sign, pitch, result, u""), u"");
    EXPECT_EQ(result, (Result{-5, -5, -5}));
  }
  // A short result array gets what fits.
  std::array<int, 1> one = {-5};
  EXPECT_EQ(LayoutNode::pitchText(1, 61, one, u""), u"1,5,0");
  EXPECT_EQ(one[0], 1);
}

TEST(LayoutNodePitches, PitchFromPositionUnderClefAndKey) {
  struct Case {
    const char16_t* clef;
    const char16_t* key;
    int position;
    Result result;
  } cases[] = {
      {texts::kClefTreble, u"", 0, {3, 0, 0}},  // bottom line E4
      {texts::kClefTreble, u"", -2, {1, 0, 0}},
      {texts::kClefTreble, u"G", 1, {4, 0, 1}},  // F sharp on every F
      {texts::kClefTreble, u"G", 8, {4, 1, 1}},
      {texts::kClefTreble, u"G", -6, {4, -1, 1}},
      {texts::kClefTreble, u"G", 2, {5, 0, 0}},
      {texts::kClefTreble, u"F", 4, {7, 0, 2}},  // B flat
      {texts::kClefTreble, u"Eb", 0, {3, 0, 2}},
      {texts::kClefBass, u"", 0, {5, -2, 0}},  // G2
      {texts::kClefBass, u"D", 6, {4, -1, 1}},
      {texts::kClefAlto, u"", 0, {4, -1, 0}},
      {texts::kClefTrebleUp, u"", 0, {3, 1, 0}},
      {texts::kClefTrebleDown, u"", 0, {3, -1, 0}},
      {u"treble:7", u"", 0, {3, 1, 0}},   // an offset moves the clef
      {u"treble:-7", u"", 0, {3, 0, 0}},  // a signed one does not
      {u"treble:x", u"", 0, {3, 0, 0}},
      {u"unknown", u"", 0, {1, -4, 0}},
  };
  for (const auto& c : cases) {
    Result result = {-5, -5, -5};
    LayoutNode::pitchFromPosition(c.clef, c.key, c.position, result);
    EXPECT_EQ(result, c.result) << toUtf8(c.clef) << " " << toUtf8(c.key) << " " << c.position;
  }
}

// An event of named heads in the order given, the second one the main part.
LayoutNode namedChord(std::initializer_list<std::pair<const char16_t*, int>> heads) {
  LayoutNode node;
  int i = 0;
  for (const auto& [name, octave] : heads)
    node.addPart(LayoutNode::kAppend, i++ == 1 ? 3 : 2, octave, 0, name);
  node.findMainPart();
  return node;
}

TEST(LayoutNodePitches, PartListOfNamedHeads) {
  LayoutNode node = namedChord({{u"5", 0}, {u"3", 0}, {u"1", 1}});
  node.getPart(1)->accidental = 2;
  node.addPart(1, 4, 0, 0, u"text");
  EXPECT_EQ(node.partListText(0, {}, {}, u"", u""), u"8;4;13;");
}

TEST(LayoutNodePitches, PartListOfStaffHeads) {
  LayoutNode node = namedChord({{u"5", 0}, {u"3", 0}, {u"1", 0}});
  node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  EXPECT_EQ(node.partListText(LayoutNode::kStaffMode, {}, {}, texts::kClefTreble, u""), u"8;5;1;");
  // The key raises F, C and G; a head's own accidental wins.
  EXPECT_EQ(node.partListText(LayoutNode::kStaffMode, {}, {}, texts::kClefTreble, u"A"), u"9;5;2;");
  node.mainPart->accidental = 2;
  EXPECT_EQ(node.partListText(LayoutNode::kStaffMode, {}, {}, texts::kClefTreble, u"A"), u"9;4;2;");

  LayoutNode rest = namedChord({{u"5", 0}, {u"3", 0}});
  rest.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  rest.eventKind = 2;
  EXPECT_EQ(rest.partListText(LayoutNode::kStaffMode, {}, {}, texts::kClefTreble, u""), u"");

  LayoutNode marked = namedChord({{u"5", 0}, {u"3", 0}});
  marked.mainPart->nameText = texts::kDecreaseMarker;
  EXPECT_EQ(marked.partListText(LayoutNode::kStaffMode, {}, {}, u"", u""), texts::kPlaceholderHeadText);
}

TEST(LayoutNodePitches, AStaffHeadSignAgainstTheKeyIsANatural) {
  struct Case {
    const char16_t* step;
    const char16_t* key;
    int accidental;
    const char16_t* list;
  };
  const Case cases[] = {
      // B4 in F major: the key's flat, a raise back to B natural, an explicit flat.
      {u"7", u"F", 0, u"11;"},
      {u"7", u"F", 1, u"12;"},
      {u"7", u"F", 2, u"11;"},
      // F4 in G major: the key's sharp, a lowering back to F natural.
      {u"4", u"G", 0, u"7;"},
      {u"4", u"G", 2, u"6;"},
      // A step the key leaves alone takes the head's own sign.
      {u"3", u"G", 1, u"6;"},
      {u"3", u"F", 2, u"4;"},
  };
  for (const Case& c : cases) {
    LayoutNode node = namedChord({{c.step, 0}});
    node.getPart(0)->accidental = c.accidental;
    node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
    EXPECT_EQ(node.partListText(LayoutNode::kStaffMode, {}, {}, texts::kClefTreble, c.key), c.list)
        << toUtf8(c.step) << toUtf8(c.key) << c.accidental;
  }
}

TEST(LayoutNodePitches, PartListOfStringHeads) {
  const std::array<int, 3> bases = {10, 20, 30};
  std::array<int, 3> values = {1, 2, 3};  // keyword heads sound 11, 22, 33
  struct Case {
    std::vector<Text> heads;
    const char16_t* list;
  } cases[] = {
      {{u"3", u"play", u"_"}, u"13;22;"},  // a held entry without a closing keyword is dropped
      {{u"grace", u"_"}, u"22,0;11,0;"},
      {{u"5", u"gracenote"}, u"22,0;15;"},
      {{u"_", u"gracenote"}, u"22,0;"},  // a grace note drops what was held
      {{u"_", u"3"}, u"23;"},            // so does a fret
      {{u"slide", u"_", u"_"}, u"11,0;22,0;33,0;"},
      {{u"_", u"slideend"}, u"11,0;22,0;"},
      {{u"bend", u"_"}, u"22,1;11,1;"},
      {{u"_", u"prebend", u"holdend"}, u"22,1;11,0;33,0;"},
      {{u"hold", u"_"}, u"11,0;22,1;"},
      {{u"_", u"play"}, u"22;"},
      {{u"play", u"play", u"play", u"play"}, u"11;22;33;"},  // no string for the fourth
      {{u"-1", u"x"}, u"9;"},                                // a fret below the string
  };
  for (const auto& c : cases) {
    LayoutNode node;
    for (const Text& text : c.heads) node.addPart(LayoutNode::kAppend, 2, 0, 0, text);
    node.addPart(LayoutNode::kAppend, 4, 0, 0, u"not a head");
    EXPECT_EQ(node.partListText(-2, bases, values, u"", u""), c.list) << toUtf8(c.heads[0]);
  }
  // A second array shorter than the first: heads beyond it give nothing.
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"play");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"play");
  std::array<int, 1> shortValues = {1};
  EXPECT_EQ(node.partListText(-1, bases, shortValues, u"", u""), u"11;");
}

TEST(LayoutNodePitches, AChordDiagramGivesTheStringHeadsTheFretsTheyPlay) {
  // Six strings from the highest: E4, B3, G3, D3, A2, E2.
  const std::array<int, 6> bases = {64, 59, 55, 50, 45, 40};
  struct Case {
    const char16_t* diagram;
    std::array<int, 6> frets;  // the values after the list: the lowest string last
    const char16_t* list;
  };
  const Case cases[] = {
      // C major; the muted low string reads as fret 0.
      {u"C=X 3 2 0 1 0", {0, 1, 0, 2, 3, 0}, u"64;60;55;52;48;40;"},
      // A frets text of five characters or fewer leaves the values as they were.
      {u"C=1 2", {1, 1, 1, 1, 1, 1}, u"65;60;56;51;46;41;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.diagram));
    LayoutNode node;
    for (int i = 0; i < 6; ++i) node.addPart(LayoutNode::kAppend, 2, 0, 0, u"play");
    node.addPart(0, LayoutNode::kDiagramKind, 0, 0, c.diagram);
    node.getPart(0)->setGlyphText(c.diagram);
    std::array<int, 6> values = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(node.partListText(-2, bases, values, u"", u""), c.list);
    EXPECT_EQ(values, c.frets);
  }
}

std::vector<Text> texts(const LayoutNode& node) {
  std::vector<Text> out;
  for (const auto& part : node.parts) out.push_back(part->nameText);
  return out;
}

TEST(LayoutNodePitches, NamedHeadsBecomeStaffPositions) {
  LayoutNode node = namedChord({{u"5", 0}, {u"3", 0}, {u"1", 0}});
  node.getPart(2)->accidental = 1;
  node.addPart(0, 4, 0, 0, u"before");
  node.addPart(LayoutNode::kAppend, 4, 0, 0, u"after");
  node.setAuxMarker(4);
  node.rebuildAsPositions(texts::kClefTreble, u"", u"Serif", 30.0f);

  const Text _ = texts::kPlaceholderHeadText;
  const Text o = texts::kNoteHeadText;
  // Six free staff heads, the mark, G on the second line, a free space, E on
  // the bottom line (the main part), C on the second ledger, a free ledger
  // head, and the mark that followed the main head.
  EXPECT_EQ(texts(node), (std::vector<Text>{_, _, _, _, _, _, u"before", o, _, o, o, _, u"after"}));
  EXPECT_EQ(node.mainPart, node.getPart(9));
  EXPECT_EQ(node.mainPartIndex, 9);
  EXPECT_EQ(node.getPart(9)->kind, 3);
  EXPECT_EQ(node.auxMarker(), -999);
  EXPECT_EQ(node.getPart(10)->accidental, 1);
  EXPECT_EQ(node.getPart(9)->accidental, 0);
  EXPECT_EQ(node.getPart(7)->fontSpec, u"Serif");
  EXPECT_EQ(node.getPart(11)->size, 30.0f);

  // Each head's place among the heads is its staff position.
  std::vector<int> positions;
  int seen = 0;
  for (const auto& part : node.parts) {
    if (!LayoutNode::isHeadKind(part->kind)) continue;
    ++seen;
    if (part->nameText == o) positions.push_back(LayoutNode::offsetFromEnd(seen, 8, 11));
  }
  EXPECT_EQ(positions, (std::vector<int>{2, 0, -2}));
}

TEST(LayoutNodePitches, StaffPositionsAboveTheStaffAndTwoHeadsOnOne) {
  LayoutNode node = namedChord({{u"1", 2}, {u"1", 2}, {u"x", 0}});
  node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  // C6 lies four steps above the top line: four ledger heads above (the
  // filler left out), and one head for both notes.
  ASSERT_EQ(node.partCount(), 13);
  EXPECT_EQ(node.getPart(0)->nameText, texts::kNoteHeadText);
  for (int i = 1; i < node.partCount(); ++i)
    EXPECT_EQ(node.getPart(i)->nameText, texts::kPlaceholderHeadText) << i;
  EXPECT_EQ(node.mainPart, node.getPart(12));
}

TEST(LayoutNodePitches, ARestAmongNamedHeadsMakesARest) {
  for (int valueCode : {-1, 0}) {
    LayoutNode node = namedChord({{u"0", 0}});
    node.valueCode = valueCode;
    node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
    EXPECT_EQ(node.eventKind, 2);
    EXPECT_EQ(node.stemMode, 2);
    const int restPart = valueCode == -1 ? 3 : 6;
    EXPECT_EQ(node.getPart(restPart)->nameText,
              Text(texts::kRestGlyphPrefix) + LayoutNode::valueCodeName(valueCode));
    EXPECT_EQ(node.partCount(), 9);
  }
}

TEST(LayoutNodePitches, StaffHeadsBecomeNamedHeadsAgain) {
  LayoutNode node = namedChord({{u"5", 0}, {u"3", 0}, {u"1", 0}});
  node.addPart(0, 4, 0, 0, u"mark");
  node.getPart(1)->accidental = 2;
  node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  node.rebuildAsNamed(texts::kClefTreble, u"", u"Serif", 20.0f);
  EXPECT_EQ(texts(node), (std::vector<Text>{u"5", u"3", u"1", u"mark"}));
  EXPECT_EQ(node.mainPart, node.getPart(2));
  EXPECT_EQ(node.getPart(0)->accidental, 2);
  EXPECT_EQ(node.getPart(0)->accidentalShown, 2);
  EXPECT_EQ(node.getPart(1)->fontSpec, u"Serif");
  EXPECT_EQ(node.partListText(0, {}, {}, u"", u""), u"7;5;1;");

  // Read under the bass clef, the same staff positions are B2 and G2.
  LayoutNode bass = namedChord({{u"5", 0}, {u"3", 0}});
  bass.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  bass.rebuildAsNamed(texts::kClefBass, u"", u"", 36.0f);
  EXPECT_EQ(bass.partListText(0, {}, {}, u"", u""), u"-13;-17;");

  LayoutNode empty;
  empty.addPart(LayoutNode::kAppend, 3, 0, 0, texts::kPlaceholderHeadText);
  empty.rebuildAsNamed(texts::kClefTreble, u"", u"", 36.0f);
  EXPECT_EQ(texts(empty), (std::vector<Text>{texts::kSpecialHeadText}));
}

TEST(LayoutNodePitches, PitchListRebuildsNamedHeads) {
  // Named heads read back through their own pitch list, negative pitches too.
  const std::pair<const char16_t*, int> heads[] = {{u"7", -2}, {u"1", -1}, {u"7", -1}, {u"1", 0},
                                                   {u"7", 0},  {u"1", 1},  {u"7", 4}};
  for (const auto& [name, octave] : heads) {
    LayoutNode node = namedChord({{name, octave}});
    node.rebuildFromPitchList(0, {}, {}, u"", 36.0f);
    ASSERT_EQ(node.partCount(), 1);
    EXPECT_EQ(node.getPart(0)->nameText, name) << toUtf8(name) << octave;
    EXPECT_EQ(node.getPart(0)->level, octave) << toUtf8(name) << octave;
    EXPECT_EQ(node.getPart(0)->kind, 3);
  }
}

TEST(LayoutNodePitches, StringHeadsBecomeNamedHeads) {
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"3");
  node.addPart(LayoutNode::kAppend, 3, 0, 0, u"play");
  node.getPart(1)->accidental = 1;
  node.addPart(LayoutNode::kAppend, 10, 0, 0, u"diagram");
  node.addPart(LayoutNode::kAppend, 4, 0, 0, u"text");
  const std::array<int, 2> bases = {40, 45};
  std::array<int, 2> values = {0, 1};
  node.rebuildFromPitchList(-2, bases, values, u"Serif", 24.0f);
  // 43 is a raised 4 and 46 a plain 6: each head takes the accidental of its
  // step, not the old head's (the pitch holds that already).
  ASSERT_EQ(node.partCount(), 3);
  EXPECT_EQ(texts(node), (std::vector<Text>{u"6", u"4", u"text"}));
  EXPECT_EQ(node.getPart(0)->level, 3);
  EXPECT_EQ(node.getPart(0)->accidental, 0);
  EXPECT_EQ(node.getPart(1)->accidental, 1);
  EXPECT_EQ(node.mainPart, node.getPart(1));
  EXPECT_EQ(node.getPart(1)->fontSpec, u"Serif");
}

TEST(LayoutNodePitches, RestsAndMarkedEventsKeepTheirFirstHead) {
  for (int kind : {2, 3}) {
    LayoutNode node;
    node.eventKind = kind;
    node.addPart(LayoutNode::kAppend, 3, 0, 0, u"x");
    node.addPart(LayoutNode::kAppend, 2, 0, 0, u"1");
    node.rebuildFromPitchList(0, {}, {}, u"", 36.0f);
    EXPECT_EQ(node.eventKind, 0);
    const Text first = kind == 2 ? Text(texts::kSpecialHeadText) : Text(texts::kDecreaseMarker);
    ASSERT_EQ(node.partCount(), 2);
    bool found = false;
    for (const auto& part : node.parts) found = found || (part->nameText == first && part->level == 0);
    EXPECT_TRUE(found) << kind;
  }
  LayoutNode none;
  none.addPart(LayoutNode::kAppend, 4, 0, 0, u"text");
  none.rebuildFromPitchList(0, {}, {}, u"", 36.0f);
  EXPECT_EQ(none.mainPart->nameText, texts::kSpecialHeadText);
}

TEST(LayoutNodePitches, MeasureTextReadsAHeadsStaffPosition) {
  LayoutNode node = namedChord({{u"4", 0}, {u"3", 0}});
  node.rebuildAsPositions(texts::kClefTreble, u"", u"", 36.0f);
  Result result{};
  node.measureText(*node.getPart(7), texts::kClefTreble, u"G", result);  // F4, first space
  EXPECT_EQ(result, (Result{4, 0, 1}));
  node.measureText(*node.mainPart, texts::kClefTreble, u"G", result);
  EXPECT_EQ(result, (Result{3, 0, 0}));
  ElementPainter stranger(nullptr, nullptr);
  result = {-5, -5, -5};
  node.measureText(stranger, texts::kClefTreble, u"", result);
  EXPECT_EQ(result, (Result{-5, -5, -5}));
}

}  // namespace
}  // namespace vexnor
