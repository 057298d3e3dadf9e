/*
 * Tests the row record of a document: its properties set from text, its measurements, the name it
 * shows, its document element and its type checks. Property text fills the fields and returns text
 * for the row's events to follow; applyFont then turns font size, type and percentages into
 * lengths with the hub's font. selectText remembers a name in one call and picks from it in later
 * ones, so the order of calls on one row matters. The fixture supplies the state, the hub and a
 * block list, and tests that measure nothing pass a null hub or use a bare record.
 */
#include "model/item_record.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/diagnostics.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "model/attribute_table.h"
#include "model/document_settings.h"
#include "model/document_state_fixture.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"
#include "support/attribute_round_trip.h"
#include "support/diagnostic_capture.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

// Adds a block list to the document state fixture, and helpers that measure text with the same hub
// as the rows, so expected sizes come from the same font metrics.
class ItemRecordTest : public test_support::DocumentStateTest {
 protected:
  // The state and hub come from the base fixture, so its setup has to run before the block list is
  // given them.
  void SetUp() override {
    DocumentStateTest::SetUp();
    blocks_.setContext(state_.get(), hub_.get());
  }
  // Runs in the reverse order of the setup: the blocks go before the base fixture takes down the
  // state and hub they were given.
  void TearDown() override {
    blocks_.clearBlocks();
    DocumentStateTest::TearDown();
  }

  // A row of this state in the text font.
  ItemRecord newRow() {
    ItemRecord row;
    row.appState = state_.get();
    row.fontSpec = texts::kTextFontSpec;
    return row;
  }
  // The font height of the text font at a size.
  float fontHeight(float size) {
    // The font and size stay set on the hub after the call, so a later measurement in the current
    // font uses them.
    hub_->setFont(texts::kTextFontSpec);
    hub_->setFontSize(size);
    return static_cast<float>(hub_->getFontHeight());
  }
  // Like fontHeight, this changes the hub's current font. A test that checks the size applyFont
  // has set must ask the hub before calling it.
  float textWidth(float size, TextView text) {
    hub_->setFont(texts::kTextFontSpec);
    hub_->setFontSize(size);
    return static_cast<float>(hub_->getTextWidth(text));
  }

  TextBlockList blocks_;
};

TEST_F(ItemRecordTest, NewRowHasTheDefaults) {
  const ItemRecord row;
  EXPECT_EQ(row.fontSize, 25.0f);
  EXPECT_EQ(row.velocity, 120);
  EXPECT_TRUE(row.shown);
  EXPECT_EQ(row.topGap, 20.0f);
  EXPECT_EQ(row.id, 0);
  EXPECT_EQ(row.groupId, 0);
  EXPECT_EQ(row.program, texts::kRowDefaultProgram);
  EXPECT_TRUE(row.name.empty());
  EXPECT_FALSE(row.namePart.has_value());
  EXPECT_EQ(row.barShiftPercent, 0);
  EXPECT_EQ(row.topGap, 20.0f);
}

// ---- Properties ----

TEST_F(ItemRecordTest, PropertyTextSetsFieldsByKey) {
  ItemRecord row = newRow();
  // Parts are split at semicolons, so a name may hold a bar and a tuning may hold spaces. The font
  // follows an unknown key to show that such a key does not end the reading.
  row.applyAttributes(
      u"name=Violin|Vln.;type=-3;fontsize=30.5;id=1765861234511;group=-7;program=41;kind=2;"
      u"marka=3;markb=-3;clef=bass;subrow=1;layoutc=4;velocity=90;extra=6;tuning=E2 A2 D3 G3 B3 E4;"
      u"lengtha=12;lengthb=50%;unknown=1;font=Fixed Serif Bold",
      hub_.get());
  EXPECT_EQ(row.name, u"Violin|Vln.");
  EXPECT_EQ(row.type, -3);
  EXPECT_EQ(row.fontSize, 30.5f);
  // The id does not fit in 32 bits, so reading it as a plain int would lose it.
  EXPECT_EQ(row.id, 1765861234511);
  EXPECT_EQ(row.groupId, -7);
  EXPECT_EQ(row.program, u"41");
  EXPECT_EQ(row.kind, 2);
  EXPECT_EQ(row.layoutCodeA, 3);
  EXPECT_EQ(row.layoutCodeB, -3);
  EXPECT_EQ(row.clef, u"bass");
  EXPECT_EQ(row.subRowCode, 1);
  EXPECT_EQ(row.layoutCodeC, 4);
  EXPECT_EQ(row.velocity, 90);
  EXPECT_EQ(row.extraCode, 6);
  EXPECT_EQ(row.tuning, u"E2 A2 D3 G3 B3 E4");
  EXPECT_EQ(row.lengthTextA, u"12");
  EXPECT_EQ(row.lengthTextB, u"50%");
  EXPECT_EQ(row.fontSpec, u"Fixed Serif Bold");
}

