/*
 * Drives an event node through texts of key=value items split by semicolons and checks where each
 * value lands: in the event's own fields, in one selected part, or in a whole group of parts. The
 * middle tests cover that routing and its exceptions; the later ones go the other way, reading
 * values into slots or writing an element and building an event from it. The calls take a part
 * index, where -1 stands for no particular part, and the longer form adds a link item index and a
 * protect flag. Many tests start from the same four-part chord and address its parts by position.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "layout/element_painter.h"
#include "model/attribute_table.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

// A chord: text part, head, main part, head-like part.
LayoutNode chord() {
  // The order fixes the indices used throughout: 0 is the text part, 1 a head, 2 the main part, 3
  // the head-like part of kind 17. Only the text part starts at level 1, the others at 0. Adding
  // or moving a part here shifts the expectations of the tests below.
  LayoutNode node;
  node.addPart(LayoutNode::kAppend, 4, 1, 0, u"text");
  node.addPart(LayoutNode::kAppend, 2, 0, 0, u"1");
  node.addPart(LayoutNode::kAppend, 3, 0, 0, u"3");
  node.addPart(LayoutNode::kAppend, 17, 0, 0, u"5");
  node.findMainPart();
  return node;
}

TEST(LayoutNodeProperties, ValueCodeSetsOrStepsUpAndDown) {
  // A leading > or < makes the number a step from the current code: 1 with >2 gives 3, and 1 with
  // <5 would give -4 but stops at 0. The floor belongs to the step alone, since a plain -1 or -10
  // is stored as it stands.
  struct Case {
    int before;
    const char16_t* text;
    int after;
  } cases[] = {
      {1, u"link=>2", 3},    {1, u"link=<5", 0},  // never below 0
      {3, u"link=<1", 2},    {0, u"link=-1", -1},
      {0, u"link=-10", -10}, {2, u"link=x", 2},  // does not read: skipped
      {2, u"link=>x", 2},                        // nor does the step
  };
  for (const auto& c : cases) {
    LayoutNode node = chord();
    node.valueCode = c.before;
    node.applyProperties(-1, -1, c.text, 1);
    // Character 5 is the first one after "link=", so a failure shows which form of value was being
    // applied.
    EXPECT_EQ(node.valueCode, c.after) << static_cast<int>(c.text[5]);
  }
}

TEST(LayoutNodeProperties, ValueCodeForALinkItemLeavesTheEvent) {
  LayoutNode node = chord();
  // The item must exist before the call below, which names it by link index 0. With that index the
  // value is meant for the item, so the event's code stays at 1.
  node.getPart(2)->editLinks(0).insertItem(-4, 1, 0, 0, u"", u"", u"36.0");
  node.valueCode = 1;
  node.applyProperties(2, 0, u"link=4", 1);
  EXPECT_EQ(node.valueCode, 1);
  // The part itself reads no value code: the event takes it.
  node.applyProperties(2, -1, u"link=4", 1);
  EXPECT_EQ(node.valueCode, 4);
}

TEST(LayoutNodeProperties, EventKindAndStemMode) {
  // Kind 2 brings stem mode 2 with it, and leaving that kind takes the mode back to 0. A mode set
  // by its own key, here 1, survives a later change to kind 3.
  LayoutNode node = chord();
  node.applyPropertiesDefault(-1, u"eventkind=2");
  EXPECT_EQ(node.eventKind, 2);
  EXPECT_EQ(node.stemMode, 2);
  node.applyPropertiesDefault(-1, u"eventkind=0");
  EXPECT_EQ(node.stemMode, 0);
  node.applyPropertiesDefault(-1, u"stem=1;eventkind=3");
  EXPECT_EQ(node.stemMode, 1);
  EXPECT_EQ(node.eventKind, 3);
}

TEST(LayoutNodeProperties, NumericFieldsAndBadItems) {
  LayoutNode node = chord();
  node.applyPropertiesDefault(
      -1, u"dots=2;tuplet=2003;zero=1;stemrecord=7;stemlength=120;slope=5;frame=1;stem=-1");
  // Several keys are stored under another name: slope is read through auxMarker, frame through
  // headFrame and zero through zeroDuration.
  EXPECT_EQ(node.dots, 2);
  EXPECT_EQ(node.tupletCode, 2003);
  EXPECT_EQ(node.zeroDuration, 1);
  EXPECT_EQ(node.stemRecordCode(), 7);
  EXPECT_EQ(node.stemLengthPercent(), 120);
  EXPECT_EQ(node.auxMarker(), 5);
  EXPECT_EQ(node.headFrame(), 1);
  EXPECT_EQ(node.stemMode, -1);

  // Short items, empty values, unknown keys and values that do not read are
  // skipped; the items after them still apply.
  node.applyPropertiesDefault(-1, u"d=1;dots=;dots=two;tuplet=3.5;nokey=1;frame=0;kind=9;dots=1");
  // The last item lowers dots from 2 to 1, which shows that reading went on past the bad items.
  // The tuplet code keeps 2003 because 3.5 is not read as a whole number and cut to 3.
  EXPECT_EQ(node.dots, 1);
  EXPECT_EQ(node.tupletCode, 2003);
  EXPECT_EQ(node.headFrame(), 0);
  for (int i = 0; i < node.partCount(); ++i) EXPECT_NE(node.getPart(i)->kind, 9);  // no event key
}

// Characters entered one at a time: the first fills a main head without a
// pitch, later ones add heads; each carries its octave.
TEST(LayoutNodeProperties, EnteredCharactersFillTheMainHeadThenAddHeads) {
  // The items of a case go to the same node one after the other, so each depends on the head texts
  // left by those before it. In the chord case "1" fills the blank main head, then "3" and "5"
  // find it pitched and are appended, giving octaves 1, 1 and -2.
  struct Case {
    const char* name;
    const char16_t* mainText;
    std::vector<const char16_t*> items;
    // Head texts and octaves in part order.
    std::vector<Text> texts;
    std::vector<int> octaves;
  };
  const std::vector<Case> cases = {
      {"blank head takes the character", u" ", {u"eventchar=1,5"}, {u"5"}, {1}},
      {"placeholder head takes it too", u"_", {u"eventchar=-1,2"}, {u"2"}, {-1}},
      {"a chord, one character at a time",
       u" ",
       {u"eventchar=1,1", u"eventchar=1,3", u"eventchar=-2,5"},
       {u"1", u"3", u"5"},
       {1, 1, -2}},
      {"a pitched head keeps its pitch", u"4", {u"eventchar=0,6"}, {u"4", u"6"}, {0, 0}},
      {"a character beyond U+FFFF stays whole", u" ", {u"eventchar=0,\U0002000B"}, {u"\U0002000B"}, {0}},
      {"octave that does not read", u" ", {u"eventchar=x,5"}, {u" "}, {0}},
      {"no character", u" ", {u"eventchar=1,"}, {u" "}, {0}},
      {"no separator", u" ", {u"eventchar=15"}, {u" "}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutNode node;
    // The font is set on the main part only; the loop below expects it on the added heads as well,
    // so they have to take it over from there.
    node.addMainPart(0, 0, c.mainText).fontSpec = u"Face";
    for (const char16_t* item : c.items) node.applyProperties(-1, -1, item, 1);
    std::vector<Text> texts;
    std::vector<int> octaves;
    for (int i = 0; i < node.partCount(); ++i) {
      const ElementPainter& part = *node.getPart(i);
      // Added heads get the plain head kind and come after the main part, so the main part stays
      // at index 0 however many characters are entered.
      EXPECT_EQ(part.kind, i == 0 ? LayoutNode::kMainKind : LayoutNode::kHeadKind);
      EXPECT_EQ(part.fontSpec, u"Face");
      texts.push_back(part.nameText);
      octaves.push_back(part.level);
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(octaves, c.octaves);
    EXPECT_EQ(node.findMainPart(), 0);
  }
}

TEST(LayoutNodeProperties, SwitchFlag) {
  LayoutNode node;
  // The steps share one node, so each starts from the flag the last one left. Toggle flips it, 1
  // sets it even when it is already set, and any other text such as "yes" clears it.
  const struct {
    const char16_t* text;
    int flag;
  } steps[] = {
      {u"switch=toggle", 1}, {u"switch=toggle", 0}, {u"switch=1", 1}, {u"switch=1", 1}, {u"switch=yes", 0}};
  for (const auto& step : steps) {
    node.applyPropertiesDefault(-1, step.text);
    EXPECT_EQ(node.switchFlag(), step.flag) << static_cast<int>(step.text[7]);
  }
}

TEST(LayoutNodeProperties, ForwardedKeysRespectTheProtectFlag) {
  for (int protect : {0, 1}) {
    LayoutNode node = chord();
    // With the flag at 0 a head ignores these three keys; with 1 it takes them, sign landing in
    // accidental and label in extraText.
    node.applyProperties(1, -1, u"octave=2;sign=1;label=x", protect);  // a head
    EXPECT_EQ(node.getPart(1)->level, protect == 0 ? 0 : 2);
    EXPECT_EQ(node.getPart(1)->accidental, protect == 0 ? 0 : 1);
    EXPECT_EQ(node.getPart(1)->extraText, protect == 0 ? u"" : u"x");
    // Addressed by its own index, the text part takes the octave under either flag.
    node.applyProperties(0, -1, u"octave=4", protect);  // the text part
    EXPECT_EQ(node.getPart(0)->level, 4);
    // The main part; p below 0 reaches every part first.
    node.applyProperties(-1, -1, u"octave=3", protect);
    for (int i = 0; i < node.partCount(); ++i) {
      // With the flag at 0 even the text part keeps its 4 here, although it accepted an octave
      // when it was selected directly.
      const int unprotected = i == 0 ? 4 : 0;
      EXPECT_EQ(node.getPart(i)->level, protect == 0 ? unprotected : 3) << i;
    }
    // Part keys are never protected.
    node.applyProperties(1, -1, u"accidental=2", 0);
    EXPECT_EQ(node.getPart(1)->accidental, 2);
  }
}

TEST(LayoutNodeProperties, EveryPartReadsAnItemOnce) {
  LayoutNode node = chord();
  node.applyPropertiesDefault(-1, u"transpose=2");
  // Two semitones above 3 is a raised 4. A second pass over the main part would give a raised 5,
  // and a second pass over head 1 would give 3 instead of 2.
  EXPECT_EQ(node.getPart(2)->nameText, u"4");  // 3 up a whole tone, not two
  EXPECT_EQ(node.getPart(2)->accidental, 1);
  EXPECT_EQ(node.getPart(1)->nameText, u"2");  // the other heads once too
}

TEST(LayoutNodeProperties, KindRoutingKeys) {
  LayoutNode node = chord();
  // The selected index is 0, the text part, yet that part keeps its default size of 36 because the
  // key is routed by kind and not by index.
  node.applyPropertiesDefault(0, u"size=20");  // the listed kinds: the heads
  EXPECT_EQ(node.getPart(0)->size, 36.0f);
  for (int i : {1, 2, 3}) EXPECT_EQ(node.getPart(i)->size, 20.0f) << i;

  node.applyPropertiesDefault(1, u"font=Serif;percent=80;hidden=1");  // every part
  for (int i = 0; i < node.partCount(); ++i) {
    EXPECT_EQ(node.getPart(i)->fontSpec, u"Serif");
    EXPECT_EQ(node.getPart(i)->sizePercent, 80);
    EXPECT_EQ(node.getPart(i)->drawFlag, 1);
  }
}

TEST(LayoutNodeProperties, PartKeysGoToTheSelectedPart) {
  LayoutNode node = chord();
  // Part 3 is neither the main part nor the first head, so values landing there show that the
  // index was followed.
  node.applyPropertiesDefault(3, u"text=6;extra=e;style=2;shift=1.5;accidental=1");
  const ElementPainter& part = *node.getPart(3);
  EXPECT_EQ(part.nameText, u"6");
  EXPECT_EQ(part.extraText, u"e");
  EXPECT_EQ(part.style, 2);
  EXPECT_EQ(part.shiftY, 1.5f);
  EXPECT_EQ(part.accidental, 1);
  // Out of range selects the main part.
  node.applyPropertiesDefault(9, u"text=7");
  // Index 9 is past the four parts. The text must reach the main part and not the first part in
  // the list.
  EXPECT_EQ(node.getPart(2)->nameText, u"7");
  EXPECT_EQ(node.getPart(0)->nameText, u"text");
}

TEST(LayoutNodeProperties, FirstPartKeyIsIgnoredByKindFive) {
  for (int kind : {0, 5}) {
    // Kind 0 is the control: the same transpose moves 3 to 4 there, while an event of kind 5
    // leaves the name alone.
    LayoutNode node = chord();
    node.eventKind = kind;
    node.applyPropertiesDefault(-1, u"transpose=2");
    EXPECT_EQ(node.getPart(2)->nameText, kind == 5 ? u"3" : u"4") << kind;
  }
}

TEST(LayoutNodeProperties, RestGlyphFollowsTheValueCode) {
  LayoutNode node = chord();
  // In a rest the main part's name is built from the value code, so "anything" does not stay. Code
  // 1 gives the eighth rest glyph.
  node.applyPropertiesDefault(-1, u"eventkind=2;link=1;text=anything");
  EXPECT_EQ(node.mainPart->nameText, Text(texts::kRestGlyphPrefix) + texts::kValueNameEighth);
  // Neither item changes anything: the text gives way to the glyph name, and "keep" does not read
  // as a code, so the code the name depends on remains 1.
  node.applyPropertiesDefault(-1, u"text=keep;link=keep");
  EXPECT_EQ(node.valueCode, 1);
  EXPECT_EQ(node.mainPart->nameText, Text(texts::kRestGlyphPrefix) + texts::kValueNameEighth);
}

TEST(LayoutNodeProperties, NoPartToSelect) {
  LayoutNode node;
  // Without parts there is nothing to fall back on, so the call reports false. In the text below
  // the part item is dropped and the event item after it still applies.
  EXPECT_FALSE(node.applyToPart(-1, -1, u"text=x", 1));
  node.applyPropertiesDefault(-1, u"text=x;dots=1");
  EXPECT_EQ(node.dots, 1);
  EXPECT_EQ(node.partValueByName(0, -1, u"text", u"fallback"), u"fallback");
}

TEST(LayoutNodeProperties, ReadBackFillsSlotsInOrder) {
  LayoutNode node = chord();
  node.applyPropertiesDefault(2,
                              u"dots=1;tuplet=2003;link=2;extra=e;font=F;slope=-3;stem=4;eventkind=3;"
                              u"stemrecord=6;stemlength=70;frame=1");
  std::array<Text, 16> slots;
  node.getPropertyValues(
      2, -1,
      u"dots;octave;link;text;label;switch;extra;tuplet;nokey;slope;font;hidden;stem;eventkind;"
      u"stemrecord;stemlength;frame;zero",
      slots);
  // Keys that have no value to read here take no slot: octave, label, switch, nokey and hidden are
  // passed over and the next value moves up. The 18 keys therefore fill 13 slots and the last
  // three stay empty. A caller cannot match slots to keys by position unless it asks only for
  // readable ones.
  const std::array<Text, 16> expected = {u"1", u"2", u"3",  u"e", u"2003", u"-3", u"F", u"4",
                                         u"3", u"6", u"70", u"1", u"0",    u"",   u"",  u""};
  EXPECT_EQ(slots, expected);

  // A short target takes what fits and nothing beyond it.
  std::vector<Text> two(2);
  node.getPropertyValues(2, -1, u"dots;link;tuplet;frame", two);
  EXPECT_EQ(two, (std::vector<Text>{u"1", u"2"}));
  // An empty target has to be accepted without a write.
  node.getPropertyValues(2, -1, u"dots", std::span<Text>());
}

TEST(LayoutNodeProperties, ValueCodeReadBackOfALinkItem) {
  LayoutNode node = chord();
  node.valueCode = 1;
  node.getPart(2)->editLinks(1).insertItem(-4, 3, 0, 0, u"", u"", u"36.0");
  std::array<Text, 2> slots;
  node.getPropertyValues(2, -1, u"link", slots);
  EXPECT_EQ(slots[0], u"1");
  // Link index 1000 addresses item 0 of link list 1, the one inserted above, while -1 reads the
  // event's own code.
  node.getPropertyValues(2, 1000, u"link", slots);
  EXPECT_EQ(slots[0], node.getPart(2)->links(1).getItemProperty(0, u"link"));
}

TEST(LayoutNodeProperties, ElementOfAnEventWithoutParts) {
  // The short form drops values equal to their defaults, which are 0 for most fields and -999 for
  // the slope. The longer form below writes those too.
  const LayoutNode node(nullptr, nullptr, 1, 2, 2003, 0, 0);
  // Numbers that read back from a missing attribute are left out.
  EXPECT_EQ(node.toPropertyText(), u"<event link=\"1\" dots=\"2\" tuplet=\"2003\">\n</event>");
  EXPECT_EQ(
      node.toPropertyText(attributes::WrittenForm::kEvery),
      u"<event link=\"1\" dots=\"2\" stemmode=\"0\" switch=\"0\" tuplet=\"2003\" zero=\"0\" eventkind=\"0\" "
      u"stemrecord=\"0\" stemlength=\"0\" slope=\"-999\" frame=\"0\">\n</event>");
}

TEST(LayoutNodeProperties, ElementHoldsOnePartPerLine) {
  LayoutNode node = chord();
  const Text text = node.toPropertyText();
  Text expectedParts;
  for (const auto& part : node.parts) expectedParts += part->toAttributeText() + u"\n";
  // The first tag end followed by a line break closes the event's own tag; adding 2 skips both
  // characters, so the comparison starts at the first part.
  const std::size_t start = text.find(u">\n") + 2;
  EXPECT_EQ(text.substr(start, expectedParts.size()), expectedParts);
  EXPECT_TRUE(text.ends_with(u"\n</event>"));
}

// The eleven attributes read back as a property text give the same event.
TEST(LayoutNodeProperties, AttributesRoundTripThroughThePropertyText) {
  LayoutNode node;
  // Each value differs from its default, because an attribute left out of the short form would not
  // be tested by the round trip.
  node.applyPropertiesDefault(-1,
                              u"eventkind=3;link=-1;dots=2;stem=4;switch=1;tuplet=3;zero=1;stemrecord=12;"
                              u"stemlength=80;slope=-7;frame=1");
  const Text written = node.toPropertyText();
  const XmlNode element(written, u"event");
  // The attribute names are those of the element and the keys those of a property text. They
  // differ in one pair, stemmode against stem, so the names cannot simply be reused as keys.
  const std::pair<const char16_t*, const char16_t*> keysByAttribute[] = {
      {u"eventkind", u"eventkind"},
      {u"link", u"link"},
      {u"dots", u"dots"},
      {u"stemmode", u"stem"},
      {u"switch", u"switch"},
      {u"tuplet", u"tuplet"},
      {u"zero", u"zero"},
      {u"stemrecord", u"stemrecord"},
      {u"stemlength", u"stemlength"},
      {u"slope", u"slope"},
      {u"frame", u"frame"},
  };
  Text properties;
  for (const auto& [attribute, key] : keysByAttribute) {
    properties +=
        Text(key) + u"=" +
        element.getAttributeDecodedNoDefault(attribute, texts::kAttributeModePlain, texts::kProgramVersion) +
        u";";
  }
  LayoutNode readBack;
  readBack.applyPropertiesDefault(-1, properties);
  EXPECT_EQ(readBack.toPropertyText(), written);
}

// An element's values apply as the items of a property text would, a value
// holding the item separator (a damaged document) included.
TEST(LayoutNodeProperties, ElementValuesApplyAsPropertyItems) {
  struct Case {
    const char16_t* element;
    int switchFlag;
    int dots;
    int stemMode;
    int eventKind;
    int headFrame;
    int stemLength;
    int auxMarker;
  };
  // The value "1;dots=3" splits at the semicolon, so switch takes 1 and dots=3 becomes an item of
  // its own. The value "=1" stays whole and is not 1, which leaves the flag at 0. Values that do
  // not read, such as "x" or an empty slope, keep the default and do not stop the attributes after
  // them.
  const Case cases[] = {
      {u"<event switch=\"1\">", 1, 0, 0, 0, 0, 0, -999},
      {u"<event switch=\"1;dots=3\">", 1, 3, 0, 0, 0, 0, -999},
      {u"<event dots=\"2\" frame=\"1;stemlength=40\">", 0, 2, 0, 0, 1, 40, -999},
      {u"<event switch=\"=1\">", 0, 0, 0, 0, 0, 0, -999},
      // A kind that is not a rest takes the no-stem mode back.
      {u"<event stemmode=\"2\">", 0, 0, 0, 0, 0, 0, -999},
      {u"<event stemmode=\"2\" eventkind=\"2\">", 0, 0, 2, 2, 0, 0, -999},
      {u"<event eventkind=\"2\">", 0, 0, 2, 2, 0, 0, -999},
      {u"<event frame=\"x\" stemlength=\"80\" slope=\"-7\">", 0, 0, 0, 0, 0, 80, -7},
      {u"<event slope=\"\" stemlength=\";\">", 0, 0, 0, 0, 0, 0, -999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(toUtf8(c.element)));
    // The cases hold only the opening tag, so the closing one is added here to make a complete
    // element without parts.
    XmlNode node(Text(c.element) + u"\n</event>", u"event");
    const auto event = LayoutNode::fromElement(node, texts::kProgramVersion, nullptr, nullptr);
    EXPECT_EQ(event->switchFlag(), c.switchFlag);
    EXPECT_EQ(event->dots, c.dots);
    EXPECT_EQ(event->stemMode, c.stemMode);
    EXPECT_EQ(event->eventKind, c.eventKind);
    EXPECT_EQ(event->headFrame(), c.headFrame);
    EXPECT_EQ(event->stemLengthPercent(), c.stemLength);
    EXPECT_EQ(event->auxMarker(), c.auxMarker);
  }
}

}  // namespace
}  // namespace vexnor
