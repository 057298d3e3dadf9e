// Text on the drawing context: font push and pop, fitting, runs, symbol glyphs and tag texts,
// through the recording surface. The fixed fonts make every character half the size wide and
// the font height 0.6 of the size at round sizes (20: 10 wide, 12 high).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/graphics_texts.h"
#include "graphics/recording_hub.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using Kind = RecordedCall::Kind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class TextDrawingTest : public ::testing::Test {
 protected:
  TextDrawingTest() { hub().setFont(texts::kFontPlainText); }
  GraphicsHub& hub() { return recording_.hub(); }
  std::vector<RecordedCall> drawings() { return recording_.surface().drawings(); }

  test_support::RecordingHub recording_;
};

// Where a fixed-font glyph run drawn as an outline starts: its box begins 0.05 of the size in.
float runOrigin(const RecordedCall& call, float size) {
  return std::round(call.path.bounds()->left - 0.05f * size);
}

TEST_F(TextDrawingTest, PopBringsBackThePushedFontOnceAndAgain) {
  hub().popFont();  // nothing pushed: nothing
  EXPECT_EQ(hub().getFontSpec(), texts::kFontPlainText);

  hub().pushFont(texts::kFontSerif, 30.0f);
  EXPECT_EQ(hub().getFontSpec(), texts::kFontSerif);
  EXPECT_EQ(hub().getFontSize(), 30.0f);
  for (int i = 0; i < 2; ++i) {  // the saved pair stays
    hub().setFont(texts::kFontMono);
    hub().popFont();
    EXPECT_EQ(hub().getFontSpec(), texts::kFontPlainText);
    EXPECT_EQ(hub().getFontSize(), 25.0f);
  }
}