TEST_F(ItemRecordTest, UnreadableNumbersAndEmptyValuesAreSkipped) {
  ItemRecord row = newRow();
  row.name = u"Kept";
  test_support::DiagnosticCapture collector;
  row.applyAttributes(u"type=x;velocity=;name=;kind=2;fontsize=big;id=12a;group=5", hub_.get());
  EXPECT_EQ(row.type, 0);
  EXPECT_EQ(row.velocity, 120);
  EXPECT_EQ(row.name, u"Kept");
  EXPECT_EQ(row.kind, 2);
  EXPECT_EQ(row.fontSize, 25.0f);
  EXPECT_EQ(row.id, 0);
  EXPECT_EQ(row.groupId, 5);
  // One report for each unreadable number: type, fontsize and id. The empty velocity and name are
  // skipped without one.
  EXPECT_EQ(collector.size(), 3u);
}

TEST_F(ItemRecordTest, FontSizesNoFontCanHaveAreSkipped) {
  // 1e39 is beyond the range of a float, while 3e38 and -20000 fit in one and must be refused as
  // font sizes.
  for (const char16_t* text : {u"fontsize=3e38", u"fontsize=-20000", u"fontsize=1e39"}) {
    ItemRecord row = newRow();
    test_support::DiagnosticCapture collector;
    // The empty result matters as much as the kept size: a refused size must not be handed on to
    // the events.
    EXPECT_EQ(row.applyAttributes(text, hub_.get()), Text()) << toUtf8(text);
    EXPECT_EQ(row.fontSize, 25.0f) << toUtf8(text);
  }
}

// The steps run on one row, so each toggle depends on the step before it. Apart from "toggle", the
// value 1 switches the sync on, and 0 or 2 switches it off.
TEST_F(ItemRecordTest, NameSyncToggles) {
  ItemRecord row = newRow();
  struct Step {
    const char16_t* value;
    int expected;
  };
  for (const Step& step : {Step{u"toggle", 1}, Step{u"toggle", 0}, Step{u"1", 1}, Step{u"2", 0},
                           Step{u"toggle", 1}, Step{u"0", 0}}) {
    row.applyAttributes(Text(u"namesync=") + step.value, nullptr);
    EXPECT_EQ(row.syncName, step.expected) << toUtf8(step.value);
  }
}

TEST_F(ItemRecordTest, TopGapValues) {
  struct Case {
    const char16_t* current;
    const char16_t* value;
    const char16_t* expected;
  };
  // A leading plus adds to the old number and writes the sum with a decimal, with text that is no
  // number counting as 0. Percent signs are dropped wherever they stand, so "+%1%" on 2.5 gives
  // 3.5. A minus is part of the value: -4 replaces the 10 and is not subtracted from it.
  for (const Case& c :
       {Case{u"10", u"+5", u"15.0"}, Case{u"10", u"+x", u"10.0"}, Case{u"10", u"50%", u"50"},
        Case{u"abc", u"+5", u"5.0"}, Case{u"2.5", u"+%1%", u"3.5"}, Case{u"10", u"-4", u"-4"}}) {
    ItemRecord row = newRow();
    row.topGapPercent = c.current;
    row.applyAttributes(Text(u"topgap=") + c.value, nullptr);
    EXPECT_EQ(row.topGapPercent, c.expected) << toUtf8(c.current) << " " << toUtf8(c.value);
  }
}

// The returned text tells the events what to take over. A type change discards what was gathered
// before it, so a font set ahead of the type is not handed on, but one set after it is. The order
// of the keys therefore matters.
TEST_F(ItemRecordTest, TypeFontAndSizeAskTheEventsToFollow) {
  struct Case {
    const char16_t* text;
    Text expected;
  };
  const Text typeChange = texts::kRowEventTypeChange;
  for (const Case& c : {
           Case{u"name=A;velocity=3", Text()},
           Case{u"type=1", typeChange},
           Case{u"font=Serif;type=1", typeChange},
           Case{u"type=1;font=Serif", typeChange + u"font=Serif;"},
           Case{u"fontsize=30", Text(u"size=30.0;")},
           Case{u"type=bad", Text()},
       }) {
    ItemRecord row = newRow();
    EXPECT_EQ(row.applyAttributes(c.text, nullptr), c.expected) << toUtf8(c.text);
  }
}

// The event-property text a row hands on is read by the events themselves.
TEST_F(ItemRecordTest, EventsReadTheFontAndSizeARowHandsOn) {
  // Joins the two halves of the exchange: the text returned by the row goes unchanged into the
  // event, so a key the event did not know would show here.
  ItemRecord row = newRow();
  const Text handedOn = row.applyAttributes(u"font=Serif;fontsize=30", nullptr);
  LayoutNode event(state_.get(), hub_.get());
  event.addMainPart(0, 0, u"1");
  // A second part beside the main one shows that the font reaches both.
  event.addPart(LayoutNode::kAppend, 4, 0, 0, u"text");
  event.applyProperties(-1, -1, handedOn, 1);
  EXPECT_EQ(event.getPart(0)->fontSpec, u"Serif");
  EXPECT_EQ(event.getPart(1)->fontSpec, u"Serif");
  EXPECT_EQ(event.getPart(0)->size, 30.0f) << "the head takes the row's size";
}

