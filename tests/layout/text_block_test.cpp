#include "layout/text_block.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

#include "foundation/app_state_fixture.h"
#include "foundation/text_codec.h"
#include "graphics/recording_hub.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/document_settings.h"
#include "model/xml_node.h"
#include "support/attribute_round_trip.h"

namespace vexnor {
namespace {

using TextBlockTest = test_support::AppStateTest;

TEST(TextBlockDefaults, NewBlock) {
  const TextBlock block;
  EXPECT_EQ(block.fontSize, 36.0f);
  EXPECT_EQ(block.scale, 1.0f);
  EXPECT_EQ(block.spacing, 20.0f);
  EXPECT_EQ(block.spacingSpec, texts::kInitialSpacingText);
  EXPECT_EQ(block.anchorId, 0);
  EXPECT_EQ(block.alignment, 0);
  EXPECT_EQ(block.rowEnd, 0);
  EXPECT_TRUE(block.templateText.empty());
  EXPECT_TRUE(block.mainText.empty());
  EXPECT_FALSE(block.box.isSet);
  EXPECT_EQ(block.box.x1, BoxValue::kUnsetEdge);
}

struct ExpansionCase {
  const char16_t* templateText;
  std::int64_t anchorId;
  const char16_t* name;
  const char16_t* stateValues;
  const char16_t* values;
  const char16_t* mainText;
  const char16_t* secondText;
};

TEST_F(TextBlockTest, TemplateExpansion) {
  const ExpansionCase cases[] = {
      {u"By %composer%", 0, u"", u"", u"composer=Bach;x=1", u"By Bach", u""},
      {u"By %composer%", 0, u"", u"", u"x=1", u"By composer", u""},
      // The state's values come first and win.
      {u"%t%", 0, u"", u"t=state", u"t=given", u"state", u""},
      // A name matches whole items only.
      {u"%title%", 0, u"", u"", u"subtitle=Sub;title=Main", u"Main", u""},
      {u"%title%", 0, u"", u"", u"subtitle=Sub", u"title", u""},
      // An empty placeholder starts a new one; an open one at the end is dropped.
      {u"100%% sure", 0, u"", u"", u"sure=x", u"100", u""},
      {u"a%%b%c", 0, u"", u"", u"b=B", u"aBc", u""},
      {u"open %name", 0, u"", u"", u"name=N", u"open ", u""},
      // The slash splits only for anchor ids ending in 1.
      {u"A/B", 11, u"", u"", u"", u"A", u"B"},
      {u"A/B/C", 101, u"", u"", u"", u"B", u"C"},
      {u"A/B", 12, u"", u"", u"", u"A/B", u""},
      {u"A/B", 0, u"", u"", u"", u"A/B", u""},
      // Suffixed blocks.
      {u"Page ", 0, texts::kFirstSpecialBlockName, u"", u"", u"Page #page#", u""},
      {u"%tempo%", 0, texts::kTempoBlockName, u"", u"tempo=120", u"120 bpm", u""},
  };
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(toUtf8(c.templateText));
    state_->settingsText.set(c.stateValues);
    TextBlock block;
    block.attach(state_.get(), nullptr);
    block.anchorId = c.anchorId;
    block.name = c.name;
    block.templateText = c.templateText;
    block.applySettings(c.values);
    EXPECT_EQ(block.mainText, c.mainText);
    EXPECT_EQ(block.secondText, c.secondText);
  }
}

TEST_F(TextBlockTest, TemplateKeyExpandsAtOnce) {
  TextBlock block;
  block.attach(state_.get(), nullptr);
  EXPECT_TRUE(block.applyAttributes(u"name=x;text=Hello %who%"));
  EXPECT_EQ(block.templateText, u"Hello %who%");
  EXPECT_EQ(block.mainText, u"Hello who");
  // An empty value is the blank text.
  EXPECT_TRUE(block.applyAttributes(u"text="));
  EXPECT_EQ(block.mainText, u" ");
}

// Texts holding a separator come marked; the block keeps them whole and reads the keys after.
TEST_F(TextBlockTest, MarkedTextsReadBackWhole) {
  TextBlock block;
  block.attach(state_.get(), nullptr);
  const Text text = u"Allegro; fast";
  const Text name = u"a,b";
  EXPECT_TRUE(block.applyAttributes(u"text=" + TextCodec::encodeIfSpecial(text, texts::kCharsetUtf8) +
                                    u";name=" + TextCodec::encodeIfSpecial(name, texts::kCharsetUtf8) +
                                    u";align=2"));
  EXPECT_EQ(block.templateText, text);
  EXPECT_EQ(block.name, name);
  EXPECT_EQ(block.alignment, 2);
}

TEST(TextBlockAttributes, NumberKeysAndPrefixes) {
  TextBlock block;
  EXPECT_TRUE(block.applyAttributes(
      u"size=40;align=2;aux=-7;anchor=123456789012;spacing=150%;font=DejaVu Sans;unknown=1;noequals"));
  EXPECT_EQ(block.fontSize, 40.0f);
  EXPECT_EQ(block.alignment, 2);
  EXPECT_EQ(block.auxValue, -7);
  EXPECT_EQ(block.anchorId, 123456789012);
  EXPECT_EQ(block.spacingSpec, u"150%");
  EXPECT_EQ(block.fontSpec, u"DejaVu Sans");
  // The second keys set the same fields; other keys ignore the prefixes.
  EXPECT_TRUE(block.applyAttributes(u"fontsize=+12;fontspec=Serif;align=#1"));
  EXPECT_EQ(block.fontSize, 12.0f);
  EXPECT_EQ(block.fontSpec, u"Serif");
  EXPECT_EQ(block.alignment, 1);
}

TEST(TextBlockAttributes, UnreadableNumbersAreSkipped) {
  TextBlock block;
  EXPECT_FALSE(block.applyAttributes(u"size=big;align=3;anchor=x;dx=#y"));
  EXPECT_EQ(block.fontSize, 36.0f);
  EXPECT_EQ(block.alignment, 3);
  EXPECT_EQ(block.anchorId, 0);
  EXPECT_EQ(block.xNudge, 0.0f);
}

TEST(TextBlockAttributes, RowEnd) {
  TextBlock block;
  const std::array<std::pair<const char16_t*, int>, 6> steps{{
      {u"rowend=toggle", 1},
      {u"rowend=toggle", 0},
      {u"rowend=1", 1},
      {u"rowend=yes", 0},
      {u"rowend=1;rowend=toggle", 0},
      {u"rowend=", 0},
  }};
  for (const auto& [text, expected] : steps) {
    block.applyAttributes(text);
    EXPECT_EQ(block.rowEnd, expected) << toUtf8(text);
  }
}

TEST(TextBlockAttributes, AbsoluteNudgesAreUnits) {
  TextBlock block;
  EXPECT_TRUE(block.applyAttributes(u"dx=#1.5;dy=#-2"));
  EXPECT_EQ(block.xNudge, 1.5f);
  EXPECT_EQ(block.yNudge, -2.0f);
  block.unitWidth = 10.0f;
  block.fontHeight = 4.0f;
  EXPECT_EQ(block.nudgeWidth(), 15.0f);
  EXPECT_EQ(block.nudgeHeight(), -8.0f);
}

TEST(TextBlockAttributes, PlainSpacingIsUnits) {
  TextBlock block;
  block.applyAttributes(u"spacing=12.5");
  EXPECT_EQ(block.spacing, 12.5f);
  // An empty spacing, or one that starts with the marker, takes the fallback.
  block.applyAttributes(u"spacing=%5");
  EXPECT_EQ(block.spacingSpec, texts::kFallbackSpacingText);
}

TEST(TextBlockValues, FillValuesPacksKnownNames) {
  TextBlock block;
  block.applyAttributes(u"name=n;size=30;align=1;anchor=42;dy=#0.5;text=T");
  std::array<Text, 6> out{u"-", u"-", u"-", u"-", u"-", u"-"};
  const Text first = block.fillValues(u"name;bogus;size;align;;anchor;dy;text;font", out);
  EXPECT_EQ(first, u"n");
  EXPECT_EQ(out[0], u"n");
  EXPECT_EQ(out[1], u"30.0");
  EXPECT_EQ(out[2], u"1");
  EXPECT_EQ(out[3], u"42");
  EXPECT_EQ(out[4], u"0.5");
  // More names than slots: the rest is left out.
  EXPECT_EQ(out[5], u"T");
  std::array<Text, 1> one{u"-"};
  EXPECT_EQ(block.fillValues(u"bogus", one), u"-");
  EXPECT_EQ(block.fillValues(u"size", std::span<Text>()), u"");
}

TEST(TextBlockValues, AttributeTextOrderAndEncoding) {
  TextBlock block;
  block.applyAttributes(u"size=30;align=2;text=a<b;dx=#1.5");
  block.name = u"say \"hi\"\n<now>";
  const Text element = block.toAttributeText();
  // The empty font and the zero numbers read back as missing attributes do.
  EXPECT_TRUE(element.starts_with(u"<textblock size=\"30.0\" align=\"2\" spacing=\"")) << toUtf8(element);
  EXPECT_TRUE(element.ends_with(u"/>"));
  EXPECT_TRUE(block.toAttributeText(attributes::WrittenForm::kEvery)
                  .starts_with(u"<textblock font=\"\" size=\"30.0\" align=\"2\" aux=\"0\" rowend=\"0\""));
  // The texts are stored encoded: neither the template's '<' nor the name's
  // quote, '<' or line break appears in the element.
  const Text inner = element.substr(1, element.size() - 3);
  EXPECT_EQ(inner.find(u'<'), Text::npos);
  EXPECT_EQ(inner.find(u'\n'), Text::npos);
  EXPECT_NE(element.find(u" dx=\"1.5\" dy=\"0.0\" name=\""), Text::npos);
}

TEST(TextBlockValues, EveryAttributeAppliesWritesReadsAndAnswers) {
  using test_support::fieldText;
  using Case = test_support::AttributeCase<TextBlock>;
  const Case cases[] = {
      {texts::kBlockKeyFont, u"Serif:bold", u"Serif:bold", fieldText<&TextBlock::fontSpec>},
      {texts::kBlockKeySize, u"30.5", u"30.5", fieldText<&TextBlock::fontSize>},
      {texts::kBlockKeyAlignment, u"2", u"2", fieldText<&TextBlock::alignment>},
      {texts::kBlockKeyAux, u"-7", u"-7", fieldText<&TextBlock::auxValue>},
      {texts::kBlockKeyRowEnd, u"1", u"1", fieldText<&TextBlock::rowEnd>},
      {texts::kBlockKeySpacing, u"150%", u"150%", fieldText<&TextBlock::spacingSpec>},
      {texts::kBlockKeyTemplate, u"By %who%|x", u"By %who%|x", fieldText<&TextBlock::templateText>},
      {texts::kBlockKeyAnchor, u"123456789012", u"123456789012", fieldText<&TextBlock::anchorId>},
      {texts::kBlockKeyXNudge, u"#1.5", u"1.5", fieldText<&TextBlock::xNudge>},
      {texts::kBlockKeyYNudge, u"#-2", u"-2.0", fieldText<&TextBlock::yNudge>},
      {texts::kBlockKeyName, u"say \"hi\"\n<now>", u"say \"hi\"\n<now>", fieldText<&TextBlock::name>},
  };
  constexpr TextView kNoAnswer = u"no answer";
  test_support::checkAttributeRoundTrip<TextBlock>(
      cases,
      {
          .make = [] { return std::make_unique<TextBlock>(); },
          .apply = [](TextBlock& block, TextView key,
                      TextView value) { EXPECT_TRUE(block.applyAttributes(Text(key) + u"=" + Text(value))); },
          .get = [kNoAnswer](const TextBlock& block, TextView key) -> std::optional<Text> {
            std::array<Text, 1> out{Text(kNoAnswer)};
            block.fillValues(key, out);
            if (out[0] == kNoAnswer) return std::nullopt;
            return out[0];
          },
          .write = [](const TextBlock& block) { return block.toAttributeText(); },
          .writeEvery =
              [](const TextBlock& block) { return block.toAttributeText(attributes::WrittenForm::kEvery); },
          .read =
              [](TextBlock& block, TextView element) {
                EXPECT_TRUE(
                    block.readAttributes(XmlNode(element, texts::kBlockTag), texts::kProgramVersion).empty());
              },
      });
}

TEST_F(TextBlockTest, EmptyAndSetTextsReadBackAsWritten) {
  struct Case {
    const char16_t* font;
    const char16_t* templateText;
  };
  // The empty texts are the new block's; the blank is a text of its own.
  const Case cases[] = {
      {u"", u""}, {u" ", u" "}, {u"Serif:bold", u"By %who%"}, {u"", u"x"}, {u"Serif", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(Text(c.font) + u"|" + c.templateText));
    TextBlock block;
    block.attach(state_.get(), nullptr);
    block.fontSpec = c.font;
    block.templateText = c.templateText;
    const Text element = block.toAttributeText();

    TextBlock back;
    back.attach(state_.get(), nullptr);
    EXPECT_TRUE(back.readAttributes(XmlNode(element, texts::kBlockTag), texts::kProgramVersion).empty());
    EXPECT_EQ(back.fontSpec, c.font);
    EXPECT_EQ(back.templateText, c.templateText);
    EXPECT_EQ(back.toAttributeText(), element);
  }
}

TEST_F(TextBlockTest, ScaleFollowsTheDocumentSettings) {
  DocumentSettings settings(*state_);
  settings.attach();
  TextBlock block;
  block.attach(state_.get(), nullptr);
  block.applyFont();
  // A settings line not yet read counts as 100 percent.
  EXPECT_EQ(block.scale, 1.0f);
  settings.scalePercent = 80;
  settings.attach();
  block.applyFont();
  EXPECT_EQ(block.scale, 0.8f);
  state_->documentSettings = nullptr;
}

// ---- Lines, measured and drawn on fixed fonts --------------------------------
// Through the recording surface: at size 20 every character of every font is 10 wide and the
// font height is 12. The block's own runs use the direct-text font, so each run is recorded
// with its text and baseline; the segments' fonts draw outlines.

class TextBlockLinesTest : public ::testing::Test {
 protected:
  TextBlockLinesTest() {
    block_.attach(nullptr, &recording_.hub());
    block_.applyAttributes(u"font=Vexnor Direct;size=20");
  }
  GraphicsHub& hub() { return recording_.hub(); }
  test_support::RecordingSurface& surface() { return recording_.surface(); }
  void show(const char16_t* text) {
    block_.applyAttributes(Text(u"text=") + text);
    surface().clear();
  }
  // Texts drawn through the target's own text drawing, with their places.
  struct Placed {
    Text text;
    double x;
    double y;
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> directTexts() {
    std::vector<Placed> placed;
    for (const test_support::RecordedCall& call :
         surface().calls(test_support::RecordedCall::Kind::DirectText)) {
      placed.push_back({call.text, call.args[0], call.args[1]});
    }
    return placed;
  }
  std::vector<RectF> filledBounds() {
    std::vector<RectF> bounds;
    for (const test_support::RecordedCall& call :
         surface().calls(test_support::RecordedCall::Kind::FillPath)) {
      bounds.push_back(*call.path.bounds());
    }
    return bounds;
  }

