/*
 * Checks how an ElementPainter takes in its values, stores them and answers for them. Values enter
 * as property text through applyAttributes or as a stored element through readAttributes, and
 * leave through getAttributeValue and toAttributeText; the round-trip tests join the two ends.
 * Many tests pass a sub-part code: -1 means the part itself, and the others are list times 1000
 * plus index into its four link lists. Such a code finds an item once the list has been filled
 * through editLinks. The remaining tests cover values kept out of the stored element, order codes,
 * hit testing, and the clearing of links and marks.
 */
#include "layout/element_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/text.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/position_record.h"
#include "model/xml_node.h"
#include "support/attribute_round_trip.h"

namespace vexnor {
namespace {

// Appends count identical items. The tests lean on what is passed here: an untouched item answers
// "item" as its text, 36 as its size and the default font, so a changed item stands out from its
// neighbours.
void addItems(ConnectorPainter& list, int count) {
  for (int i = 0; i < count; ++i) {
    list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"item", texts::kElementDefaultFontSpec, u"36");
  }
}

TEST(ElementPainterTest, NewPartHasItsDefaults) {
  ElementPainter part(nullptr, nullptr);
  EXPECT_EQ(part.kind, 0);
  EXPECT_EQ(part.fontSpec, texts::kElementDefaultFontSpec);
  EXPECT_EQ(part.size, 36.0f);
  EXPECT_EQ(part.wholeText, 1);
  EXPECT_EQ(part.scale, 1.0f);
  // The ratio starts at 1, not 0, while scaleX starts at 0; the two defaults must not be levelled.
  EXPECT_EQ(part.sizeRatio(), 1.0f);
  EXPECT_EQ(part.scaleX, 0.0f);
  // The box starts unset, a state kept apart from its coordinates; resetBounds leads back to it.
  EXPECT_FALSE(part.bounds.isSet);
  EXPECT_TRUE(part.links(0).empty() && part.links(3).empty());
}

// A long score holds hundreds of thousands of parts: those of the default font share one
// text of it, whether made, read without a font, copied or set to it again.
TEST(ElementPainterTest, PartsOfTheDefaultFontShareOneText) {
  const ElementPainter made(nullptr, nullptr);
  const TextView version = texts::kProgramVersion;
  ElementPainter read(nullptr, nullptr);
  // The element has no font attribute, so this reading has to fall back on the default font.
  read.readAttributes(XmlNode(Text(u"<part kind=\"3\">"), texts::kPartTag), version);
  ElementPainter setAgain(nullptr, nullptr);
  setAgain.fontSpec = u"Serif";
  setAgain.fontSpec = texts::kElementDefaultFontSpec;
  // Comparing addresses instead of contents proves the sharing: two equal but separate texts would
  // pass a comparison by value and still cost memory for each part.
  const Text* shared = &made.fontSpec.text();
  EXPECT_EQ(&read.fontSpec.text(), shared);
  EXPECT_EQ(setAgain.fontSpec, texts::kElementDefaultFontSpec);

  // A font of its own reads back, and a copy of it shares the text.
  ElementPainter own(nullptr, nullptr);
  // The font attribute is held in encoded form, and reading turns it into the plain spec compared
  // on the next line.
  own.readAttributes(XmlNode(Text(u"<part font=\"U2VyaWY6Ym9sZA\">"), texts::kPartTag), version);
  EXPECT_EQ(own.fontSpec, u"Serif:bold");
  const SharedText copy = own.fontSpec;
  EXPECT_EQ(&copy.text(), &own.fontSpec.text());
  // The assignment has to give this part another text. Writing into the shared one would change
  // the copy as well.
  own.fontSpec = u"Mono";
  EXPECT_EQ(copy, u"Serif:bold") << "a change to one part leaves its copy alone";
}

// Property text is a row of key=value items parted by semicolons. Several keys differ from the
// field they set: percent goes to sizePercent, shift to shiftY, hidden to drawFlag and whole to
// wholeText. The result is false because each key was one the part reads.
TEST(ElementPainterTest, PropertyTextSetsTheOwnFields) {
  ElementPainter part(nullptr, nullptr);
  EXPECT_FALSE(part.applyAttributes(-1,
                                    u"kind=2;text=5;level=-1;accidental=1;whole=0;percent=80;shift=1.5;"
                                    u"extra=note;style=3;hidden=1;fontspec=+Serif;fontsize=+40"));
  EXPECT_EQ(part.kind, 2);
  EXPECT_EQ(part.nameText, u"5");
  EXPECT_EQ(part.level, -1);
  EXPECT_EQ(part.accidental, 1);
  EXPECT_EQ(part.wholeText, 0);
  EXPECT_EQ(part.sizePercent, 80);
  EXPECT_EQ(part.shiftY, 1.5f);
  EXPECT_EQ(part.extraText, u"note");
  EXPECT_EQ(part.style, 3);
  EXPECT_EQ(part.drawFlag, 1);
  // The font keeps a leading sign; the size reads it as a plain number.
  EXPECT_EQ(part.fontSpec, u"+Serif");
  EXPECT_EQ(part.size, 40.0f);
}

// Each row starts from a new part, so a zero in the expected columns means that the field kept its
// default. The result column tells whether some key went unread, not whether a value failed to
// parse: "level=high;kind=4" answers false although the level was skipped.
TEST(ElementPainterTest, PropertyTextEdgeCases) {
  struct Case {
    const char16_t* text;
    bool result;
    int kind;
    int level;
    float scaleX;
    int style;
  };
  // Whole-number fields take no fraction, so "kind=1.5" leaves kind at 0 while the level after it
  // still becomes 2. The # in "width=#2.5" gives the factor itself, which lands in scaleX
  // unchanged. A leading plus is refused for style, though fontsize accepts one in the test above.
  const Case cases[] = {
      // Short items, empty values and items without '=' carry nothing.
      {u"k=5;kind=;level", false, 0, 0, 0.0f, 0},
      {u"kind=7", false, 7, 0, 0.0f, 0},
      // A value that does not read skips its item only.
      {u"level=high;kind=4", false, 4, 0, 0.0f, 0},
      {u"kind=1.5;level=2", false, 0, 2, 0.0f, 0},
      {u"width=#2.5", false, 0, 0, 2.5f, 0},
      {u"width=#wide;style=x;style=+2", false, 0, 0, 0.0f, 0},
      // A key the part does not read makes the result true.
      {u"colour=red;kind=3", true, 3, 0, 0.0f, 0},
      // The link key with the part itself addressed forwards nothing.
      {u"link=2", false, 0, 0, 0.0f, 0},
      {u"", false, 0, 0, 0.0f, 0},
  };
  for (const Case& c : cases) {
    ElementPainter part(nullptr, nullptr);
    EXPECT_EQ(part.applyAttributes(-1, c.text), c.result) << toUtf8(c.text);
    EXPECT_EQ(part.kind, c.kind) << toUtf8(c.text);
    EXPECT_EQ(part.level, c.level) << toUtf8(c.text);
    EXPECT_EQ(part.scaleX, c.scaleX) << toUtf8(c.text);
    EXPECT_EQ(part.style, c.style) << toUtf8(c.text);
  }
}

// Shows which keys leave the part when a code names a link item. Font and text go to the item and
// leave the part's own fontSpec and nameText alone, while kind stays with the part even under such
// a code.
TEST(ElementPainterTest, SubPartCodesSendSharedKeysToTheLinkItem) {
  ElementPainter part(nullptr, nullptr);
  // Six items make index 5 the last valid one, so 1005 is the highest code that finds an item in
  // this list and 1006 is the first that does not.
  addItems(part.editLinks(1), 6);
  EXPECT_FALSE(part.applyAttributes(1005, u"font=Serif;text=x;kind=9"));
  EXPECT_EQ(part.links(1).item(5)->fontSpec, u"Serif");
  EXPECT_EQ(part.links(1).item(5)->text, u"x");
  EXPECT_EQ(part.fontSpec, texts::kElementDefaultFontSpec);
  EXPECT_EQ(part.nameText, u"");
  // The kind is never forwarded.
  EXPECT_EQ(part.kind, 9);
  // The neighbour at index 4 keeps its font, which shows that the code picks one item and not the
  // whole list.
  EXPECT_EQ(part.links(1).item(4)->fontSpec, texts::kElementDefaultFontSpec);

  // A link key that reaches an item answers true, so a true result does not always mean an unknown
  // key. The value ends up in the item's lineCount.
  EXPECT_TRUE(part.applyAttributes(1000, u"link=2"));
  EXPECT_EQ(part.links(1).item(0)->lineCount, 2);
  // An index past the end of its list addresses nothing.
  EXPECT_FALSE(part.applyAttributes(1006, u"link=2"));
  // The text is dropped instead of falling back to the part: nameText stays empty, so a stale code
  // cannot rename the part.
  EXPECT_FALSE(part.applyAttributes(1006, u"text=y"));
  EXPECT_EQ(part.nameText, u"");
}

// Setting the size of the part also overwrites the sizes of the items in lists 2 and 3, whatever
// those items held. The item in list 0 keeps the 36 it was made with, so the carrying over must
// not be widened to all lists.
TEST(ElementPainterTest, SizeCarriesOverToTheThirdAndFourthLists) {
  ElementPainter part(nullptr, nullptr);
  addItems(part.editLinks(0), 1);
  addItems(part.editLinks(2), 2);
  addItems(part.editLinks(3), 1);
  part.applyAttributes(-1, u"size=30");
  EXPECT_EQ(part.size, 30.0f);
  EXPECT_EQ(part.links(0).item(0)->size, 36.0f);
  EXPECT_EQ(part.links(2).item(0)->size, 30.0f);
  EXPECT_EQ(part.links(2).item(1)->size, 30.0f);
  EXPECT_EQ(part.links(3).item(0)->size, 30.0f);
}

// Asks for values by code and key. Three outcomes must stay apart: a key that is answered gives
// its value, a key outside those answered gives the caller's fallback, and a code that finds no
// item gives the empty text for an item key.
TEST(ElementPainterTest, AttributeValuesOfThePartAndItsLinkItems) {
  ElementPainter part(nullptr, nullptr);
  part.applyAttributes(-1, u"text=7;level=2;accidental=2;style=1;width=#1.5;hidden=1");
  addItems(part.editLinks(3), 1);
  // These are set on the item after the part, with other values: level is 2 on the part and -1 on
  // the item, size 36 against 20. A lookup that read the wrong one of the two would show at once.
  part.editLinks(3).setItemProperties(nullptr, 0, u"level=-1;link=2;size=20");
  struct Case {
    int code;
    const char16_t* key;
    const char16_t* expected;
  };
  // Sizes and factors are answered with a decimal, as "36.0" and "0.0", while whole-number fields
  // come without one. Kind is a real field of the part and yet is not answered here, so it gives
  // the fallback.
  const Case cases[] = {
      {-1, texts::kKeyText, u"7"},
      {-1, texts::kKeySize, u"36.0"},
      {-1, texts::kKeyLevel, u"2"},
      {-1, texts::kKeyAccidental, u"2"},
      {-1, texts::kKeyStyle, u"1"},
      {-1, texts::kKeyWidth, u"1.5"},
      {-1, texts::kKeyHeight, u"0.0"},
      {-1, texts::kKeyDrawFlag, u"1"},
      {-1, texts::kKeyFont, texts::kElementDefaultFontSpec},
      {-1, texts::kKeyLink, u"fallback"},
      {-1, texts::kKeyKind, u"fallback"},
      {-1, texts::kKeyTranspose, u"fallback"},
      {-1, texts::kKeyFontSynonym, u"fallback"},
      {3000, texts::kKeyText, u"item"},
      {3000, texts::kKeyLevel, u"-1"},
      {3000, texts::kKeySize, u"20.0"},
      {3000, texts::kKeyLink, u"2"},
      // The part's own fields whatever the code.
      {3000, texts::kKeyWidth, u"1.5"},
      // An entry past the end of its list answers the empty text.
      {3001, texts::kKeyText, u""},
      {0, texts::kKeyText, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part.getAttributeValue(c.code, c.key, u"fallback"), c.expected)
        << c.code << " " << toUtf8(c.key);
  }
  EXPECT_EQ(part.getLinkItem(3000), part.links(3).item(0));
  EXPECT_EQ(part.getLinkItem(3001), nullptr);
  // The code of the part itself is no link item, so callers have to expect null here as well as
  // past the end of a list.
  EXPECT_EQ(part.getLinkItem(-1), nullptr);
  // Codes from 3000 up all address the fourth list.
  addItems(part.editLinks(3), 1000);
  EXPECT_EQ(part.getLinkItem(4000), part.links(3).item(1000));
}

// The names form one text, parted by the property item separator, and are tried from left to
// right. A code that finds no item gives the fallback here, where getAttributeValue gives the
// empty text for the same code and key.
TEST(ElementPainterTest, NamedValueTakesTheFirstAnsweredNameOrTheFallback) {
  ElementPainter part(nullptr, nullptr);
  part.applyAttributes(-1, u"text=7;level=2;width=#1.5");
  addItems(part.editLinks(3), 1);
  part.editLinks(3).setItemProperties(nullptr, 0, u"level=-1");
  const Text text(texts::kKeyText);
  const Text level(texts::kKeyLevel);
  const Text sep(texts::kPropertyItemSeparator);
  struct Case {
    Text names;
    int code;
    Text expected;
  };
  // In "nothing, text, level" the first name is unknown, text answers "7", and level is no longer
  // asked although it would answer "2". An empty list of names has nothing to try and ends at the
  // fallback.
  const Case cases[] = {
      {text, -1, u"7"},
      // Names the part does not answer take no turn.
      {Text(texts::kKeyKind) + sep + level, -1, u"2"},
      {u"nothing" + sep + text + sep + level, -1, u"7"},
      {Text(texts::kKeyFontSynonym), -1, u"fallback"},
      {u"nothing", -1, u"fallback"},
      {Text(), -1, u"fallback"},
      // A sub-part code reads the link item for the keys it shares.
      {level, 3000, u"-1"},
      {text, 3000, u"item"},
      {Text(texts::kKeyWidth), 3000, u"1.5"},
      // Past the end of a list, or in a list with no items: no values.
      {text, 3001, u"fallback"},
      {Text(texts::kKeyWidth), 3001, u"fallback"},
      {text, 1000, u"fallback"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part.setGlyphByName(u"fallback", c.names, c.code), c.expected)
        << toUtf8(c.names) << " " << c.code;
  }
  // A part without link lists makes none for the question.
  const ElementPainter plain(nullptr, nullptr);
  EXPECT_EQ(plain.setGlyphByName(u"fallback", text, 0), u"fallback");
  EXPECT_FALSE(plain.hasLinkLists());
}

// Writes a part whose fields all differ from those of a new one, reads the text into a fresh part
// and compares. With default values a field that was never written could still seem to come back.
TEST(ElementPainterTest, AttributeTextReadsBackAsWritten) {
  ElementPainter part(nullptr, nullptr);
  part.kind = -13;
  // Quotes, a semicolon and angle brackets have a meaning in the element or in property text, so
  // the name comes back whole only if the writer encodes it.
  part.nameText = u"a \"quoted\"; <text>";
  part.fontSpec = u"Serif:italic";
  part.size = 33.5f;
  part.level = -2;
  part.accidental = 1;
  part.wholeText = 0;
  part.scaleX = 1.25f;
  // 0.1 has no exact binary form, and the comparison further down is exact, so the written
  // decimals must lead back to the very same float.
  part.scaleY = 0.1f;
  part.shiftY = -2.0f;
  part.sizePercent = 90;
  part.extraText = u"line\nbreak";
  part.style = 3;
  part.drawFlag = 1;
  // Lists 0 and 2 are filled and 1 and 3 stay empty, so an item read back into a neighbouring list
  // would be noticed.
  addItems(part.editLinks(0), 1);
  addItems(part.editLinks(2), 2);
  // On a link item the width key sets offsetX, not a scale as it does on the part. The lone brace
  // as text checks that it is not taken for the end of something.
  part.editLinks(2).setItemProperties(nullptr, 1, u"width=#2.5;height=#-1;text=}");

  const Text written = part.toAttributeText();
  EXPECT_TRUE(written.starts_with(texts::kPartOpening));
  EXPECT_TRUE(written.ends_with(texts::kPartClosing));

  ElementPainter back(nullptr, nullptr);
  back.readAttributes(XmlNode(written, texts::kPartTag), texts::kProgramVersion);
  EXPECT_EQ(back.kind, part.kind);
  EXPECT_EQ(back.nameText, part.nameText);
  EXPECT_EQ(back.fontSpec, part.fontSpec);
  EXPECT_EQ(back.size, part.size);
  EXPECT_EQ(back.level, part.level);
  EXPECT_EQ(back.accidental, part.accidental);
  EXPECT_EQ(back.wholeText, part.wholeText);
  // Stored factors read back as factors, not as typed sizes.
  EXPECT_EQ(back.scaleX, part.scaleX);
  EXPECT_EQ(back.scaleY, part.scaleY);
  EXPECT_EQ(back.shiftY, part.shiftY);
  EXPECT_EQ(back.sizePercent, part.sizePercent);
  EXPECT_EQ(back.extraText, part.extraText);
  EXPECT_EQ(back.style, part.style);
  EXPECT_EQ(back.drawFlag, part.drawFlag);
  ASSERT_EQ(back.links(0).size(), 1);
  ASSERT_EQ(back.links(2).size(), 2);
  EXPECT_EQ(back.links(2).item(1)->offsetX, 2.5f);
  EXPECT_EQ(back.links(2).item(1)->text, u"}");
  EXPECT_TRUE(back.links(1).empty() && back.links(3).empty());
  // Writing the second part again must give the same text. This also covers stored values that
  // have no comparison of their own above, such as most fields of the link items.
  EXPECT_EQ(back.toAttributeText(), written);
}

TEST(ElementPainterTest, EveryAttributeAppliesWritesReadsAndAnswers) {
  using test_support::fieldText;
  using Case = test_support::AttributeCase<ElementPainter>;
  // Each row gives a key, the value as typed, the text the field should then show, and the field
  // to look at. The two texts may differ: "#1.25" loses its mark, and "-2" for the shift becomes
  // "-2.0" because that field is a float.
  const Case cases[] = {
      {texts::kKeyKind, u"-13", u"-13", fieldText<&ElementPainter::kind>, false},
      {texts::kKeyText, u"a \"quoted\" <text>", u"a \"quoted\" <text>", fieldText<&ElementPainter::nameText>},
      {texts::kKeyFont, u"Serif:italic", u"Serif:italic", fieldText<&ElementPainter::fontSpec>},
      {texts::kKeySize, u"33.5", u"33.5", fieldText<&ElementPainter::size>},
      {texts::kKeyLevel, u"-2", u"-2", fieldText<&ElementPainter::level>},
      {texts::kKeyAccidental, u"1", u"1", fieldText<&ElementPainter::accidental>},
      {texts::kKeyWholeText, u"0", u"0", fieldText<&ElementPainter::wholeText>},
      {texts::kKeyWidth, u"#1.25", u"1.25", fieldText<&ElementPainter::scaleX>},
      {texts::kKeyHeight, u"#0.1", u"0.1", fieldText<&ElementPainter::scaleY>},
      {texts::kKeyShift, u"-2", u"-2.0", fieldText<&ElementPainter::shiftY>, false},
      {texts::kKeySizePercent, u"90", u"90", fieldText<&ElementPainter::sizePercent>},
      {texts::kKeyExtraText, u"line\nbreak", u"line\nbreak", fieldText<&ElementPainter::extraText>},
      {texts::kKeyStyle, u"3", u"3", fieldText<&ElementPainter::style>},
      {texts::kKeyDrawFlag, u"1", u"1", fieldText<&ElementPainter::drawFlag>},
  };
  // Handed in as the fallback, so getting it back means that the part did not answer the key. It
  // has to differ from the values in the rows, or a real answer would pass for none.
  constexpr TextView kNoAnswer = u"no answer";
  test_support::checkAttributeRoundTrip<ElementPainter>(
      cases, {
                 .make = [] { return std::make_unique<ElementPainter>(nullptr, nullptr); },
                 .apply = [](ElementPainter& part, TextView key,
                             TextView value) { part.applyAttributes(-1, Text(key) + u"=" + Text(value)); },
                 .get = [kNoAnswer](const ElementPainter& part, TextView key) -> std::optional<Text> {
                   Text answer = part.getAttributeValue(-1, key, kNoAnswer);
                   if (answer == kNoAnswer) return std::nullopt;
                   return answer;
                 },
                 .write = [](const ElementPainter& part) { return part.toAttributeText(); },
                 .writeEvery =
                     [](const ElementPainter& part) {
                       return part.toAttributeText(attributes::WrittenForm::kEvery);
                     },
                 .read =
                     [](ElementPainter& part, TextView element) {
                       part.readAttributes(XmlNode(element, texts::kPartTag), texts::kProgramVersion);
                     },
             });
}

// An unreadable number costs one attribute, not the whole element: kind and size keep the 0 and 36
// of a new part, while level still becomes 3.
TEST(ElementPainterTest, ReadingKeepsDefaultsForUnreadableNumbersAndDropsItemsOfNoList) {
  // The kind of a connector is the index of its list. Kind 1 goes to list 1, and kind 7 names none
  // of the four lists, so that item is dropped and the reading goes on with the next.
  const Text stored = Text(u"<part kind=\"x\" size=\"big\" level=\"3\">") +
                      u"<connector kind=\"7\" text=\"\"/><connector kind=\"1\" level=\"2\"/></part>";
  ElementPainter part(nullptr, nullptr);
  part.readAttributes(XmlNode(stored, texts::kPartTag), texts::kProgramVersion);
  EXPECT_EQ(part.kind, 0);
  EXPECT_EQ(part.size, 36.0f);
  EXPECT_EQ(part.level, 3);
  EXPECT_EQ(part.links(1).size(), 1);
  EXPECT_EQ(part.links(1).item(0)->level, 2);
  // The stored connector names no font, so its item gets the default one, just as a part does.
  EXPECT_EQ(part.links(1).item(0)->fontSpec, texts::kElementDefaultFontSpec);
  EXPECT_TRUE(part.links(0).empty() && part.links(2).empty() && part.links(3).empty());
}

// Separates two cases that are easily confused: a missing or empty attribute sets the field to 0,
// while an attribute with unreadable text leaves the field as it was. Spaces around a number and a
// leading plus are accepted.
TEST(ElementPainterTest, StoredNumbersReadAsTheirAttributesHoldThem) {
  struct Case {
    const char16_t* element;
    float size;
    int level;
  } cases[] = {
      {u"<part size=\"40.5\" level=\"2\">", 40.5f, 2},
      // Missing and empty values read as the missing text "0", whatever the field held.
      {u"<part>", 0.0f, 0},
      {u"<part size=\"\" level=\"\">", 0.0f, 0},
      {u"<part size=\" 7 \" level=\"+3\">", 7.0f, 3},
      // Entity references are read back before the number is; what does not read keeps the field.
      {u"<part size=\"4&amp;\" level=\"&#52;\">", 36.0f, 9},
      {u"<part size=\"&quot;5&quot;\" level=\"&apos;\">", 36.0f, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.element));
    ElementPainter part(nullptr, nullptr);
    // Both fields are set to something other than zero first; otherwise a field set to 0 could not
    // be told from one left alone.
    part.size = 36.0f;
    part.level = 9;
    part.readAttributes(XmlNode(c.element, texts::kPartTag), texts::kProgramVersion);
    EXPECT_EQ(part.size, c.size);
    EXPECT_EQ(part.level, c.level);
    EXPECT_EQ(part.fontSpec, texts::kElementDefaultFontSpec);
  }
  // A missing size is the zero "0" reads as, not a negative zero the field held.
  ElementPainter negative(nullptr, nullptr);
  negative.size = -0.0f;
  negative.readAttributes(XmlNode(u"<part>", texts::kPartTag), texts::kProgramVersion);
  // Zero and negative zero compare equal, so EXPECT_EQ would pass in both cases; the sign bit
  // tells them apart.
  EXPECT_FALSE(std::signbit(negative.size));
}