// ---- Font ----

TEST_F(ItemRecordTest, LineHeightFollowsTheType) {
  // Measured at size 25, the size of a new row, before the loop changes the zoom.
  const float h = fontHeight(25.0f);
  ASSERT_GT(h, 0.0f);
  struct Case {
    int type;
    float zoom;
    float lineHeight;
  };
  // Staff and tablature rows take the line height whose lines pass through their heads: the
  // heads stack in slots of the note font's height and two gaps, both at the row's size (25),
  // a gap being 0.3 zoom at size 36. At zoom 10 a staff head's slot is 25/6 (the staff font
  // has no height), its lines two slots apart and the staff four fifths of the line height:
  // 125/3. A tablature head's slot is 13 + 25/6 (the small font is half an em high, rounded),
  // its strings one slot apart: 5 x 103/6 / 0.8.
  // Without a zoom the staff font gives no slot and the row's own font decides.
  const float tablature = 5.0f * (103.0f / 6.0f) / 0.8f;
  // The numbers at zoom 10: a gap is 0.3 x 10 x 25/36, so two gaps are 25/6. Staff lines are two
  // slots, or 25/3, apart; four spaces make 100/3, and dividing by 0.8 gives 125/3. The types
  // without such lines use a plain multiple of the font height.
  for (const Case& c : {Case{-4, 10.0f, h * 5.4f}, Case{-3, 10.0f, 125.0f / 3.0f}, Case{-2, 10.0f, tablature},
                        Case{-1, 10.0f, tablature}, Case{-3, 0.0f, h * 5.4f}, Case{0, 10.0f, h * 2.4f},
                        Case{1, 10.0f, h * 1.4f}, Case{3, 10.0f, h * 1.4f}}) {
    // The row reads the zoom from the state, so it has to be set before applyFont.
    state_->zoom = c.zoom;
    ItemRecord row = newRow();
    row.type = c.type;
    row.applyFont(hub_.get());
    EXPECT_FLOAT_EQ(row.lineHeight, c.lineHeight) << c.type << " at zoom " << c.zoom;
  }
}

TEST_F(ItemRecordTest, FontSizeIsScaledByTheDocument) {
  setScalePercent(200);
  ItemRecord row = newRow();
  row.applyFont(hub_.get());
  // applyFont leaves the scaled size on the hub: 25 at 200 percent is 50. The row's own fontSize
  // is not what is compared here.
  EXPECT_EQ(hub_->getFontSize(), 50.0f);
  EXPECT_FLOAT_EQ(row.lineHeight, fontHeight(50.0f) * 2.4f);

  // A settings line not yet read counts as the default percent.
  setScalePercent(-1);
  row.applyFont(hub_.get());
  EXPECT_EQ(hub_->getFontSize(), 25.0f);
}

TEST_F(ItemRecordTest, TopGapAndLengthsFromTheLineHeight) {
  ItemRecord row = newRow();
  row.applyFont(hub_.get());
  // Kept from the first measurement. The later calls change neither type nor size, so the line
  // height stays the same.
  const float line = row.lineHeight;
  ASSERT_GT(line, 0.0f);

  struct Case {
    const char16_t* text;
    float length;
  };
  // A percentage counts only with its sign at the very end, so "50%" is half the line height while
  // "5%0" and "%5" give 0. A plain number is a length of its own and may be negative.
  for (const Case& c : {Case{u"50%", line / 2.0f}, Case{u"5%0", 0.0f}, Case{u"%5", 0.0f}, Case{u"", 0.0f},
                        Case{u"12", 12.0f}, Case{u"-1.5", -1.5f}, Case{u"abc", 0.0f}, Case{u"x%", 0.0f}}) {
    row.lengthTextA = c.text;
    row.lengthTextB = c.text;
    row.applyFont(hub_.get());
    EXPECT_FLOAT_EQ(row.lengthA, c.length) << toUtf8(c.text);
    EXPECT_FLOAT_EQ(row.lengthB, c.length) << toUtf8(c.text);
  }

  // The gap text is a percentage without a sign, unlike the lengths above: "50" is half a line
  // here, not 50 units.
  row.topGapPercent = u"50";
  row.applyFont(hub_.get());
  EXPECT_FLOAT_EQ(row.topGap, line / 2.0f);
  row.topGapPercent = u"wide";
  row.applyFont(hub_.get());
  // Unreadable text sets the gap to 0 and does not leave the value of the previous call.
  EXPECT_EQ(row.topGap, 0.0f);
  // A share too large for a float reads like no number: no infinite gap.
  row.topGapPercent = u"340000000000000000000000000000000000000";
  row.applyFont(hub_.get());
  EXPECT_EQ(row.topGap, 0.0f);
  row.topGapPercent = u"-340000000000000000000000000000000000000";
  row.applyFont(hub_.get());
  EXPECT_EQ(row.topGap, 0.0f);
  // A row inside a group has no gap of its own.
  row.topGapPercent = u"50";
  // The text still asks for half a line, so the 0 below comes from the group alone.
  row.groupId = 1765861234511;
  row.applyFont(hub_.get());
  EXPECT_EQ(row.topGap, 0.0f);
}

