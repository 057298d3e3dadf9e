#include "model/time_signature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/foundation_texts.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "model/model_texts.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

constexpr int kUnchanged = 7777;

TEST(TimeSignature, NewRecordIsEmpty) {
  const TimeSignature signature;
  EXPECT_EQ(signature.text, u"");
  EXPECT_EQ(signature.measureLength, 0);
  EXPECT_EQ(signature.unitLength, 0);
  EXPECT_EQ(signature.number, 0);
  EXPECT_EQ(signature.width, 0.0f);
}

TEST(TimeSignature, ParseFractionCases) {
  struct Case {
    Text input;
    Text text;
    int measure;
    int unit;
  } cases[] = {
      {u"3/4", u"3/4", 384, 128},
      {u"6/8", u"6/8", 384, 64},
      {u"5/3", u"5/3", 850, 170},
      {u"3/0", u"3/0", 0, 0},
      {u"0/4", u"0/4", 0, 128},
      {u"-3/4", u"-3/4", -384, 128},
      {u"3/4/5", u"3/4/5", 384, 128},  // pieces after the second are ignored
      {u"3/4 and more words", u"3/4", 384, 128},
      {u"", texts::kDefaultFraction, 512, 128},
      {u" 3/4", u"", -1, kUnchanged},  // the first word is empty
      {u"7", u"7", -1, kUnchanged},
      {u"/4", u"/4", -1, kUnchanged},
      {texts::kCommonTimeForm, texts::kCommonTimeForm, 512, 128},
      {texts::kCutTimeForm, texts::kCutTimeForm, 512, 256},
      {u"3/x", u"3/x", kUnchanged, kUnchanged},
      {u"3/", u"3/", kUnchanged, kUnchanged},
      {u"3//4", u"3//4", kUnchanged, kUnchanged},
      {u"x/4", u"x/4", kUnchanged, kUnchanged},
      {u"+3/4", u"+3/4", kUnchanged, kUnchanged},  // the integer test takes no plus sign
      {u"3.0/4", u"3.0/4", kUnchanged, kUnchanged},
      // Digits that do not fit an int count as not an integer.
      {u"99999999999/4", u"99999999999/4", kUnchanged, kUnchanged},
      {u"3/99999999999", u"3/99999999999", kUnchanged, kUnchanged},
      // A huge numerator that fits is clamped, not overflowed.
      {u"2000000000/1", u"2000000000/1", 2147483647, 512},
      {u"3/1024", u"3/1024", 0, 0},
  };
  for (const auto& c : cases) {
    TimeSignature signature;
    signature.measureLength = kUnchanged;
    signature.unitLength = kUnchanged;
    signature.parseFraction(c.input);
    EXPECT_EQ(signature.text, c.text) << toUtf8(c.input);
    EXPECT_EQ(signature.measureLength, c.measure) << toUtf8(c.input);
    EXPECT_EQ(signature.unitLength, c.unit) << toUtf8(c.input);
  }
}

TEST(TimeSignature, ParseReadsTheNumberAfterTheSeparator) {
  struct Case {
    Text input;
    int number;
    Text text;
  } cases[] = {
      {u"3/4`1", 1, u"3/4"},
      {u"3/4", 0, u"3/4"},
      {u"3/4`x", kUnchanged, u"3/4"},
      {u"3/4`", kUnchanged, u"3/4"},
      {u"6/8`-2`9", -2, u"6/8"},
      {u"`5", 5, texts::kDefaultFraction},
      {u"", 0, texts::kDefaultFraction},
      {u"3/4`99999999999", kUnchanged, u"3/4"},
  };
  for (const auto& c : cases) {
    TimeSignature signature;
    signature.number = kUnchanged;
    signature.width = 12.0f;
    signature.parse(c.input);
    EXPECT_EQ(signature.number, c.number) << toUtf8(c.input);
    EXPECT_EQ(signature.text, c.text) << toUtf8(c.input);
    EXPECT_EQ(signature.width, 0.0f) << toUtf8(c.input);
  }
}

TEST(TimeSignature, CombinedTextReadsBack) {
  TimeSignature signature;
  signature.parse(u"3/4`-12");
  EXPECT_EQ(signature.numberText(), u"-12");
  EXPECT_EQ(signature.combinedText(), u"3/4`-12");
  TimeSignature copy;
  copy.parse(signature.combinedText());
  EXPECT_EQ(copy.text, signature.text);
  EXPECT_EQ(copy.number, signature.number);
  EXPECT_EQ(copy.measureLength, 384);

  TimeSignature named;
  named.parse(texts::kCutTimeForm);
  EXPECT_EQ(named.combinedText(), Text(texts::kCutTimeForm) + u"`0");
}

