// Typed widths, heights and offsets measured in the part's or item's font on
// a drawing context with fixed font metrics.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/common_util.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/document_state_fixture.h"
#include "model/xml_node.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

// Checks how typed lengths turn into stored scale factors and offsets. The expected values divide
// a length by a unit that the two helpers measure on hub_: the sample text's width across, the
// font height down. Parts and connector items must arrive at the same quotients from their own
// font, document scale and size ratio. The last two tests cover the round trip through attribute
// text and the totals of a measured list. The helpers leave their font and size set on the shared
// hub_, so later direct measurements depend on call order.
class ElementUnitsTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override { DocumentStateTest::SetUp(); }
  void TearDown() override { DocumentStateTest::TearDown(); }

  // The sample width and the font height of the default font at a size.
  float sampleWidth(float size) {
    hub_->setFont(texts::kElementDefaultFontSpec);
    hub_->setFontSize(size);
    return static_cast<float>(hub_->getTextWidth(texts::kWidthSampleText));
  }
  float fontHeight(float size) {
    hub_->setFont(texts::kElementDefaultFontSpec);
    hub_->setFontSize(size);
    return static_cast<float>(hub_->getFontHeight());
  }
};

TEST_F(ElementUnitsTest, TypedWidthsAndHeightsBecomeScaleFactors) {
  const float unit = sampleWidth(36.0f);
  // The expectations below divide by this width, so a zero must stop the test here.
  ASSERT_GT(unit, 0.0f);
  ElementPainter part(state_.get(), hub_.get());
  part.applyAttributes(-1, u"width=10");
  EXPECT_FLOAT_EQ(part.scaleX, 10.0f / unit);
  EXPECT_EQ(part.naturalWidth, unit);
  // A leading plus adds to the width already in force: 10 / unit from the step before plus 10 /
  // unit gives 20 / unit.
  part.applyAttributes(-1, u"width=+10");
  EXPECT_FLOAT_EQ(part.scaleX, 20.0f / unit);
  // With # the number is the factor itself; no measured unit enters, so the comparison can be
  // exact.
  part.applyAttributes(-1, u"width=#2.5");
  EXPECT_EQ(part.scaleX, 2.5f);

  part.applyAttributes(-1, u"height=12");
  // Heights use the font height as their unit, and scaling back returns the typed value: 12 /
  // height x height = 12.
  EXPECT_FLOAT_EQ(part.scaleY, 12.0f / fontHeight(36.0f));
  EXPECT_FLOAT_EQ(part.getScaledHeight(), 12.0f);
}

TEST_F(ElementUnitsTest, TheDocumentScaleAndTheSizeRatioEnterTheUnit) {
  setScalePercent(50);
  ElementPainter part(state_.get(), hub_.get());
  part.setSizeRatio(2.0f);
  // At 50 percent the default size 36 is measured as 18; the ratio 2 then multiplies the measured
  // width, not the font size.
  EXPECT_FLOAT_EQ(part.widthToScale(10.0f), 10.0f / (sampleWidth(18.0f) * 2.0f));
}

TEST_F(ElementUnitsTest, TypedOffsetsOfConnectorItemsAreInTheItemsFontUnits) {
  ConnectorPainter list(state_.get());
  list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"a", texts::kElementDefaultFontSpec, u"36");
  const float unitX = sampleWidth(36.0f);
  const float unitY = fontHeight(36.0f);

  list.setItemProperties(hub_.get(), 0, u"width=2;height=3");
  EXPECT_FLOAT_EQ(list.item(0)->offsetX, 2.0f / unitX);
  EXPECT_FLOAT_EQ(list.item(0)->offsetY, 3.0f / unitY);
  EXPECT_EQ(list.offsetUnitX, unitX);
  EXPECT_EQ(list.offsetUnitY, unitY);
  list.setItemProperties(hub_.get(), 0, u"width=+2;height=#0.5");
  // The plus form adds to the stored offset, 2 / unitX + 2 / unitX, while # replaces the height
  // offset without dividing by unitY.
  EXPECT_FLOAT_EQ(list.item(0)->offsetX, 4.0f / unitX);
  EXPECT_EQ(list.item(0)->offsetY, 0.5f);

  // Without a drawing context a typed offset cannot be measured: it is skipped.
  list.setItemProperties(nullptr, 0, u"width=7;level=1");
  // Only the width is skipped; the level later in the same text still takes effect.
  EXPECT_FLOAT_EQ(list.item(0)->offsetX, 4.0f / unitX);
  EXPECT_EQ(list.item(0)->level, 1);
}