TEST_F(ItemRecordTest, LengthsTooLargeForAFloatAreZero) {
  ItemRecord row = newRow();
  // The percentage itself just fits in a float, so the line must be higher than 100 for the
  // product to overflow. At a line height of 200 it would be 6.8e38, past the limit of about
  // 3.4e38.
  row.fontSize = 4000.0f;
  row.lengthTextA = u"340000000000000000000000000000000000000%";
  row.lengthTextB = u"-340000000000000000000000000000000000000%";
  row.applyFont(hub_.get());
  // Guards the setup: with a lower line the shares would fit and the test would show nothing.
  ASSERT_GT(row.lineHeight, 100.0f);
  EXPECT_EQ(row.lengthA, 0.0f);
  EXPECT_EQ(row.lengthB, 0.0f);
}

TEST_F(ItemRecordTest, ZeroFontSizeGivesZeroLengths) {
  ItemRecord row = newRow();
  row.fontSize = 0.0f;
  row.topGapPercent = u"50";
  row.lengthTextA = u"50%";
  row.applyFont(hub_.get());
  // With no line height, each percentage comes to 0, and the gap loses the 20 it has in a new row.
  EXPECT_EQ(row.lineHeight, 0.0f);
  EXPECT_EQ(row.topGap, 0.0f);
  EXPECT_EQ(row.lengthA, 0.0f);

  // And without a drawing context at all.
  ItemRecord unmeasured = newRow();
  unmeasured.topGapPercent = u"50";
  // A null hub is accepted and gives zero measurements, so the row does not keep its starting gap.
  unmeasured.applyFont(nullptr);
  EXPECT_EQ(unmeasured.lineHeight, 0.0f);
  EXPECT_EQ(unmeasured.topGap, 0.0f);
  EXPECT_EQ(unmeasured.headWidth, 0.0f);
}

TEST_F(ItemRecordTest, HeadRowsGetDefaultClefAndHeadWidth) {
  // The expected width of a head without a clef: the measured text and a fifth more.
  const float headWidth = textWidth(25.0f, texts::kRowHeadMeasureText) * 1.2f;
  ASSERT_GT(headWidth, 0.0f);
  // A staff or tablature head holds a clef at the staff's size and a staff space after it:
  // on fixed metrics a clef is two spaces wide, a space a fifth of the line height.
  constexpr float kClefColumn = -1.0f;
  struct Case {
    int type;
    int kind;
    const char16_t* clef;
    const char16_t* expectedClef;
    float expectedWidth;
  };
  // A default clef is filled in only where the clef is empty, the kind is 0 and the type has one,
  // so "alto" stays. Rows of kind 1 or 2 get neither clef nor head width.
  for (const Case& c :
       {Case{-3, 0, u"", texts::kRowDefaultClefB, kClefColumn},
        Case{-2, 0, u"", texts::kRowDefaultClefA, kClefColumn},
        Case{-1, 0, u"", texts::kRowDefaultClefA, kClefColumn}, Case{-1, 0, u"alto", u"alto", kClefColumn},
        Case{0, 0, u"", u"", headWidth}, Case{-3, 2, u"", u"", 0.0f}, Case{-2, 1, u"", u"", 0.0f}}) {
    ItemRecord row = newRow();
    row.type = c.type;
    row.kind = c.kind;
    row.clef = c.clef;
    row.applyFont(hub_.get());
    EXPECT_EQ(row.clef, c.expectedClef) << c.type << " " << c.kind;
    // The -1 is a marker that no real width can equal; it selects this check. Two spaces for the
    // clef and one after it make three fifths of the line height.
    if (c.expectedWidth == kClefColumn) {
      // Text widths are measured in whole units.
      EXPECT_NEAR(row.headWidth, 3.0f * row.lineHeight / 5.0f, 1.0f) << c.type;
      // Shows that the width comes from the clef and not from the head text.
      EXPECT_GT(row.headWidth, headWidth) << c.type;
    } else {
      EXPECT_FLOAT_EQ(row.headWidth, c.expectedWidth) << c.type << " " << c.kind;
    }
  }
}

// ---- Shown name ----