TEST(ElementPainterTest, RepeatedStartTagsReadAsTheFirstReading) {
  // Read in this order, one after another: each part must come out as a part read alone does,
  // whether its start tag was read before or only one like it.
  struct Case {
    const char16_t* element;
    float size;  // what the fields held before the reading
    int level;
  } cases[] = {
      {u"<part kind=\"1\" text=\"a%20b\" size=\"40\" level=\"2\">", 36.0f, 9},
      {u"<part kind=\"2\" text=\"c\" size=\"30\">", 36.0f, 9},
      {u"<part kind=\"1\" text=\"a%20b\" size=\"40\" level=\"2\">", 36.0f, 9},
      {u"<part kind=\"2\" text=\"c\" size=\"30\">", 36.0f, 9},
      // One attribute more than a kept tag, then the kept one again.
      {u"<part kind=\"2\" text=\"c\" size=\"30\" level=\"5\">", 36.0f, 9},
      {u"<part kind=\"2\" text=\"c\" size=\"30\">", 36.0f, 9},
      // What does not read keeps the field, whatever it held at the first reading.
      {u"<part size=\"big\" level=\"x\">", 36.0f, 9},
      {u"<part size=\"big\" level=\"x\">", 12.0f, 4},
      {u"<part size=\"4&amp;\" level=\"&#52;\">", 36.0f, 9},
      {u"<part size=\"4&amp;\" level=\"&#52;\">", 12.0f, 3},
  };
  // The fields are filled before the reading because an unreadable attribute keeps them. A reader
  // that remembered the resulting values of a tag, instead of what the tag says, would hand 36 and
  // 9 to a part that held 12 and 4.
  const auto read = [](const Case& c) {
    auto part = std::make_unique<ElementPainter>(nullptr, nullptr);
    part->size = c.size;
    part->level = c.level;
    part->readAttributes(XmlNode(c.element, texts::kPartTag), texts::kProgramVersion);
    return part;
  };
  // The first pass over the rows supplies the results to compare with. The second reads the same
  // elements again, now that each start tag has been met at least once.
  std::vector<std::unique_ptr<ElementPainter>> alone;
  for (const Case& c : cases) alone.push_back(read(c));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::unique_ptr<ElementPainter> part = read(cases[i]);
    EXPECT_EQ(part->kind, alone[i]->kind);
    EXPECT_EQ(part->nameText, alone[i]->nameText);
    EXPECT_EQ(part->size, alone[i]->size);
    EXPECT_EQ(part->level, alone[i]->level);
    EXPECT_EQ(part->toAttributeText(), alone[i]->toAttributeText());
  }
  // Fixed numbers tie the first pass to known results, since two passes that agree could share a
  // mistake. Row 1 has no level and must give 0, although the row before it read 2; row 4 has one
  // attribute more than row 1 and gives 5.
  EXPECT_EQ(alone[1]->level, 0);
  EXPECT_EQ(alone[4]->level, 5);
  // Rows 7 and 9 repeat the unreadable tags of rows 6 and 8 with other values in the fields, and
  // each part keeps its own: 4 here, then 3 and 12.
  EXPECT_EQ(alone[7]->level, 4);
  EXPECT_EQ(alone[9]->level, 3);
  EXPECT_EQ(alone[9]->size, 12.0f);
}

