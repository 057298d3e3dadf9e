/*
 * Checks the dot, label and font-measuring helpers through a surface that records what a hub
 * draws. Each test gets its own font source, registry and hub, built in that order, and hands the
 * hub to a static helper. It then reads the recorded calls, the returned distance or the state
 * left behind.
 */
#include "graphics/unit_drawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "foundation/unit_helpers.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

using test_support::RecordingSurface;
using Kind = test_support::RecordedCall::Kind;

class UnitDrawingTest : public ::testing::Test {
 protected:
  // Advances count thousandths of the font size: 41000 / 36 x 36 / 1000 = 41.
  void SetUp() override {
    // The reference text is 41 pixels wide in the symbol font at size 36.
    fonts_.metrics.advances[U'\uE014'] = 41000.0f / 36.0f;
    registry_ = std::make_unique<FontRegistry>(FontFolder(u"/nonexistent/"), fonts_);
    hub_ = std::make_unique<GraphicsHub>(*registry_);
    auto surface = std::make_unique<RecordingSurface>();
    // Taken before the move: the hub owns the surface from then on, and surface_ only points into
    // it.
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  }

  test_support::FixedFontSource fonts_;
  std::unique_ptr<FontRegistry> registry_;
  std::unique_ptr<GraphicsHub> hub_;
  RecordingSurface* surface_ = nullptr;
};

// 41 / 2 = 20.5 is cut to 20. Size 12 is set first to show that measuring goes to size 36 and
// leaves that font and size in force.
TEST_F(UnitDrawingTest, FontScaleIsHalfTheReferenceWidthTruncated) {
  hub_->setFontSize(12.0f);
  EXPECT_EQ(UnitDrawing::measureFontScale(*hub_, texts::kFontSymbol), 20.0f);
  EXPECT_EQ(hub_->getFontSpec(), texts::kFontSymbol);
  EXPECT_EQ(hub_->font().wholeSize(), 36);
}

// Both calls return gap plus diameter, 33.12. The left edge is 100 - 11.16 = 88.84, drawn at 89.
// The first dot hangs down from y = 50; the second stands on it, its top at 50 - 22.32 = 27.68,
// drawn at 28.
TEST_F(UnitDrawingTest, DotsAreCentredOnTheFirstAxisAndStackAlongTheSecond) {
  // zoom 36, size 36: gap 10.8, diameter 22.32, radius 11.16.
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotRight(36.0f, *hub_, 100.0f, 50.0f, 36.0f), 33.12f);
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotLeft(36.0f, *hub_, 100.0f, 50.0f, 36.0f), 33.12f);
  hub_->setPaintMode(1);
  UnitDrawing::drawDotRight(36.0f, *hub_, 100.0f, 50.0f, 36.0f);
  const auto drawn = surface_->drawings();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].kind, Kind::FillOval);
  EXPECT_EQ(drawn[0].args, (std::vector<double>{89, 50, 22, 22}));
  EXPECT_EQ(drawn[1].args, (std::vector<double>{89, 28, 22, 22}));
  EXPECT_EQ(drawn[2].kind, Kind::StrokeOval);
}

TEST_F(UnitDrawingTest, DotsKeepTheirRoomWhenNothingIsDrawn) {
  hub_->setDrawingEnabled(false);
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotRight(36.0f, *hub_, 1.0f, 1.0f, 36.0f), 33.12f);
  hub_->setDrawingEnabled(true);
  hub_->setPaintMode(2);
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotLeft(36.0f, *hub_, 1.0f, 1.0f, 36.0f), 33.12f);
  // Back to filling, so that the NaN position alone keeps the last dot from being drawn.
  hub_->setPaintMode(0);
  UnitDrawing::drawDotLeft(36.0f, *hub_, std::numeric_limits<float>::quiet_NaN(), 1.0f, 36.0f);
  EXPECT_TRUE(surface_->drawings().empty());
}

TEST_F(UnitDrawingTest, LabelDrawsBoxAndTextInTheirColours) {
  hub_->setFont(texts::kFontPlainText);
  hub_->setPaintMode(1);
  UnitDrawing::drawLabel(*hub_, u"A", 10.0f, 20.0f, 30.0f, 8.0f, u"0000ff", u"ffff00");
  const auto drawn = surface_->drawings();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, Kind::FillRect);  // the box always fills
  // The box starts 2 right of and 2 below the given point and is 8 + 5 = 13 high; its width is
  // unchanged.
  EXPECT_EQ(drawn[0].args, (std::vector<double>{12, 22, 30, 13}));
  EXPECT_EQ(drawn[0].color, 0xFFFFFF00u);
  EXPECT_EQ(drawn[1].kind, Kind::FillPath);  // and leaves the fill mode for the text
  EXPECT_EQ(drawn[1].color, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(drawn[1].path.bounds()->bottom, 30.0f);  // baseline at y + 2 + height
}

TEST_F(UnitDrawingTest, LabelLeavesOutWhatHasNoColour) {
  hub_->setFont(texts::kFontPlainText);
  struct Case {
    const char16_t* textColor;
    const char16_t* boxColor;
    std::vector<Kind> drawn;
  };
  // Box and text are judged apart: an unreadable text colour drops the text, yet the box in "ff"
  // is still drawn.
  const Case cases[] = {
      {u"000000", u"none", {Kind::FillPath}},
      {u"000000", u"", {Kind::FillPath}},
      {u"none", u"none", {}},
      {u"not a colour", u"ff", {Kind::FillRect}},  // a colour that does not read is not set
      {u"80000000", u"zz", {}},
  };
  for (const Case& c : cases) {
    surface_->clear();
    UnitDrawing::drawLabel(*hub_, u"A", 0.0f, 0.0f, 10.0f, 10.0f, c.textColor, c.boxColor);
    std::vector<Kind> kinds;
    for (const auto& call : surface_->drawings()) kinds.push_back(call.kind);
    EXPECT_EQ(kinds, c.drawn) << toUtf8(c.textColor) << " / " << toUtf8(c.boxColor);
  }
}

TEST_F(UnitDrawingTest, LabelTextHonoursDisabledDrawing) {
  hub_->setFont(texts::kFontPlainText);
  hub_->setDrawingEnabled(false);
  UnitDrawing::drawLabel(*hub_, u"A", 0.0f, 0.0f, 10.0f, 10.0f, u"ff0000", u"00ff00");
  EXPECT_TRUE(surface_->drawings().empty());
  // The text's colour is set last, so its red remains and not the box's green.
  EXPECT_EQ(surface_->color(), 0xFFFF0000u);  // the colours are still set
}

}  // namespace
}  // namespace vexnor
