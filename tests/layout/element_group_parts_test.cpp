// The texts and symbols attached to a group: when they are drawn, where, and from which anchor.
#include <gtest/gtest.h>

#include <vector>

#include "element_group_fixture.h"
#include "graphics/graphics_hub.h"
#include "layout/draw_key.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;

class ElementGroupParts : public test_support::ElementGroupTest {
 protected:
  // The base set-up has to run first, since it creates the group and the surface used here. The
  // box is 10 wide, in step with the width, and its top 200 and bottom 400 are the edges that the
  // parts are placed from.
  void SetUp() override {
    ElementGroupTest::SetUp();
    // As after the bar line was drawn.
    group_->box.set(100.0f, 200.0f, 110.0f, 400.0f);
    group_->width = 10.0f;
  }
  // Glyph runs reach the surface as filled paths, while frames and placeholder boxes are stroked
  // rectangles, so this count leaves those out.
  std::size_t glyphsDrawn() const { return surface_->count(RecordedCall::Kind::FillPath); }
};

TEST(ElementGroupLetters, RehearsalLetters) {
  struct Case {
    int number;
    const char16_t* letters;
  };
  // Numbers up to 26 give one letter, later ones two: 28 is one full round of 26 plus 2, so "AB",
  // and 676 is 25 rounds plus 26, so "YZ". From 677 the letters start again at "A", and 0 gives
  // the fallback text.
  const std::vector<Case> cases = {
      {1, u"A"},
      {26, u"Z"},
      {27, u"AA"},
      {28, u"AB"},
      {676, u"YZ"},
      {677, u"A"},
      {0, texts::kGroupLetterFallback},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementGroup::rehearsalLetters(c.number), c.letters) << c.number;
}

TEST_F(ElementGroupParts, PartsStackAboveTheBarLine) {
  // The symbol is marked as drawn by hand instead of being drawn. Its top edge, 150, then serves
  // as the anchor of the text above, in place of the group's top at 200.
  group_->symbolPart.bounds.set(95.0f, 150.0f, 115.0f, 190.0f);
  group_->symbolPart.spanDrawn = true;
  group_->applyAttributes(u"above=Allegro");

  group_->drawAbovePart(*hub_, 100.0f, 1.0f, false);
  const ElementPainter& aboveText = group_->abovePart;
  EXPECT_EQ(aboveText.glyphText(), u"Allegro");
  EXPECT_TRUE(aboveText.spanDrawn);
  // It ends where the symbol begins.
  EXPECT_FLOAT_EQ(aboveText.bounds.y2, 150.0f + aboveText.naturalHeight() * aboveText.scaleY);
  EXPECT_EQ(DrawKeyFields(aboveText.drawKey(), texts::kDrawKeySeparator).size(), 5u);

  group_->drawNumberPart(*hub_, 100.0f, 12, 1.0f, false);
  const ElementPainter& number = group_->numberPart;
  EXPECT_EQ(number.glyphText(), u"12");
  // The number is anchored on the top of the text drawn just before it, so the order of these
  // calls matters: above text, number, then letters. Here y1 is that top, lifted by one and a half
  // bottom extents, plus the scaled height.
  EXPECT_FLOAT_EQ(number.bounds.y1,
                  aboveText.bounds.y1 - 1.5f * number.bottomExtent + number.naturalHeight() * number.scaleY);
  EXPECT_FLOAT_EQ(number.bounds.x1, 100.0f + number.naturalWidth * number.scaleX);

  // Clearing here makes the counts of frames and glyphs below belong to the letters alone.
  surface_->clear();
  group_->drawLetterPart(*hub_, 100.0f, 28, 1.0f, false);
  const ElementPainter& letters = group_->letterPart;
  EXPECT_EQ(letters.glyphText(), u"AB");
  // Y grows downwards, so a smaller y1 means the letters sit higher than the number.
  EXPECT_LT(letters.bounds.y1, number.bounds.y1);
  // Always framed.
  EXPECT_EQ(surface_->count(RecordedCall::Kind::StrokeRect), 1u);
  EXPECT_GT(glyphsDrawn(), 0u);

  // The next bar's number and letters replace the texts shown before.
  group_->drawNumberPart(*hub_, 100.0f, 13, 1.0f, false);
  group_->drawLetterPart(*hub_, 100.0f, 3, 1.0f, false);
  EXPECT_EQ(number.glyphText(), u"13");
  EXPECT_EQ(letters.glyphText(), u"C");
}