TEST_F(ItemRecordTest, SyncedNameComesFromTheLinkedBlockAndGoesIntoThePart) {
  ItemRecord row = newRow();
  // The first block carries this number as its anchor, which links it to the row.
  row.id = 1765861234511;
  row.name = u"Own name";
  row.syncName = 1;
  // The linked block is the first block of the list.
  blocks_.insertBlock(0, 0, u"rowname", u"size=30.0;text=Flute;anchor=1765861234511");
  blocks_.insertBlock(1, 0, u"other", u"size=30.0;text=Other");
  ElementPainter part(state_.get(), hub_.get());
  // A blank part may be filled with the synced name. A part with a text of its own would keep it,
  // as the next test shows.
  part.nameText = texts::kBlankText;

  std::array<float, 2> size{};
  EXPECT_EQ(row.selectText(blocks_, &part, false, size, 0), u"Flute");
  EXPECT_EQ(part.nameText, u"Flute");
  // The sync is used up by this call: the row takes over the block's text as its own name and
  // clears the flag.
  EXPECT_EQ(row.syncName, 0);
  EXPECT_EQ(row.name, u"Flute");
  EXPECT_EQ(row.namePart, Text(u"Flute"));
}

TEST_F(ItemRecordTest, SyncedNameWithoutBlockIsTheRowName) {
  ItemRecord row = newRow();
  row.id = 1765861234511;
  row.name = u"Oboe";
  row.syncName = 1;
  // The block list is empty in this test, so no anchor can match and the row's own name is used.
  ElementPainter part(state_.get(), hub_.get());
  std::array<float, 2> size{};
  EXPECT_EQ(row.selectText(blocks_, &part, false, size, 0), u"Oboe");
  EXPECT_EQ(part.nameText, u"Oboe");

  // A part that already has a text keeps it, and the name stays to be synced.
  ItemRecord other = newRow();
  other.name = u"Oboe";
  other.syncName = 1;
  // The same part is used again with a text of its own. That text is returned, and the flag stays
  // set because nothing was synced.
  part.nameText = u"Cor anglais";
  EXPECT_EQ(other.selectText(blocks_, &part, false, size, 0), u"Cor anglais");
  EXPECT_EQ(other.syncName, 1);
}

TEST_F(ItemRecordTest, FullNameOnTheFirstLineShortNameLater) {
  // One row serves the whole test because it holds the remembered name between the calls.
  ItemRecord row = newRow();
  ElementPainter first(state_.get(), hub_.get());
  first.nameText = u"Violin|Vln.";
  ElementPainter later(state_.get(), hub_.get());
  std::array<float, 2> size{};

  // The call with the part that holds the name stores both alternatives. The later calls pass true
  // to use that memory, and the last argument picks: 0 gives the text before the bar, -1 the text
  // after it.
  EXPECT_EQ(row.selectText(blocks_, &first, false, size, 0), u"Violin");
  EXPECT_EQ(row.selectText(blocks_, &later, true, size, -1), u"Vln.");
  EXPECT_EQ(row.selectText(blocks_, &later, true, size, 0), u"Violin");
  // Forgetting the remembered part leaves nothing to show.
  EXPECT_EQ(row.selectText(blocks_, &later, false, size, -1), u"");

  // A remembered name with one alternative shows nothing on later lines.
  first.nameText = u"Piano";
  // The new part replaces the memory that the call above had cleared.
  EXPECT_EQ(row.selectText(blocks_, &first, false, size, 0), u"Piano");
  EXPECT_EQ(row.selectText(blocks_, &later, true, size, -1), u"");
  // An index past the alternatives gives empty text, as the missing short name does.
  EXPECT_EQ(row.selectText(blocks_, &later, true, size, 5), u"");
  EXPECT_EQ(row.selectText(blocks_, &later, true, size, 0), u"Piano");
}

TEST_F(ItemRecordTest, ShownNameIsMeasuredInThePartsFont) {
  setScalePercent(200);
  ItemRecord row = newRow();
  ElementPainter part(state_.get(), hub_.get());
  part.fontSpec = texts::kTextFontSpec;
  part.size = 20.0f;
  part.nameText = u"A\nBBB|Short";
  std::array<float, 2> size{};
  // Only the alternative that is shown is measured, so "Short" adds nothing to the size.
  EXPECT_EQ(row.selectText(blocks_, &part, false, size, 0), u"A\nBBB");
  // Size 20 at 200 percent is 40. The width is that of the wider line, and the height is that of
  // two lines.
  EXPECT_EQ(size[0], textWidth(40.0f, u"BBB"));
  EXPECT_EQ(size[1], fontHeight(40.0f) * 2.0f);

  // Without a part the name is measured in the current font.
  ItemRecord synced = newRow();
  synced.name = u"Tuba";
  synced.syncName = 1;
  size = {};
  // The current font is the one the helper calls above left on the hub, so the check asks only for
  // some width.
  EXPECT_EQ(synced.selectText(blocks_, nullptr, false, size, 0), u"Tuba");
  EXPECT_GT(size[0], 0.0f);
}

// ---- Document element ----

