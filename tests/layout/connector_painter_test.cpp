/*
 * Checks a list of connector items and the single item behind it. Items enter through insertItem,
 * change through setItemProperties, which takes "key=value" pairs as one text, and answer as text
 * through getItemProperty. The item itself derives its kind from font and label, and writes and
 * reads an attribute text. The tests construct lists and items on nullptr, so no document is set
 * up here. The round-trip test joins both ways by sending one set of values through a list and
 * through the attribute text.
 */
#include "layout/connector_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/text.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/xml_node.h"
#include "support/attribute_round_trip.h"

namespace vexnor {
namespace {

// Appends labelled items "a", "b", ... so positions can be read back.
void fill(ConnectorPainter& list, int count) {
  for (int i = 0; i < count; ++i) {
    // The three zeros are lineCount, level and accidental, in the order in which the insert test
    // reads back 2, -1 and 1. The size goes in as text, so "36" becomes 36.0.
    list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, Text(1, static_cast<char16_t>(u'a' + i)),
                    texts::kElementDefaultFontSpec, u"36");
  }
}

TEST(ConnectorPainterTest, InsertPositionsAppendFrontOrClamp) {
  struct Case {
    int position;
    int expected;
  };
  // With three items in the list, -4 and 7 both land at 3, the end, while -2 and -3 land at 0.
  // Positions 1 and 3 are taken as they are, 3 being the place just after the last item.
  for (const Case& c : {Case{-4, 3}, Case{-2, 0}, Case{-3, 0}, Case{7, 3}, Case{1, 1}, Case{3, 3}}) {
    ConnectorPainter list(nullptr);
    fill(list, 3);
    EXPECT_EQ(list.insertItem(c.position, 2, -1, 1, u"new", u"Serif", u"40"), c.expected) << c.position;
    ASSERT_EQ(list.size(), 4);
    // The item is looked up at the expected index, so an insert that returns the right number but
    // stores the item elsewhere fails as well.
    const ConnectorSpec& made = *list.item(c.expected);
    EXPECT_EQ(made.text, u"new");
    EXPECT_EQ(made.fontSpec, u"Serif");
    EXPECT_EQ(made.size, 40.0f);
    EXPECT_EQ(made.lineCount, 2);
    EXPECT_EQ(made.level, -1);
    EXPECT_EQ(made.accidental, 1);
  }
}

TEST(ConnectorPainterTest, InsertWithUnreadableSizeKeepsTheItemAtTheDefaultSize) {
  ConnectorPainter list(nullptr);
  // "big" is no number, yet the insert still reports index 0: only the size falls back, the item
  // is not refused.
  EXPECT_EQ(list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"x", u"Serif", u"big"), 0);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.item(0)->size, 36.0f);
}

TEST(ConnectorPainterTest, PropertyTextSetsFieldsByKey) {
  struct Case {
    const char16_t* text;
    float size;
    float offsetX;
    int style;
    int level;
    const char16_t* label;
  };
  // Each row starts from a new item "a" of size 36 with the other fields at zero, so it also shows
  // what must stay untouched. The accepted number forms differ by key: size takes "+40" but not
  // "#40", width takes "#2" as 2.0, and style takes neither "2.5" nor "+1". In "text=a=b" only the
  // first '=' parts key from value, which leaves the label "a=b".
  const Case cases[] = {
      {u"size=+40", 40.0f, 0.0f, 0, 0, u"a"},
      // A raw size does not read: that item is skipped, the rest applies.
      {u"size=#40;level=2", 36.0f, 0.0f, 0, 2, u"a"},
      {u"width=#2", 36.0f, 2.0f, 0, 0, u"a"},
      {u"width=#x;level=-3", 36.0f, 0.0f, 0, -3, u"a"},
      {u"style=2", 36.0f, 0.0f, 2, 0, u"a"},
      {u"style=2.5;style=+1", 36.0f, 0.0f, 0, 0, u"a"},
      // Three characters or fewer, no value, no '=', unknown keys: nothing.
      {u"x=1;text=;text;kind=4;transpose=2", 36.0f, 0.0f, 0, 0, u"a"},
      {u"text=a=b;level=1", 36.0f, 0.0f, 0, 1, u"a=b"},
  };
  for (const Case& c : cases) {
    ConnectorPainter list(nullptr);
    fill(list, 1);
    list.setItemProperties(nullptr, 0, c.text);
    const ConnectorSpec& item = *list.item(0);
    EXPECT_EQ(item.size, c.size) << toUtf8(c.text);
    EXPECT_EQ(item.offsetX, c.offsetX) << toUtf8(c.text);
    EXPECT_EQ(item.style, c.style) << toUtf8(c.text);
    EXPECT_EQ(item.level, c.level) << toUtf8(c.text);
    EXPECT_EQ(item.text, c.label) << toUtf8(c.text);
  }
}