TEST(TimeSignature, FractionValueCases) {
  struct Case {
    Text text;
    float value;
  } cases[] = {
      {u"3/4", 0.75f},
      {u"6/8", 0.75f},
      {u"3/", 3.0f},
      {u"4", 0.0f},
      {u"/4", 0.0f},
      {u"x/4", 0.0f},
      {u"3/x", 3.0f},
      {u"-3/4", -0.75f},
      {u"3/4 x", 3.0f},  // not cut at a space
      {texts::kCommonTimeForm, 1.0f},
      {texts::kCutTimeForm, 1.0f},
      {u"99999999999/2", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeSignature::fractionValue(c.text), c.value) << toUtf8(c.text);
  EXPECT_TRUE(std::isinf(TimeSignature::fractionValue(u"3/0")));
  EXPECT_TRUE(std::isnan(TimeSignature::fractionValue(u"0/0")));
}

// Fixed metrics: every character advances half the font size, except '1', which advances 0.3
// of it and '7', which advances 0.9. At size 20 that is 10 per character, 6 for '1', 18 for '7'.
class TimeSignatureMeasureTest : public ::testing::Test {
 protected:
  TimeSignatureMeasureTest() {
    fonts_.metrics.advances = {{U'1', 300.0f}, {U'7', 900.0f}};
    registry_ = std::make_unique<FontRegistry>(FontFolder(u"/nonexistent/"), fonts_);
    hub_ = std::make_unique<GraphicsHub>(*registry_);
  }

  test_support::FixedFontSource fonts_;
  std::unique_ptr<FontRegistry> registry_;
  std::unique_ptr<GraphicsHub> hub_;
};

TEST_F(TimeSignatureMeasureTest, WidensToTheWiderNumberAndDerivesTheLengths) {
  struct Case {
    Text text;
    int number;
    float widthBefore;
    float width;
    int measure;
    int unit;
  } cases[] = {
      {u"3/4", 0, 0.0f, 10.0f, 384, 128},
      {u"12/8", 0, 0.0f, 16.0f, 768, 64},   // "12" is 6 + 10
      {u"1/77", 0, 0.0f, 36.0f, 6, 6},      // the denominator is the wider
      {u"3/4", 0, 25.0f, 25.0f, 384, 128},  // a wider rendering seen before stays
      {u"3/", 0, 0.0f, 10.0f, kUnchanged, kUnchanged},
      {u"3/x", 0, 0.0f, 10.0f, kUnchanged, kUnchanged},
      {u"x/4", 0, 0.0f, 10.0f, kUnchanged, kUnchanged},
      // Without a fraction the whole text is measured, replacing the width, and the text
      // gives no bar length; a named form is measured as itself.
      {u"7", 0, 25.0f, 18.0f, -1, kUnchanged},
      {u"/4", 0, 0.0f, 20.0f, -1, kUnchanged},
      {texts::kCommonTimeForm, 0, 0.0f, 10.0f, -1, kUnchanged},
      {texts::kCutTimeForm, 0, 0.0f, 10.0f, -1, kUnchanged},
      // Number 1 hides the time signature; the lengths still follow the text.
      {u"3/4", 1, 25.0f, 0.0f, 384, 128},
      {u"7", 1, 0.0f, 0.0f, -1, kUnchanged},
      {u"3/4", 2, 0.0f, 10.0f, 384, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.text) + " number " + std::to_string(c.number));
    TimeSignature signature;
    signature.text = c.text;
    signature.number = c.number;
    signature.width = c.widthBefore;
    signature.measureLength = kUnchanged;
    signature.unitLength = kUnchanged;
    signature.measure(*hub_, texts::kFontPlainText, 20.0f);
    EXPECT_EQ(signature.width, c.width);
    EXPECT_EQ(signature.measureLength, c.measure);
    EXPECT_EQ(signature.unitLength, c.unit);
  }
}

TEST_F(TimeSignatureMeasureTest, LeavesTheFontSelectedAndEndsWithTheWidestRow) {
  TimeSignature signature;
  signature.parse(u"3/4");
  // One measure per row, as the bar layout does: the width ends as the widest.
  for (float size : {20.0f, 40.0f, 30.0f}) signature.measure(*hub_, texts::kFontPlainText, size);
  EXPECT_EQ(signature.width, 20.0f);
  EXPECT_EQ(hub_->getFontSpec(), texts::kFontPlainText);
  EXPECT_EQ(hub_->getFontSize(), 30.0f);
  // Each measure saves the font before it as a push does.
  hub_->popFont();
  EXPECT_EQ(hub_->getFontSize(), 40.0f);
}

TEST_F(TimeSignatureMeasureTest, ANamedFormMeasuresAsNoFractionAndAHiddenOneStaysHidden) {
  TimeSignature signature;
  signature.parse(texts::kCommonTimeForm);
  EXPECT_EQ(signature.measureLength, 512);
  signature.measure(*hub_, texts::kFontPlainText, 20.0f);
  EXPECT_EQ(signature.measureLength, -1);
  EXPECT_EQ(signature.unitLength, 128);
  EXPECT_EQ(signature.text, texts::kCommonTimeForm);
  // A parse after a hidden measure starts the width again.
  signature.parse(Text(u"3/4") + texts::kTimeSignatureSeparator + u"1");
  signature.measure(*hub_, texts::kFontPlainText, 20.0f);
  EXPECT_EQ(signature.width, 0.0f);
  EXPECT_EQ(signature.number, 1);
}

}  // namespace
}  // namespace vexnor