TEST(ElementPainterTest, ManyTagsReadUnderTwoVersionsReadAsAlone) {
  // Many start tags, each read under an old version (percent-encoded texts) and the current
  // one, in two rounds: every part must come out as the part read alone does.
  constexpr int kTags = 300;
  const TextView versions[] = {u"1.0", texts::kProgramVersion};
  struct Case {
    Text element;
    TextView version;
  };
  std::vector<Case> cases;
  // Two rounds of 300 tags under two versions make 1200 cases. The level is the tag number, so no
  // two tags in a round are alike, while the sizes repeat after 50. The second round returns to
  // each tag after hundreds of others have been read.
  for (int round = 0; round < 2; ++round) {
    for (int tag = 0; tag < kTags; ++tag) {
      // With the version innermost, neighbouring cases hold the same element and differ in version
      // alone, so telling tags apart by their text would not be enough.
      for (const TextView version : versions) {
        cases.push_back({u"<part kind=\"2\" text=\"QQ\" size=\"" + numbers::formatInt(tag % 50 + 1) +
                             u"\" level=\"" + numbers::formatInt(tag) + u"\">",
                         version});
      }
    }
  }
  const auto read = [](const Case& c) {
    auto part = std::make_unique<ElementPainter>(nullptr, nullptr);
    part->readAttributes(XmlNode(c.element, texts::kPartTag), c.version);
    return part;
  };
  std::vector<std::unique_ptr<ElementPainter>> alone;
  for (const Case& c : cases) alone.push_back(read(c));
  // The versions read the text apart, so a tag kept under the other one would show.
  ASSERT_EQ(alone[0]->nameText, u"QQ");
  ASSERT_EQ(alone[1]->nameText, u"A");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::unique_ptr<ElementPainter> part = read(cases[i]);
    EXPECT_EQ(part->nameText, alone[i]->nameText);
    EXPECT_EQ(part->level, alone[i]->level);
    EXPECT_EQ(part->size, alone[i]->size);
    EXPECT_EQ(part->toAttributeText(), alone[i]->toAttributeText());
  }
}