TEST(ConnectorPainterTest, PropertyTextOnAnIndexOutsideTheListDoesNothing) {
  ConnectorPainter list(nullptr);
  fill(list, 2);
  // Index 2 is the first one past a list of two, and -1 the last one before it.
  list.setItemProperties(nullptr, 2, u"text=zz");
  list.setItemProperties(nullptr, -1, u"text=zz");
  EXPECT_EQ(list.item(0)->text, u"a");
  EXPECT_EQ(list.item(1)->text, u"b");
}

TEST(ConnectorPainterTest, PropertyQueriesAnswerTheStoredFields) {
  ConnectorPainter list(nullptr);
  fill(list, 1);
  list.setItemProperties(nullptr, 0, u"link=3;accidental=2;level=-1;style=2;width=#5");
  struct Case {
    const char16_t* key;
    const char16_t* expected;
  };
  // Numbers answer as text, the size with a decimal place and the whole numbers without. The width
  // was set to 5 just above and still answers empty, as do height and kind, so an empty answer
  // does not mean that the field is unset.
  for (const Case& c :
       {Case{texts::kKeyText, u"a"}, Case{texts::kKeyFont, texts::kElementDefaultFontSpec},
        Case{texts::kKeySize, u"36.0"}, Case{texts::kKeyLevel, u"-1"}, Case{texts::kKeyLink, u"3"},
        Case{texts::kKeyAccidental, u"2"}, Case{texts::kKeyStyle, u"2"}, Case{texts::kKeyWidth, u""},
        Case{texts::kKeyHeight, u""}, Case{texts::kKeyKind, u""}}) {
    EXPECT_EQ(list.getItemProperty(0, c.key), c.expected) << toUtf8(c.key);
  }
  EXPECT_EQ(list.getItemProperty(1, texts::kKeyText), u"");
  EXPECT_EQ(list.getItemProperty(-1, texts::kKeyText), u"");
}

TEST(ConnectorSpecTest, KindComesFromFontAndLabel) {
  struct Case {
    const char16_t* font;
    const char16_t* label;
    int kind;
  };
  // The cases keep only the view's pointer and not its length, so the text behind it has to end in
  // a zero character for the assignment to fontSpec to stop in the right place.
  const TextView font = texts::kElementDefaultFontSpec;
  const Case cases[] = {
      {font.data(), texts::kBraceOpenLabel, 2},
      {font.data(), texts::kBraceCloseLabel, -2},
      {font.data(), texts::kArcOpenLabelAlt, 4},
      {font.data(), texts::kArcCloseLabel, -4},
      {font.data(), texts::kDashCloseLabel, -9},
      {font.data(), texts::kColumnOpenLabel, 10},
      {font.data(), u"|:anything", 10},
      {font.data(), texts::kColumnCloseLabelAlt, -10},
      {font.data(), u"plain label", ConnectorSpec::kLabelKind},
      {u"Other Font", texts::kBraceOpenLabel, ConnectorSpec::kLabelKind},
  };
  // The same brace label gives 2 in the default element font and kLabelKind in another font, so
  // the font decides first whether the label counts. Where the table has both an opening and a
  // closing label, the closing one gives the negated number, as with 4 and -4.
  for (const Case& c : cases) {
    ConnectorSpec spec(nullptr);
    spec.fontSpec = c.font;
    spec.text = c.label;
    spec.parseKind();
    EXPECT_EQ(spec.kind, c.kind) << toUtf8(c.label);
  }
}

TEST(ConnectorSpecTest, AttributeTextReadsBackAsWritten) {
  ConnectorSpec spec(nullptr);
  // The label holds quotes, angle brackets, '=' and ';', characters that have a meaning of their
  // own in attribute or property text, so it reads back whole only if writer and reader agree on
  // how to escape them.
  spec.text = u"<font=Serif>a \"b\"; c";
  spec.fontSpec = u"Serif:bold";
  spec.size = 30.5f;
  spec.level = -2;
  spec.lineCount = 1;
  spec.accidental = 3;
  spec.offsetX = 2.5f;
  // -0.1 has no exact binary form. The exact comparison further down therefore needs enough digits
  // in the written text to give the same float again.
  spec.offsetY = -0.1f;
  spec.style = 2;

  const Text written = spec.toAttributeText(2);
  EXPECT_TRUE(written.starts_with(texts::kConnectorOpening));
  EXPECT_TRUE(written.ends_with(texts::kConnectorClosing));
  const XmlNode node(written, texts::kConnectorTag);
  // The 2 handed to toAttributeText is expected under the kind key, although the test sets no kind
  // on the item.
  EXPECT_EQ(node.getAttribute(texts::kKeyKind), u"2");

  ConnectorSpec back(nullptr);
  back.readAttributes(node, texts::kProgramVersion);
  EXPECT_EQ(back.text, spec.text);
  EXPECT_EQ(back.fontSpec, spec.fontSpec);
  EXPECT_EQ(back.size, spec.size);
  EXPECT_EQ(back.level, spec.level);
  EXPECT_EQ(back.lineCount, spec.lineCount);
  EXPECT_EQ(back.accidental, spec.accidental);
  EXPECT_EQ(back.offsetX, spec.offsetX);
  EXPECT_EQ(back.offsetY, spec.offsetY);
  EXPECT_EQ(back.style, spec.style);
  // Written again, the item gives the same text: nothing drifts per save.
  EXPECT_EQ(back.toAttributeText(2), written);
}