TEST_F(ItemRecordTest, ElementRoundTripKeepsEveryAttribute) {
  ItemRecord row = newRow();
  // The fields are set directly because property text would be split at the semicolon. The quotes,
  // angle brackets, ampersand and line break must all survive being stored in an attribute.
  row.name = u"Guitar; \"lead\" <1> & |Gtr.\nline two";
  row.type = -2;
  row.syncName = 1;
  row.fontSpec = u"Fixed Serif Bold Italic";
  row.fontSize = 27.5f;
  row.topGapPercent = u"35";
  row.lengthTextA = u"50%";
  row.lengthTextB = u"7.5";
  row.id = 1765861234511;
  row.groupId = 1765861230011;
  row.program = u"p25";
  row.kind = 2;
  row.layoutCodeA = 4;
  row.layoutCodeB = -4;
  row.clef = u"tab;x";
  row.subRowCode = 2;
  row.layoutCodeC = 9;
  row.velocity = 64;
  row.extraCode = -3;
  row.tuning = u"D2 A2 D3 G3 B3 E4";

  const Text element = row.toAttributeText();
  ASSERT_TRUE(element.starts_with(texts::kRowOpening));
  ASSERT_TRUE(element.ends_with(texts::kRowClosing));

  // Starts as a bare record with only the state set, so the font and the other values have to come
  // from the element.
  ItemRecord read;
  read.appState = state_.get();
  read.readElement(XmlNode(element, texts::kRowTag), texts::kProgramVersion, hub_.get());
  // Writing again and comparing the whole text covers the attributes that have no check of their
  // own below.
  EXPECT_EQ(read.toAttributeText(), element);
  EXPECT_EQ(read.name, row.name);
  EXPECT_EQ(read.clef, row.clef);
  EXPECT_EQ(read.fontSize, 27.5f);
  EXPECT_EQ(read.id, 1765861234511);
  EXPECT_EQ(read.velocity, 64);

  // Attributes are in the documented order and plain numbers are readable.
  XmlNode node(element, texts::kRowTag);
  EXPECT_EQ(node.getAttribute(texts::kRowKeyFontSize), u"27.5");
  EXPECT_EQ(node.getAttribute(texts::kRowKeyTopGap), u"35");
  EXPECT_LT(element.find(u" name="), element.find(u" type="));
  EXPECT_LT(element.find(u" extra="), element.find(u" tuning="));
}

// Takes each attribute through applying, writing, reading and answering by name. It runs without
// the fixture, so none of these steps may need a state or a hub.
TEST(ItemRecordAttributes, EveryAttributeAppliesWritesReadsAndAnswers) {
  using test_support::fieldText;
  using Case = test_support::AttributeCase<ItemRecord>;
  // Each line gives a key, its texts and the field it belongs to. A new attribute needs a line
  // here to be covered.
  const Case cases[] = {
      {texts::kRowKeyName, u"Guitar \"lead\" <1> & |Gtr.\nline two", u"Guitar \"lead\" <1> & |Gtr.\nline two",
       fieldText<&ItemRecord::name>},
      {texts::kRowKeyType, u"-2", u"-2", fieldText<&ItemRecord::type>},
      {texts::kRowKeySyncName, u"1", u"1", fieldText<&ItemRecord::syncName>},
      {texts::kRowKeyFont, u"Fixed Serif Bold", u"Fixed Serif Bold", fieldText<&ItemRecord::fontSpec>},
      {texts::kRowKeyFontSize, u"27.5", u"27.5", fieldText<&ItemRecord::fontSize>},
      {texts::kRowKeyTopGap, u"35", u"35", fieldText<&ItemRecord::topGapPercent>},
      {texts::kRowKeyLengthA, u"50%", u"50%", fieldText<&ItemRecord::lengthTextA>},
      {texts::kRowKeyLengthB, u"7.5", u"7.5", fieldText<&ItemRecord::lengthTextB>},
      {texts::kRowKeyId, u"1765861234511", u"1765861234511", fieldText<&ItemRecord::id>},
      {texts::kRowKeyGroup, u"1765861230011", u"1765861230011", fieldText<&ItemRecord::groupId>},
      {texts::kRowKeyProgram, u"p25", u"p25", fieldText<&ItemRecord::program>},
      {texts::kRowKeyKind, u"2", u"2", fieldText<&ItemRecord::kind>},
      {texts::kRowKeyMarkA, u"4", u"4", fieldText<&ItemRecord::layoutCodeA>},
      {texts::kRowKeyMarkB, u"-4", u"-4", fieldText<&ItemRecord::layoutCodeB>},
      {texts::kRowKeyClef, u"tab x", u"tab x", fieldText<&ItemRecord::clef>},
      {texts::kRowKeySubRow, u"2", u"2", fieldText<&ItemRecord::subRowCode>},
      {texts::kRowKeyLayoutC, u"9", u"9", fieldText<&ItemRecord::layoutCodeC>},
      {texts::kRowKeyVelocity, u"64", u"64", fieldText<&ItemRecord::velocity>},
      {texts::kRowKeyExtra, u"-3", u"-3", fieldText<&ItemRecord::extraCode>},
      {texts::kRowKeyTuning, u"D2 A2 D3 G3 B3 E4", u"D2 A2 D3 G3 B3 E4", fieldText<&ItemRecord::tuning>},
  };
  // An unknown name leaves its slot as it was, so a text placed there beforehand tells "not
  // answered" from an empty answer.
  constexpr TextView kNoAnswer = u"no answer";
  test_support::checkAttributeRoundTrip<ItemRecord>(
      cases,
      {
          .make = [] { return std::make_unique<ItemRecord>(); },
          .apply =
              [](ItemRecord& row, TextView key, TextView value) {
                // The call needs somewhere to put the text for the events; it is not examined
                // here.
                Text eventProperties;
                EXPECT_TRUE(row.applyAttribute(key, value, eventProperties));
              },
          .get = [kNoAnswer](const ItemRecord& row, TextView key) -> std::optional<Text> {
            std::array<Text, 1> out{Text(kNoAnswer)};
            row.getAttributeValues(key, out);
            if (out[0] == kNoAnswer) return std::nullopt;
            return out[0];
          },
          .write = [](const ItemRecord& row) { return row.toAttributeText(); },
          .writeEvery =
              [](const ItemRecord& row) { return row.toAttributeText(attributes::WrittenForm::kEvery); },
          .read =
              [](ItemRecord& row, TextView element) {
                // A null hub leaves out the measuring, which this test does not look at.
                row.readElement(XmlNode(element, texts::kRowTag), texts::kProgramVersion, nullptr);
              },
      });
}