// Pins the two kind groups and the order code. Kinds outside both groups can still have an order,
// as 4 and 11 do, and kinds inside a group can have 0, as -18 and 17 do.
TEST(ElementPainterTest, KindGroupsAndOrderCodes) {
  struct Case {
    int kind;
    int level;
    bool groupA;
    bool groupB;
    int order;
  };
  // For kinds such as 4 the level sets the sign: level 0 gives -800 and level 1 gives 800. Kind 1
  // gives 1000 even at level 0. The last row is the smallest int, whose negation does not fit an
  // int, so taking its absolute value would overflow.
  const Case cases[] = {
      {1, 0, true, false, 1000},   {-1, 0, true, false, 1000},   {-9, 0, true, false, 900},
      {4, 0, false, false, -800},  {4, 1, false, false, 800},    {-5, 2, true, false, 1013},
      {6, -1, true, false, -1013}, {11, 0, false, false, -1011}, {12, 3, false, false, 1012},
      {-18, 0, true, false, 0},    {-2, 0, false, false, 0},     {17, 0, false, true, 0},
      {3, 0, false, true, 0},      {20, 0, false, false, 0},     {-2147483647 - 1, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    ElementPainter part(nullptr, nullptr);
    part.kind = c.kind;
    part.level = c.level;
    EXPECT_EQ(part.isKindGroupA(), c.groupA) << c.kind;
    EXPECT_EQ(part.isKindGroupB(), c.groupB) << c.kind;
    EXPECT_EQ(part.orderCode(), c.order) << c.kind;
  }
  // Other kinds sort by pitch, with the accidental shown.
  ElementPainter note(nullptr, nullptr);
  note.kind = 2;
  note.nameText = u"1";
  note.accidentalShown = 1;
  EXPECT_EQ(note.orderCode(), 50);
}

// The backtick parts the pieces. The count may exceed the number kept, so kept must be indexed by
// its own size and not by count.
TEST(ElementPainterTest, SplitPiecesKeepsTheFirstTenAndCountsAll) {
  struct Case {
    const char16_t* text;
    int count;
    std::vector<Text> kept;
  };
  // An empty text has no pieces, yet a backtick at either end adds an empty one: "`x`" counts 3.
  // Thirteen letters give a count of 13 with the ten from a to j kept.
  const Case cases[] = {
      {u"", 0, {}},
      {u"a", 1, {u"a"}},
      {u"`x`", 3, {u"", u"x", u""}},
      {u"a`b`c`d`e`f`g`h`i`j", 10, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}},
      {u"a`b`c`d`e`f`g`h`i`j`k`l`m", 13, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    const ElementPainter::Pieces pieces = ElementPainter::splitPieces(c.text);
    EXPECT_EQ(pieces.count, c.count);
    EXPECT_EQ(pieces.kept, c.kept);
  }
}

TEST(ElementPainterTest, LinkListsAreMadeOnlyWhenAnItemComes) {
  // Most parts never hold a link item; they must not carry four lists.
  ElementPainter plain(nullptr, nullptr);
  plain.nameText = u"5";
  EXPECT_FALSE(plain.applyAttributes(5, u"text=x"));  // no item 5 to take it
  EXPECT_EQ(plain.getLinkItem(5), nullptr);
  // Clearing and resetting must cope with a part that has no lists, and must not make them just to
  // find them empty.
  plain.clearLinks();
  plain.resetLinkMarks();
  ElementPainter plainBack(nullptr, nullptr);
  plainBack.readAttributes(XmlNode(plain.toAttributeText(), texts::kPartTag), texts::kProgramVersion);
  // Runs over the part as made and over its copy read back, since reading an element without
  // connectors must not make the lists either.
  for (const ElementPainter* part : {&plain, &plainBack}) {
    EXPECT_FALSE(part->hasLinkLists());
    for (int list = 0; list < ElementPainter::kLinkListCount; ++list) EXPECT_TRUE(part->links(list).empty());
  }

  ElementPainter linked(nullptr, nullptr);
  addItems(linked.editLinks(3), 1);
  ElementPainter linkedBack(nullptr, nullptr);
  linkedBack.readAttributes(XmlNode(linked.toAttributeText(), texts::kPartTag), texts::kProgramVersion);
  // The assertion stops the test here if reading made no lists, since the checks below depend on
  // them.
  ASSERT_TRUE(linkedBack.hasLinkLists());
  EXPECT_EQ(linkedBack.links(3).size(), 1);
  EXPECT_TRUE(linkedBack.links(0).empty());
}

// The values only some parts hold share one side record with the link lists and the
// last drawing: each answers its default until set, and setting, making or forgetting
// one of them leaves every other as it was.
TEST(ElementPainterTest, SideValuesAnswerTheirDefaultsAndStayApart) {
  // Declared before the parts that point to it, so it outlives them.
  ElementPainter head(nullptr, nullptr);
  struct Side {
    const char* name;
    std::function<void(ElementPainter&)> set;
    std::function<bool(const ElementPainter&)> isDefault;
  };
  // Each row sets a value that differs from its default, which the diagonal check below needs. The
  // asked height has no fixed default: until it is set it answers the part's fontHeight, so its
  // row compares with that field.
  const Side sides[] = {
      {"count", [](ElementPainter& p) { p.setCountValue(4); },
       [](const auto& p) { return p.countValue() == 0; }},
      {"accidental column", [](ElementPainter& p) { p.setAccidentalColumn(2); },
       [](const auto& p) { return p.accidentalColumn() == 0; }},
      {"span side", [](ElementPainter& p) { p.setSpanSide(1); },
       [](const auto& p) { return p.spanSide() == 0; }},
      {"extra advance", [](ElementPainter& p) { p.setExtraAdvance(2.5f); },
       [](const auto& p) { return p.extraAdvance() == 0.0f; }},
      {"size ratio", [](ElementPainter& p) { p.setSizeRatio(0.5f); },
       [](const auto& p) { return p.sizeRatio() == 1.0f; }},
      {"partner", [&head](ElementPainter& p) { p.setPartner(&head); },
       [](const auto& p) { return p.partner() == nullptr; }},
      {"displaced forward", [](ElementPainter& p) { p.setDisplacedForward(1); },
       [](const auto& p) { return p.displacedForward() == 0; }},
      {"displaced backward", [](ElementPainter& p) { p.setDisplacedBackward(1); },
       [](const auto& p) { return p.displacedBackward() == 0; }},
      {"link item", [](ElementPainter& p) { addItems(p.editLinks(1), 1); },
       [](const auto& p) { return !p.hasLinkLists() && p.links(1).empty(); }},
      {"draw key", [](ElementPainter& p) { p.setDrawKey(u"1;2;3"); },
       [](const auto& p) { return p.drawKey().empty(); }},
      {"own glyph", [](ElementPainter& p) { p.setGlyphText(u"x"); },
       [](const auto& p) { return p.glyphText().empty(); }},
      {"alternative glyph", [](ElementPainter& p) { p.setAltText(u"y"); },
       [](const auto& p) { return p.altText().empty(); }},
      {"asked height", [](ElementPainter& p) { p.setNaturalHeight(2.0f); },
       [](const auto& p) { return p.naturalHeight() == p.fontHeight; }},
  };
  const ElementPainter fresh(nullptr, nullptr);
  EXPECT_EQ(fresh.textBlock(), nullptr);
  for (const Side& side : sides) EXPECT_TRUE(side.isDefault(fresh)) << side.name;

  // Sets one value per part and then asks all rows. Comparing the addresses of the rows finds the
  // one that was set: that row must no longer be at its default, and the others must be.
  for (const Side& set : sides) {
    SCOPED_TRACE(set.name);
    ElementPainter part(nullptr, nullptr);
    set.set(part);
    for (const Side& other : sides) EXPECT_EQ(other.isDefault(part), &other != &set) << other.name;
  }

  // All at once, then the drawing forgotten and the values set back: the rest keep theirs.
  ElementPainter all(nullptr, nullptr);
  for (const Side& side : sides) side.set(all);
  // An empty key forgets the drawing. The link item, partner and count set earlier have to survive
  // it, so the record they share cannot simply be thrown away.
  all.setDrawKey(Text());
  EXPECT_EQ(all.drawKey(), Text());
  EXPECT_EQ(all.links(1).size(), 1);
  EXPECT_EQ(all.partner(), &head);
  EXPECT_EQ(all.countValue(), 4);
  // Setting values back to their defaults must not drop the record either, because the ratio, the
  // link item and both glyph texts are still held.
  all.setPartner(nullptr);
  all.setCountValue(0);
  EXPECT_EQ(all.partner(), nullptr);
  EXPECT_EQ(all.countValue(), 0);
  EXPECT_EQ(all.sizeRatio(), 0.5f);
  EXPECT_EQ(all.links(1).size(), 1);
  EXPECT_EQ(all.glyphText(), u"x");
  EXPECT_EQ(all.altText(), u"y");
}

// Most parts draw their name: such a glyph is the name and follows it until the
// next pass empties it; any other glyph is the part's own and stays as it was set.
TEST(ElementPainterTest, TheGlyphIsTheNameOrAnOwnText) {
  struct Case {
    const char16_t* glyph;
    const char16_t* afterRename;
  };
  // Equality with the name decides, not a common beginning. "5" equals the name and turns into "6"
  // after the renaming, while "5-" merely starts with it and stays.
  const Case cases[] = {{u"", u""}, {u"5", u"6"}, {u"x", u"x"}, {u"5-", u"5-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.glyph));
    ElementPainter part(nullptr, nullptr);
    part.nameText = u"5";
    part.setGlyphText(c.glyph);
    EXPECT_EQ(part.glyphText(), c.glyph);
    part.nameText = u"6";
    EXPECT_EQ(part.glyphText(), c.afterRename);
    part.resetGlyph();
    EXPECT_TRUE(part.glyphText().empty());
  }
  // An own glyph set from the part's own glyph text keeps it.
  ElementPainter part(nullptr, nullptr);
  part.setGlyphText(u"abc");
  // The view is taken from the glyph text that this call replaces, so the setter must not lose the
  // old text before it has read the argument. "abc" from its second character gives "bc".
  part.setGlyphText(TextView(part.glyphText()).substr(1));
  EXPECT_EQ(part.glyphText(), u"bc");
}

// None of the side values is stored: a part that holds them writes the element it was
// read from, and reading that back answers the defaults again.
TEST(ElementPainterTest, SideValuesStayOutOfTheStoredElement) {
  const TextView version = texts::kProgramVersion;
  const Text elements[] = {
      u"<part kind=\"3\" text=\"NQ\" level=\"-1\" accidental=\"1\"></part>",
      u"<part kind=\"2\" text=\"Kj0z\"></part>",
      u"<part kind=\"4\" text=\"cGlh\" size=\"30.0\" percent=\"80\" style=\"2\"></part>",
  };
  ElementPainter head(nullptr, nullptr);
  for (const Text& element : elements) {
    SCOPED_TRACE(toUtf8(element));
    ElementPainter plain(nullptr, nullptr);
    plain.readAttributes(XmlNode(element, texts::kPartTag), version);
    // The comparison is with what a plain part writes after reading the same element, so it does
    // not depend on the written form matching the literal above character for character.
    const Text written = plain.toAttributeText();

    ElementPainter holding(nullptr, nullptr);
    holding.readAttributes(XmlNode(element, texts::kPartTag), version);
    holding.setCountValue(3);
    holding.setAccidentalColumn(1);
    holding.setSpanSide(2);
    holding.setExtraAdvance(1.5f);
    holding.setSizeRatio(0.8f);
    holding.setPartner(&head);
    holding.setDisplacedForward(1);
    holding.setDrawKey(u"1;2");
    // The side values set above differ from their defaults, so one that slipped into the element
    // would make the two texts unequal.
    EXPECT_EQ(holding.toAttributeText(), written);

    ElementPainter back(nullptr, nullptr);
    back.readAttributes(XmlNode(holding.toAttributeText(), texts::kPartTag), version);
    EXPECT_EQ(back.toAttributeText(), written);
    EXPECT_EQ(back.countValue(), 0);
    EXPECT_EQ(back.partner(), nullptr);
    EXPECT_EQ(back.sizeRatio(), 1.0f);
    EXPECT_FALSE(back.hasLinkLists());
  }
}

// Each link item is offered to the record with its own code, and the best offer stays. The last
// argument is the base priority; a point inside a box ranks one above it.
TEST(ElementPainterTest, HitTestOffersEveryLinkItemWithItsCode) {
  ElementPainter part(nullptr, nullptr);
  addItems(part.editLinks(0), 1);
  addItems(part.editLinks(2), 2);
  part.links(0).item(0)->bounds.set(0, 0, 10, 10);
  part.links(2).item(0)->bounds.set(100, 100, 110, 110);
  part.links(2).item(1)->bounds.set(20, 0, 30, 10);

  PositionRecord inside;
  // The point lies in the box of item 1 in list 2, hence code 2001 and priority 0 + 1. The numbers
  // 1 to 4 differ so that a mix-up shows: barIndex takes the first and partIndex the fourth, while
  // shapeIndex is left unset.
  part.hitTestLinks(25, 5, inside, 1, 2, 3, 4, 0);
  EXPECT_EQ(inside.subPartCode, 2001);
  EXPECT_EQ(inside.priority, 1);
  EXPECT_EQ(inside.barIndex, 1);
  EXPECT_EQ(inside.partIndex, 4);
  EXPECT_EQ(inside.shapeIndex, PositionRecord::kUnset);
  EXPECT_EQ(inside.box.x1, 20.0f);

  // Outside every box the nearest centre wins at the base priority.
  PositionRecord outside;
  // The distance is squared. From (12, 5) to the centre (5, 5) it is 7 * 7 = 49, against 13 * 13 =
  // 169 to the centre (25, 5), so the item with code 0 wins.
  part.hitTestLinks(12, 5, outside, 1, 2, 3, 4, 0);
  EXPECT_EQ(outside.subPartCode, 0);
  EXPECT_EQ(outside.priority, 0);
  EXPECT_EQ(outside.distance, 49.0f);
}

TEST(ElementPainterTest, ClearingLinksAndMarks) {
  ElementPainter part(nullptr, nullptr);
  ElementPainter other(nullptr, nullptr);
  addItems(part.editLinks(3), 1);
  addItems(other.editLinks(2), 1);
  // Partners point at each other across two parts, so both directions are set by hand.
  part.links(3).item(0)->partner = other.links(2).item(0);
  other.links(2).item(0)->partner = part.links(3).item(0);
  part.links(3).item(0)->drawn = true;
  // Clearing the links also resets the pointer held by the partner in the other part, which would
  // otherwise still lead here. It removes no items: item 0 of list 3 is used again below.
  part.clearLinks();
  EXPECT_EQ(other.links(2).item(0)->partner, nullptr);
  part.resetLinkMarks();
  EXPECT_FALSE(part.links(3).item(0)->drawn);

  part.bounds.set(1, 2, 3, 4);
  part.spanDrawn = true;
  // Resets the box and the drawn mark of the span together; the coordinates return to -1 and the
  // box counts as unset.
  part.resetBounds();
  EXPECT_EQ(part.bounds.x1, -1.0f);
  EXPECT_FALSE(part.bounds.isSet);
  EXPECT_FALSE(part.spanDrawn);
}

TEST(ElementPainterTest, LinkTextTopsLeaveOutEmptyLists) {
  ElementPainter part(nullptr, nullptr);
  part.topExtent = 10.0f;
  part.fontHeight = 4.0f;
  // The height is set while the list is still empty. It must not count yet, so the top stays at
  // 108; with one item in the list it is taken off, and 108 - 5 = 103.
  part.editLinks(0).totalHeight = 5.0f;
  EXPECT_EQ(part.links0Top(100.0f), 108.0f);
  addItems(part.editLinks(0), 1);
  EXPECT_EQ(part.links0Top(100.0f), 103.0f);
  // List 1 is still empty, so its top is 108: the height of list 0 does not move it.
  EXPECT_EQ(part.links1Top(100.0f), 108.0f);
}

}  // namespace
}  // namespace vexnor
