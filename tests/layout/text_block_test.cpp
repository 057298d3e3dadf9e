#include "layout/text_block.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/app_state_fixture.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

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
  EXPECT_TRUE(element.starts_with(u"<textblock font=\"\" size=\"30.0\" align=\"2\" aux=\"0\" rowend=\"0\""));
  EXPECT_TRUE(element.ends_with(u"/>"));
  // The texts are stored encoded: neither the template's '<' nor the name's
  // quote, '<' or line break appears in the element.
  const Text inner = element.substr(1, element.size() - 3);
  EXPECT_EQ(inner.find(u'<'), Text::npos);
  EXPECT_EQ(inner.find(u'\n'), Text::npos);
  EXPECT_NE(element.find(u" dx=\"1.5\" dy=\"0.0\" name=\""), Text::npos);
}

TEST_F(TextBlockTest, ScaleFollowsTheDocumentSettings) {
  DocumentSettings settings(*state_);
  state_->documentSettings = &settings;
  TextBlock block;
  block.attach(state_.get(), nullptr);
  block.applyFont();
  // A settings line not yet read counts as 100 percent.
  EXPECT_EQ(block.scale, 1.0f);
  settings.scalePercent = 80;
  block.applyFont();
  EXPECT_EQ(block.scale, 0.8f);
  state_->documentSettings = nullptr;
}

// ---- Font-based values, on fixed fonts ---------------------------------------
// At size 20 every character is 10 wide and the font height is 12.

class TextBlockFontTest : public ::testing::Test {
 protected:
  TextBlockFontTest() : registry_(FontFolder(u"/nonexistent/"), fonts_), hub_(registry_) {
    hub_.attachTarget(GraphicsHub::kScreenTarget, std::make_unique<testing::RecordingSurface>());
    block_.attach(nullptr, &hub_);
    block_.applyAttributes(u"font=Vexnor Direct;size=20");
  }

  testing::FixedFontSource fonts_;
  FontRegistry registry_;
  GraphicsHub hub_;
  TextBlock block_;
};

TEST_F(TextBlockFontTest, FontGivesTheUnitAndTheHeight) {
  EXPECT_EQ(block_.unitWidth, 10.0f);
  EXPECT_EQ(block_.fontHeight, 12.0f);
  EXPECT_EQ(hub_.getFontSpec(), u"Vexnor Direct");
  EXPECT_EQ(hub_.getFontSize(), 20.0f);
}

TEST_F(TextBlockFontTest, PercentageSpacingIsAShareOfTheFontHeight) {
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

TEST_F(TextBlockFontTest, NudgesInUnitsOfTheFont) {
  // Plain values are device lengths: 25 / 10 and 6 / 12.
  block_.applyAttributes(u"dx=25;dy=6");
  EXPECT_EQ(block_.xNudge, 2.5f);
  EXPECT_EQ(block_.yNudge, 0.5f);
  block_.applyAttributes(u"dx=+10;dy=#2");
  EXPECT_EQ(block_.xNudge, 3.5f);
  EXPECT_EQ(block_.yNudge, 2.0f);
  EXPECT_EQ(block_.nudgeWidth(), 35.0f);
  EXPECT_EQ(block_.nudgeHeight(), 24.0f);
  EXPECT_EQ(block_.unitsFromY(-24.0f), -2.0f);
}

}  // namespace
}  // namespace vexnor