  test_support::RecordingHub recording_;
  TextBlock block_;
};

TEST_F(TextBlockLinesTest, LayoutWidthsAndHeights) {
  struct Case {
    const char16_t* text;
    float width;
    std::vector<float> heights;
  };
  const std::vector<Case> cases = {
      {u"AB", 20, {12}},
      {u"A|BCD", 30, {12, 12}},
      {u"<font=>AB", 20, {12}},
      // Run, signs segment, and a run that starts at the dollar sign with no code after it.
      {u"AB$sgnC#$X", 60, {12}},
      // Stacked fractions: the wider part of each, a blank per space; two symbol heights.
      {u"$frc3/4", 10, {24}},
      {u"x$frc3/4 12/8", 50, {24}},
      // Value marks: 4 and 16 before '=' become one symbol each.
      {u"$vmk4=120", 50, {12}},
      {u"$vmk16=9", 30, {12}},
      {u"$vmk16", 20, {12}},
      // Too short or unknown codes are ordinary characters.
      {u"A$sg", 40, {12}},
      {u"$xyzA", 50, {12}},
      // A one-character segment still counts.
      {u"$sgnA", 10, {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    show(c.text);
    EXPECT_EQ(block_.width, c.width);
    EXPECT_EQ(block_.lineHeights, c.heights);
    float sum = 0.0f;
    for (float h : c.heights) sum += h;
    EXPECT_EQ(block_.height, sum);
  }
}

TEST_F(TextBlockLinesTest, SecondTextIsLaidOutApart) {
  block_.anchorId = 21;
  show(u"A/B|C|D");
  EXPECT_EQ(block_.mainText, u"A");
  EXPECT_EQ(block_.lineHeights.size(), 1u);
  EXPECT_EQ(block_.secondLineHeights.size(), 3u);
  EXPECT_EQ(block_.width, 10.0f);
}

TEST(TextBlockSegments, KindsAndEnds) {
  struct Case {
    const char16_t* chars;
    std::size_t position;
    int kind;
  };
  for (const Case& c : {Case{u"$sgnA", 0, 1}, Case{u"$frc", 0, 2}, Case{u"a$vmk", 1, 3}, Case{u"$vm", 0, 0},
                        Case{u"$abc", 0, 0}, Case{u"sgn", 0, 0}, Case{u"$sgn", 4, 0}}) {
    EXPECT_EQ(TextBlock::segmentKind(c.chars, c.position), c.kind) << toUtf8(c.chars);
  }
  EXPECT_EQ(TextBlock::nextSegmentEnd(u"ab$c$", 0), 2u);
  EXPECT_EQ(TextBlock::nextSegmentEnd(u"ab$c$", 3), 4u);
  EXPECT_EQ(TextBlock::nextSegmentEnd(u"ab$c$", 5), 5u);
}

TEST_F(TextBlockLinesTest, BlankLinesSpreadBetweenTextLines) {
  show(u"A| |B");
  block_.drawContent(hub(), 5.0f, 100.0f, true);
  // The blank line takes no room itself; its 12 go between A and B.
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 5, 112}, {u"B", 5, 136}}));
  EXPECT_EQ(surface().count(test_support::RecordedCall::Kind::StrokeRect), 0u);
}