TEST(ConnectorSpecTest, EveryAttributeAppliesWritesReadsAndAnswers) {
  using test_support::fieldText;
  using Case = test_support::AttributeCase<ConnectorSpec>;
  // Width and height are typed with '#' and come back without it. They are also the two rows that
  // end in false, and the two of these keys for which getItemProperty gives an empty text.
  const Case cases[] = {
      {texts::kKeyLevel, u"-2", u"-2", fieldText<&ConnectorSpec::level>},
      {texts::kKeyText, u"a \"b\" <c>", u"a \"b\" <c>", fieldText<&ConnectorSpec::text>},
      {texts::kKeyFont, u"Serif:bold", u"Serif:bold", fieldText<&ConnectorSpec::fontSpec>},
      {texts::kKeySize, u"30.5", u"30.5", fieldText<&ConnectorSpec::size>},
      {texts::kKeyLink, u"1", u"1", fieldText<&ConnectorSpec::lineCount>},
      {texts::kKeyAccidental, u"3", u"3", fieldText<&ConnectorSpec::accidental>},
      {texts::kKeyWidth, u"#2.5", u"2.5", fieldText<&ConnectorSpec::offsetX>, false},
      {texts::kKeyHeight, u"#-0.1", u"-0.1", fieldText<&ConnectorSpec::offsetY>, false},
      {texts::kKeyStyle, u"2", u"2", fieldText<&ConnectorSpec::style>},
  };
  test_support::checkAttributeRoundTrip<ConnectorSpec>(
      cases, {
                 .make = [] { return std::make_unique<ConnectorSpec>(nullptr); },
                 // Through a list, which measures typed offsets.
                 .apply =
                     [](ConnectorSpec& spec, TextView key, TextView value) {
                       ConnectorPainter list(nullptr);
                       // The list owns its items, so a copy goes in, is changed there and is
                       // copied back before the list is destroyed at the end of the lambda.
                       list.items.push_back(std::make_unique<ConnectorSpec>(spec));
                       list.setItemProperties(nullptr, 0, Text(key) + u"=" + Text(value));
                       spec = *list.item(0);
                     },
                 .get = [](const ConnectorSpec& spec, TextView key) -> std::optional<Text> {
                   ConnectorPainter list(nullptr);
                   list.items.push_back(std::make_unique<ConnectorSpec>(spec));
                   Text answer = list.getItemProperty(0, key);
                   // An empty text counts as no answer here, so a field that holds an empty text
                   // could not be told from a key that is not answered.
                   if (answer.empty()) return std::nullopt;
                   return answer;
                 },
                 .write = [](const ConnectorSpec& spec) { return spec.toAttributeText(2); },
                 .writeEvery =
                     [](const ConnectorSpec& spec) {
                       return spec.toAttributeText(2, attributes::WrittenForm::kEvery);
                     },
                 .read =
                     [](ConnectorSpec& spec, TextView element) {
                       spec.readAttributes(XmlNode(element, texts::kConnectorTag), texts::kProgramVersion);
                     },
                 .placeKeys = {texts::kKeyKind},
             });
}

TEST(ConnectorPainterTest, ClearingPartnerLinksLeavesNoReferenceIntoTheList) {
  ConnectorPainter first(nullptr);
  fill(first, 1);
  ConnectorPainter second(nullptr);
  fill(second, 1);
  // The two items point at each other from separate lists. Clearing the first list's links has to
  // reach through its partner and reset the pointer in the second list, which would otherwise
  // dangle once the first list is gone.
  first.item(0)->partner = second.item(0);
  second.item(0)->partner = first.item(0);
  first.clearPartnerLinks();
  EXPECT_EQ(second.item(0)->partner, nullptr);

  first.item(0)->drawn = true;
  first.clearDrawnFlags();
  EXPECT_FALSE(first.item(0)->drawn);
}

}  // namespace
}  // namespace vexnor