TEST_F(ItemRecordTest, NewRowRoundTripsUnchanged) {
  ItemRecord row = newRow();
  // The row is measured before the comparison because readElement, given the hub, measures the one
  // it reads.
  row.applyFont(hub_.get());
  ItemRecord read = newRow();
  read.readElement(XmlNode(row.toAttributeText(), texts::kRowTag), texts::kProgramVersion, hub_.get());
  EXPECT_EQ(read.lengthA, row.lengthA);
  EXPECT_EQ(read.topGap, row.topGap);
  EXPECT_EQ(read.velocity, 120);
  EXPECT_EQ(read.program, row.program);
  EXPECT_EQ(read.name, u"");
}

TEST_F(ItemRecordTest, ElementWithMissingAttributesTakesFallbacks) {
  ItemRecord row = newRow();
  // These values differ from those of a new row, so a field that was never touched can be told
  // from one that was reset.
  row.velocity = 33;
  row.extraCode = 8;
  row.name = u"Before";
  row.readElement(XmlNode(u"<row type=\"-1\" velocity=\"\"/>", texts::kRowTag), texts::kProgramVersion,
                  hub_.get());
  EXPECT_EQ(row.type, -1);
  // An empty velocity falls back to 120, the value of a new row, and the missing extra code falls
  // back to 0.
  EXPECT_EQ(row.velocity, 120);
  EXPECT_EQ(row.extraCode, 0);
  // An empty encoded text changes nothing.
  EXPECT_EQ(row.name, u"Before");
  // A missing length is the default length (empty), not a length of 0.
  EXPECT_EQ(row.lengthTextA, u"");
}

TEST_F(ItemRecordTest, OldDocumentsReadGroupMembersWithKindOne) {
  struct Case {
    const char16_t* version;
    const char16_t* type;
    int kind;
  };
  // Before version 1.4, types 1 and 3 are read with kind 1 whatever the element says. Type 2 keeps
  // its 2, and from 1.4 on the stored kind holds for types 1 and 3 too.
  for (const Case& c : {Case{u"1.3", u"1", 1}, Case{u"1.3", u"3", 1}, Case{u"1.2", u"1", 1},
                        Case{u"1.3", u"2", 2}, Case{u"1.4", u"1", 2}, Case{u"1.6", u"3", 2}}) {
    ItemRecord row = newRow();
    const Text element = Text(u"<row type=\"") + c.type + u"\" kind=\"2\"/>";
    row.readElement(XmlNode(element, texts::kRowTag), c.version, hub_.get());
    EXPECT_EQ(row.kind, c.kind) << toUtf8(c.version) << " " << toUtf8(c.type);
  }
}

TEST_F(ItemRecordTest, AttributeValuesByName) {
  ItemRecord row = newRow();
  row.type = -3;
  row.fontSize = 30.0f;
  row.id = 1765861234511;
  row.name = u"Horn";

  std::array<Text, 3> out;
  // The unknown name takes no slot, so the type lands in the first one. The return value is the
  // text of that first slot.
  EXPECT_EQ(row.getAttributeValues(u"bogus;type", out), u"-3");
  EXPECT_EQ(out[0], u"-3");

  // Cleared so that a text left from the call above cannot pass for an answer.
  out = {};
  // Four names meet three slots, so the kind is dropped.
  EXPECT_EQ(row.getAttributeValues(u"name;fontsize;id;kind", out), u"Horn");
  EXPECT_EQ(out[1], u"30.0");
  EXPECT_EQ(out[2], u"1765861234511");

  // Names beyond the slots, and no slots at all, are left out.
  EXPECT_EQ(row.getAttributeValues(u"type", std::span<Text>()), u"");
}