TEST_F(TextBlockLinesTest, SlashRunsSpreadAcrossTheBlockWidth) {
  show(u"A/B");
  block_.width = 100.0f;
  block_.drawContent(hub(), 0.0f, 0.0f, false);
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 0, 12}, {u"B", 90, 12}}));
}

TEST_F(TextBlockLinesTest, BlankOnlyBlockDrawsItsFrame) {
  show(u"   ");
  const float bottom = block_.drawContent(hub(), 5.0f, 7.0f, true);
  EXPECT_EQ(bottom, 19.0f);
  EXPECT_FALSE(block_.box.isSet);
  EXPECT_EQ(block_.box.x2, 35.0f);
  const auto frames = surface().calls(test_support::RecordedCall::Kind::StrokeRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].args, (std::vector<double>{5, 7, 30, 12}));
  EXPECT_EQ(hub().paintMode(), 1);

  // Without the frame flag nothing is drawn; an anchored block keeps its box.
  surface().clear();
  block_.drawContent(hub(), 5.0f, 7.0f, false);
  EXPECT_TRUE(surface().drawings().empty());
  block_.anchorId = 3;
  block_.drawContent(hub(), 50.0f, 50.0f, false);
  EXPECT_EQ(block_.box.x1, 5.0f);
}

TEST_F(TextBlockLinesTest, OneCharacterSegmentDrawsNothing) {
  show(u"$frc3");
  EXPECT_EQ(block_.width, 10.0f);
  block_.drawContent(hub(), 0.0f, 0.0f, false);
  EXPECT_TRUE(surface().drawings().empty());
}