TEST_F(TextDrawingTest, FittingTakesTheSmallerBoundAndKeepsTheSizeForNoBox) {
  struct Case {
    const char* name;
    const char16_t* text;
    float width;
    float height;
    bool round;
    float size;
  };
  // At 25 the font is 15 high and "abcd" 50 wide, "abc" 38 (37.5 rounded).
  const std::vector<Case> cases = {
      {"the width decides", u"abcd", 40, 30, false, 20.0f},
      {"the height decides", u"abcd", 400, 30, false, 50.0f},
      {"unrounded", u"abc", 40, 30, false, 40.0f * (25.0f / 38.0f)},
      {"rounded half up", u"abc", 40, 30, true, 26.0f},
      {"an empty text is fitted by its height", u"", 40, 30, false, 50.0f},
      {"no width", u"abc", 0, 30, false, 25.0f},
      {"no height", u"abc", 40, 0, false, 25.0f},
      {"negative width", u"abc", -40, 30, false, 25.0f},
      {"height not a number", u"abc", 40, kNaN, false, 25.0f},
      {"infinite width", u"abc", kInfinity, 30, false, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hub().setFontSize(25.0f);
    hub().fitFontSize(c.text, c.width, c.height, c.round);
    EXPECT_FLOAT_EQ(hub().getFontSize(), c.size);
  }
  hub().setFontSize(25.0f);
  hub().fitFontToBox(u"abc", 40, 30);
  EXPECT_FLOAT_EQ(hub().getFontSize(), 40.0f * (25.0f / 38.0f));

  // A font of size 0 has neither height nor width to scale by: the size stays 0.
  hub().setFontSize(0.0f);
  hub().fitFontSize(u"abc", 40, 30, false);
  EXPECT_EQ(hub().getFontSize(), 0.0f);
}

TEST_F(TextDrawingTest, RunsInTheDirectTextFontUseTheTargetsTextDrawing) {
  hub().setFont(texts::kFontDirectText);
  hub().setPaintMode(2);  // plays no part for direct text, nor do the scales
  hub().drawTextRun(u"Hi", 10.4f, 20.6f, 3.0f, 3.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, Kind::DirectText);
  EXPECT_EQ(drawn[0].text, u"Hi");
  EXPECT_EQ(drawn[0].args, (std::vector<double>{10.0, 21.0, 25.0}));
}

TEST_F(TextDrawingTest, OtherRunsAreOutlinesWithEachGlyphScaledAboutItsOrigin) {
  hub().setFontSize(20.0f);
  hub().drawTextRun(u"ab", 0.0f, 50.0f, 2.0f, 3.0f);
  hub().setPaintMode(1);
  hub().drawTextRun(u"ab", 0.0f, 50.0f, 1.0f, 1.0f);
  hub().setPaintMode(2);
  hub().drawTextRun(u"ab", 0.0f, 50.0f, 1.0f, 1.0f);
  hub().setPaintMode(0);
  hub().drawTextRun(u"", 0.0f, 50.0f, 1.0f, 1.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_EQ(drawn[1].kind, Kind::StrokePath);
  // Glyphs 1..9 of each 10-unit advance, doubled about their origins at 0 and 10; 14 high, tripled.
  const RectF box = *drawn[0].path.bounds();
  EXPECT_FLOAT_EQ(box.left, 2.0f);
  EXPECT_FLOAT_EQ(box.right, 28.0f);
  EXPECT_FLOAT_EQ(box.top, 50.0f - 42.0f);
}

TEST_F(TextDrawingTest, SymbolGlyphsAreFittedToTheirBox) {
  // At 36 the glyph is 18 wide: a box 10 wide gives 36 x 15 / 18 = 30; the font is then 18
  // high, so the glyph is stretched by (40 / 2 / 18 x 0.325) x 2.
  hub().drawSymbolGlyph(u"\uE050", 0.0f, 0.0f, 10.0f, 40.0f);
  EXPECT_EQ(hub().getFontSpec(), texts::kFontSymbol);
  EXPECT_EQ(hub().getFontSize(), 30.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 1u);
  const float sy = ((40.0f / 2.0f / 18.0f) * 0.325f) * 2.0f;
  EXPECT_NEAR(drawn[0].path.bounds()->top, -21.0f * sy, 1e-4);
  EXPECT_FLOAT_EQ(drawn[0].path.bounds()->left, 1.5f);

  // Boxes of no width or height keep the size and draw nothing.
  recording_.surface().clear();
  hub().drawSymbolGlyph(u"\uE050", 5.0f, 0.0f, 5.0f, 40.0f);
  hub().drawSymbolGlyph(u"\uE050", 0.0f, 0.0f, 10.0f, 0.0f);
  EXPECT_TRUE(drawings().empty());
  EXPECT_EQ(hub().getFontSize(), 36.0f);
}

TEST_F(TextDrawingTest, FlaggedFontsByTheirSpecsName) {
  const Text notesBold = Text(texts::kFontNotes) + texts::kFontSpecSeparator + texts::kBoldWord;
  EXPECT_TRUE(hub().isFontFlagged(texts::kFontNotes));
  EXPECT_TRUE(hub().isFontFlagged(notesBold));
  EXPECT_FALSE(hub().isFontFlagged(texts::kFontPlainText));
  EXPECT_FALSE(hub().isFontFlagged(u""));
  EXPECT_FALSE(hub().isFontFlagged(u"No Such Font"));
}

TEST_F(TextDrawingTest, TagTextsMeasureRunByRun) {
  struct Case {
    const char16_t* text;
    int width;
    const char16_t* specAfter;
  };
  const std::vector<Case> cases = {
      {u"", 0, texts::kFontPlainText},
      {u"/", 0, texts::kFontPlainText},
      {u"A/B", 20, texts::kFontPlainText},
      {u"a>b", 30, texts::kFontPlainText},  // a greater-than sign outside a tag is text
      {u"ab<font=DejaVu Serif>cd", 40, texts::kFontSerif},
      {u"ab<size=3>cd", 40, texts::kFontPlainText},  // other keys are dropped
      {u"<font=DejaVu Serif>ab<font=>c", 30, texts::kFontPlainText},
      // An unclosed tag is applied, and what follows is measured as text too: 2 + 17 characters.
      {u"ab<font=DejaVu Serif", 190, texts::kFontSerif},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    hub().setFont(texts::kFontPlainText);
    hub().setFontSize(20.0f);
    EXPECT_EQ(hub().measureTagText(c.text), c.width);
    EXPECT_EQ(hub().getFontSpec(), c.specAfter);
  }
}

TEST_F(TextDrawingTest, TagTextsDrawRunsInTheirFonts) {
  hub().setFontSize(20.0f);
  hub().drawTagText(u"ab<font=Vexnor Direct>c/d<font=>e", 5.0f, 30.0f, 7.0f, 2.0f);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_FLOAT_EQ(runOrigin(drawn[0], 20.0f), 5.0f);  // sx is not applied...
  EXPECT_FLOAT_EQ(drawn[0].path.bounds()->right, 5.0f + 19.0f);
  EXPECT_FLOAT_EQ(drawn[0].path.bounds()->top, 30.0f - 28.0f);  // ...sy is
  EXPECT_EQ(drawn[1].kind, Kind::DirectText);
  EXPECT_EQ(drawn[1].text, u"c/d");  // slashes are ordinary characters here
  EXPECT_EQ(drawn[1].args[0], 25.0);
  EXPECT_FLOAT_EQ(runOrigin(drawn[2], 20.0f), 55.0f);
  EXPECT_EQ(hub().getFontSpec(), texts::kFontPlainText);

  recording_.surface().clear();
  hub().setDrawingEnabled(false);
  hub().drawTagText(u"ab", 0.0f, 0.0f, 1.0f, 1.0f);
  hub().drawTagTextSpread(u"a/b", 0.0f, 0.0f, 100.0f, 20.0f);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(TextDrawingTest, SpreadTagTextsRunFromTheLeftToTheRightEdge) {
  struct Placed {
    std::u16string text;
    double x;
    bool operator==(const Placed&) const = default;
  };
  struct Case {
    const char16_t* text;
    float textWidth;
    std::vector<Placed> runs;
  };
  // Direct text at 20, so every run is recorded with its position; 10 per character; the
  // box is 200 wide from 0.
  const std::vector<Case> cases = {
      {u"AB", 20, {{u"AB", 0}}},
      {u"A/B", 20, {{u"A", 0}, {u"B", 190}}},
      {u"A/B/C", 30, {{u"A", 0}, {u"B", 95}, {u"C", 190}}},
      // A trailing slash adds no gap; the last run ends at the edge by its ink (1..9 of 10).
      {u"A/B/", 20, {{u"A", 0}, {u"B", 192}}},
      {u"A/B ", 30, {{u"A", 0}, {u"B ", 180}}},
      // A tag ends a run too; with no slash run drawn the last run follows on.
      {u"A<font=>B", 20, {{u"A", 0}, {u"B", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    recording_.surface().clear();
    hub().setFont(texts::kFontDirectText);
    hub().setFontSize(20.0f);
    hub().drawTagTextSpread(c.text, 0.0f, 40.0f, 200.0f, c.textWidth);
    std::vector<Placed> runs;
    for (const RecordedCall& call : drawings()) runs.push_back({call.text, call.args[0]});
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
}  // namespace vexnor