TEST_F(ItemRecordTest, TablatureRowsPlayADefaultTuning) {
  struct Case {
    int type;
    const char16_t* tuning;
    const char16_t* expected;
  };
  // An empty tuning and one with a single string give way to the default of the type, while six
  // strings are kept. A row that is no tablature gets no default.
  for (const Case& c : {Case{-2, u"", texts::kRowDefaultTuningX}, Case{-1, u"E2", texts::kRowDefaultTuningY},
                        Case{-1, u"C2 G2 D3 A3 E4 B4", u"C2 G2 D3 A3 E4 B4"}, Case{0, u"", u""}}) {
    ItemRecord row;
    row.type = c.type;
    row.tuning = c.tuning;
    EXPECT_EQ(row.effectiveTuning(), c.expected) << c.type;
  }
}

// ---- Predicates ----

TEST_F(ItemRecordTest, TypePredicates) {
  struct Case {
    int type;
    bool minus3To0;
    bool negative;
    bool tablature;
    bool oneOrThree;
  };
  // Type -4 counts as negative in none of the checks, although it is below zero: the range ends at
  // -3. Type 0 is inside the first range without being negative, and type 2 belongs to none.
  for (const Case& c : {Case{-4, false, false, false, false}, Case{-3, true, true, false, false},
                        Case{-2, true, true, true, false}, Case{-1, true, true, true, false},
                        Case{0, true, false, false, false}, Case{1, false, false, false, true},
                        Case{2, false, false, false, false}, Case{3, false, false, false, true}}) {
    ItemRecord row;
    row.type = c.type;
    EXPECT_EQ(row.isTypeInMinus3To0(), c.minus3To0) << c.type;
    EXPECT_EQ(ItemRecord::isNegativeType(c.type), c.negative) << c.type;
    EXPECT_EQ(row.hasNegativeType(), c.negative) << c.type;
    EXPECT_EQ(ItemRecord::isTablatureType(c.type), c.tablature) << c.type;
    EXPECT_EQ(ItemRecord::isTypeOneOrThree(c.type), c.oneOrThree) << c.type;
  }
}

TEST_F(ItemRecordTest, GroupKeyAndMembership) {
  ItemRecord row;
  row.id = 500;
  // Without a group the row's own id serves as its key. Both 0, the value in a new row, and -1
  // mean that there is no group.
  EXPECT_EQ(row.getGroupId(), 500);
  row.groupId = -1;
  EXPECT_EQ(row.getGroupId(), 500);
  row.groupId = 311;
  EXPECT_EQ(row.getGroupId(), 311);

  row.type = 1;
  EXPECT_TRUE(row.isGroupMember(311));
  // Once a group is set, the row's own id no longer matches.
  EXPECT_FALSE(row.isGroupMember(500));
  // The group id still matches, so the type alone decides here.
  row.type = 2;
  EXPECT_FALSE(row.isGroupMember(311));
}

TEST_F(ItemRecordTest, ShownForHidesOtherNumberedSubRows) {
  // Rows are compared with this number, which the record reads through its state pointer.
  state_->currentSubRow = 1;
  struct Case {
    bool flag;
    int type;
    int sequence;
    bool shown;
  };
  // With the flag set, a row of type 0 numbered 2 is hidden because sub-row 1 is current, and so
  // is a type -3 row numbered 0. A sequence of -1 means unnumbered and stays shown, as does type 1
  // with any number tried here.
  for (const Case& c : {Case{false, 0, 2, true}, Case{true, 0, 2, false}, Case{true, 0, 1, true},
                        Case{true, -3, 0, false}, Case{true, 0, -1, true}, Case{true, 1, 2, true}}) {
    ItemRecord row;
    row.appState = state_.get();
    row.type = c.type;
    row.sequence = c.sequence;
    EXPECT_EQ(row.isShownFor(c.flag), c.shown) << c.flag << " " << c.type << " " << c.sequence;
  }
}

TEST_F(ItemRecordTest, SpecialNames) {
  EXPECT_FALSE(ItemRecord::isSpecialName(u"Piano"));
  EXPECT_FALSE(ItemRecord::isSpecialName(u""));
  for (const char16_t* marker : texts::kRowSpecialNameMarkers) {
    // The marker stands between two letters, so it must be found inside a name and not only as the
    // whole of it.
    EXPECT_TRUE(ItemRecord::isSpecialName(Text(u"a") + marker + u"b")) << toUtf8(marker);
  }
}

}  // namespace
}  // namespace vexnor