TEST_F(TextBlockLinesTest, StackedFraction) {
  show(u"$frc3/4");
  block_.drawContent(hub(), 10.0f, 100.0f, false);
  // Line 24 high, symbol height 12: the bar at 112, 1.5 thick (1.5 x 240 / 240); the
  // numerator's baseline 1.5 above it, the denominator's 12.75 below (rounded).
  const std::vector<RectF> shapes = filledBounds();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].left, 11.0f);     // numerator glyph box from 0.05 of the size
  EXPECT_EQ(shapes[0].bottom, 111.0f);  // baseline 110.5 rounds to 111
  EXPECT_EQ(shapes[1].left, 11.0f);
  EXPECT_EQ(shapes[1].bottom, 125.0f);  // 124.75
  EXPECT_EQ(shapes[2].left, 10.0f);     // the bar, as wide as the wider part
  EXPECT_EQ(shapes[2].right, 20.0f);
  EXPECT_EQ(shapes[2].top, 112.0f);
  EXPECT_EQ(hub().strokeWidth(), 1.5f);
}

TEST_F(TextBlockLinesTest, SignsAndValueMarks) {
  show(u"$sgnF#");
  block_.drawContent(hub(), 0.0f, 0.0f, false);
  std::vector<RectF> shapes = filledBounds();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].bottom, 12.0f);
  // The sharp is raised by 0.3 of the plain font's height (3.6, so the baseline rounds to 8).
  EXPECT_EQ(shapes[1].bottom, 8.0f);
  EXPECT_EQ(shapes[1].left, 11.0f);

  show(u"A$vmk4=1");
  block_.drawContent(hub(), 0.0f, 0.0f, false);
  shapes = filledBounds();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].left, 11.0f);
  EXPECT_EQ(shapes[1].left, 21.0f);
  EXPECT_EQ(shapes[2].left, 31.0f);
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 0, 12}}));
}