TEST_F(ElementGroupParts, TextsBelowStartAtTheBottomOfTheGroup) {
  group_->applyAttributes(u"below=pizz.");
  // With the above part marked as drawn, the next "above" text goes into an added part instead of
  // replacing it. That part is the first one after the fixed parts, and drawExtraParts draws it.
  group_->abovePart.spanDrawn = true;
  group_->applyAttributes(u"above=dolce");
  // The bar's layout has measured the parts.
  group_->prepareParts(*hub_, 1.0f, state_.get());
  group_->drawBelowPart(*hub_, 100.0f, 1.0f, false);
  group_->drawExtraParts(*hub_, 100.0f, 1.0f, false);
  const ElementPainter& below = group_->belowPart;
  const ElementPainter& extra = *group_->part(ElementGroup::kFixedPartCount);
  // Both texts are measured from 400, the bottom of the group's box. The added part is also raised
  // by its bottom extent, which the below part is not.
  EXPECT_FLOAT_EQ(below.bounds.y1, 400.0f + below.naturalHeight() * below.scaleY);
  EXPECT_GT(below.bounds.y2, below.bounds.y1);
  EXPECT_EQ(extra.glyphText(), u"dolce");
  EXPECT_FLOAT_EQ(extra.bounds.y1, 400.0f - extra.bottomExtent + extra.naturalHeight() * extra.scaleY);
}

TEST_F(ElementGroupParts, NothingIsDrawnBeforeTheBarLine) {
  group_->applyAttributes(u"above=Allegro;below=pizz.");
  // These bounds and flags stand for leftovers of an earlier pass. If they survived, later parts
  // would be placed against positions that no longer hold.
  group_->abovePart.bounds.set(1.0f, 1.0f, 2.0f, 2.0f);
  group_->abovePart.spanDrawn = true;
  group_->symbolPart.bounds.set(1.0f, 1.0f, 2.0f, 2.0f);
  group_->symbolPart.spanDrawn = true;
  // An unset box is what tells the parts that there is no bar line to attach to.
  group_->box.reset();
  group_->drawAbovePart(*hub_, 100.0f, 1.0f, false);
  group_->drawBelowPart(*hub_, 100.0f, 1.0f, false);
  group_->drawNumberPart(*hub_, 100.0f, 3, 1.0f, false);
  group_->drawLetterPart(*hub_, 100.0f, 3, 1.0f, false);
  EXPECT_EQ(glyphsDrawn(), 0u);
  // No longer anchors for what follows.
  EXPECT_FALSE(group_->abovePart.spanDrawn);
  EXPECT_FALSE(group_->abovePart.bounds.isSet);
  // The symbol is not drawn by any of the four calls, yet its drawn flag is cleared as well.
  EXPECT_FALSE(group_->symbolPart.spanDrawn);
  EXPECT_FALSE(group_->letterPart.bounds.isSet);
}

TEST_F(ElementGroupParts, HiddenNumbersAndNegativeLetters) {
  struct Case {
    const char16_t* text;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {texts::kGroupNumberKey, true},
      {texts::kGroupNumberHiddenText, false},
      {u"~hide%bar%", false},
  };
  for (const Case& c : cases) {
    surface_->clear();
    group_->numberPart.nameText = c.text;
    // Bounds left by the previous case would make a hidden number look drawn, so they are unset
    // before each call.
    group_->numberPart.bounds.reset();
    group_->drawNumberPart(*hub_, 100.0f, 7, 1.0f, false);
    EXPECT_EQ(glyphsDrawn() > 0, c.drawn) << std::u16string(c.text).size();
    EXPECT_EQ(group_->numberPart.bounds.isSet, c.drawn);
  }
  // A negative letter number means no letters at all, whereas 0 still draws, with the fallback
  // text.
  surface_->clear();
  group_->drawLetterPart(*hub_, 100.0f, -1, 1.0f, false);
  EXPECT_TRUE(surface_->drawings().empty());
  group_->drawLetterPart(*hub_, 100.0f, 0, 1.0f, false);
  EXPECT_EQ(group_->letterPart.glyphText(), texts::kGroupLetterFallback);
}

TEST_F(ElementGroupParts, PlaceholderShowsAsGreyBoxOnTheHighlightedLine) {
  group_->applyAttributes(u"above= ");
  // The attribute sets the part up as a text, and its name is then swapped for the placeholder.
  group_->abovePart.nameText = texts::kPlaceholderText;
  group_->abovePart.bounds.set(90.0f, 150.0f, 120.0f, 180.0f);
  hub_->setColor(0xFF000000);
  group_->drawAbovePart(*hub_, 100.0f, 1.0f, true);
  EXPECT_EQ(glyphsDrawn(), 0u);
  const std::vector<RecordedCall> outlines = surface_->calls(RecordedCall::Kind::StrokeRect);
  ASSERT_EQ(outlines.size(), 1u);
  // The outline follows the bounds set above: from (90, 150), with width 120 - 90 = 30 and height
  // 180 - 150 = 30. The grey is temporary, and the drawing colour is black again afterwards.
  EXPECT_EQ(outlines[0].args, (std::vector<double>{90, 150, 30, 30}));
  EXPECT_EQ(outlines[0].color, 0xFFCCCCCCu);
  EXPECT_EQ(hub_->getColor(), 0xFF000000u);
}

}  // namespace
}  // namespace vexnor