TEST_F(ElementUnitsTest, OffsetsStoredAndReadBackDoNotDrift) {
  ElementPainter part(state_.get(), hub_.get());
  part.editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"a", texts::kElementDefaultFontSpec,
                               u"36");
  part.applyAttributes(-1, u"width=10;height=5");
  part.applyAttributes(2000, u"width=3;height=4");
  const Text written = part.toAttributeText();

  ElementPainter back(state_.get(), hub_.get());
  back.readAttributes(XmlNode(written, texts::kPartTag), texts::kProgramVersion);
  // Exact comparison on purpose: a quotient such as 10 / unit rarely has a short decimal form, so
  // the text must carry enough digits to restore the same float.
  EXPECT_EQ(back.scaleX, part.scaleX);
  EXPECT_EQ(back.scaleY, part.scaleY);
  EXPECT_EQ(back.links(2).item(0)->offsetX, part.links(2).item(0)->offsetX);
  EXPECT_EQ(back.links(2).item(0)->offsetY, part.links(2).item(0)->offsetY);
  // Writing the restored part again gives the same text, so repeated saving and loading cannot
  // shift the values.
  EXPECT_EQ(back.toAttributeText(), written);
}

TEST_F(ElementUnitsTest, MeasuringAListGivesWidthsAndExtents) {
  state_->zoom = 20.0f;
  ConnectorPainter list(state_.get());
  list.measureItems(*hub_, 1.0f, 1.0f);
  EXPECT_EQ(list.totalHeight, 0.0f);

  list.insertItem(ConnectorPainter::kAppend, 0, 2, 0, u"ab", texts::kElementDefaultFontSpec, u"36");
  list.insertItem(ConnectorPainter::kAppend, 2, -2, 1, texts::kBraceCloseLabel,
                  texts::kElementDefaultFontSpec, u"36");
  list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"not counted", texts::kElementDefaultFontSpec, u"36");
  // Style 1 keeps this item out of the totals; its text would otherwise widen totalWidth.
  list.item(2)->style = 1;
  list.measureItems(*hub_, 1.0f, 1.0f);

  // Call this before the getTextWidth checks below: it leaves the default font at size 36 on hub_,
  // which those checks measure with.
  const float height = fontHeight(36.0f);
  const float unit = 20.0f;  // 36 x zoom 20 / 36
  const float gap = 0.3f * unit;
  const float dot = 0.62f * unit;
  const float hairLine = CommonUtil::hairLineWidth(*state_);
  EXPECT_EQ(list.item(0)->kind, ConnectorSpec::kLabelKind);
  EXPECT_EQ(list.item(1)->kind, -2);
  EXPECT_EQ(list.item(0)->textWidth, static_cast<float>(hub_->getTextWidth(u"ab")));
  EXPECT_EQ(list.item(0)->accidentalWidth, 0.0f);
  EXPECT_EQ(list.item(1)->accidentalWidth, static_cast<float>(hub_->getTextWidth(texts::kSharpGlyph)));
  EXPECT_FLOAT_EQ(list.totalWidth,
                  list.item(0)->textWidth + list.item(1)->textWidth + list.item(1)->accidentalWidth);
  // Level 2 lifts the top by a gap and two dot steps; level -2 with two bars
  // lowers the bottom by the bars and two dot steps.
  EXPECT_FLOAT_EQ(list.aboveExtent, gap + 2.0f * (gap + dot) + height);
  EXPECT_FLOAT_EQ(list.belowExtent, 2.0f * (hairLine + 0.5f * unit) + 2.0f * (gap + dot));
  // With unit 20, gap is 6 and dot 12.4, so two dot steps are 36.8: above is 42.8 + height, below
  // 56.8 + 2 x hairLine.
  EXPECT_FLOAT_EQ(list.totalHeight, list.aboveExtent + list.belowExtent);
  EXPECT_EQ(list.offsetUnitY, height);
}

}  // namespace
}  // namespace vexnor