TEST_F(TextBlockLinesTest, PercentageSpacingIsAShareOfTheFontHeight) {
  struct Case {
    const char16_t* spec;
    float spacing;
  };
  for (const Case& c : {Case{u"150%", 18.0f}, Case{u"-50%", 6.0f}, Case{u"1x%", 12.0f}, Case{u"7", 7.0f},
                        Case{u"%", 12.0f}}) {
    block_.applyAttributes(Text(u"spacing=") + c.spec);
    EXPECT_EQ(block_.spacing, c.spacing) << toUtf8(c.spec);
  }
}

TEST_F(TextBlockLinesTest, NudgesInUnitsOfTheFont) {
  // The unit text is 10 wide, the font 12 high.
  block_.applyAttributes(u"dx=25;dy=6");
  EXPECT_EQ(block_.xNudge, 2.5f);
  EXPECT_EQ(block_.yNudge, 0.5f);
  block_.applyAttributes(u"dx=+10;dy=#2");
  EXPECT_EQ(block_.xNudge, 3.5f);
  EXPECT_EQ(block_.yNudge, 2.0f);
  EXPECT_EQ(block_.nudgeWidth(), 35.0f);
  EXPECT_EQ(block_.nudgeHeight(), 24.0f);

  show(u"A");
  block_.x = 1.0f;
  block_.y = 2.0f;
  block_.applyAttributes(u"spacing=4");
  block_.drawAt(hub(), 100.0f, 200.0f, false);
  EXPECT_EQ(block_.lastX, 136.0f);
  EXPECT_EQ(block_.lastY, 230.0f);
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 136, 242}}));
  surface().clear();
  block_.draw(hub(), false, 0.0f, 0.0f);
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 136, 242}}));
  surface().clear();
  block_.draw(hub(), true, 3.0f, 4.0f);
  EXPECT_EQ(directTexts(), (std::vector<Placed>{{u"A", 3, 16}}));
}

}  // namespace
}  // namespace vexnor
