/*
 * Checks when a panel item is available and how it draws itself, by reading single pixels and the
 * font left on the drawing context. The drawing tests share one geometry and resolution, which
 * their pixel positions are computed from.
 */
#include "control/panel/panel_item.h"

#include <gtest/gtest.h>

#include "control/panel/panel_texts.h"
#include "control/panel_fixture.h"
#include "foundation/file_util.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

TEST(PanelItemAvailability, TheFilterMustNameThisBuild) {
  PanelItem item;
  EXPECT_TRUE(item.isAvailable());
  item.filterText = u"*other*";
  EXPECT_FALSE(item.isAvailable());
  // A filter may hold several names, each between its own asterisks, and one match is enough. An
  // empty filter fits every build.
  item.filterText = u"*other**" + Text(FileUtil::titleText) + u"*";
  EXPECT_TRUE(item.isAvailable());
}

class PanelItemDrawing : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    // The resolution must be set before hub is called, which converts pixels to millimetres with
    // it.
    state_->dpi = 240;
    // The label height is shared by all items and outlives a test, so it is put back to the value
    // that asks for a new measurement.
    CommonUtil::labelHeight = -1.0f;
  }
  // An item over (20, 20)-(220, 120) drawn at 240 dpi: pad 10, stroke 3, state inset 9.
  PanelItem item(const char16_t* label) {
    PanelItem made;
    made.name = u"name";
    made.text = label;
    made.bounds.set(20, 20, 220, 120);
    return made;
  }
  ArgbColor at(int x, int y) const { return hub_->image()->pixel(x, y); }
};

TEST_F(PanelItemDrawing, StateMarkShowsOnlyWhenNotPressed) {
  GraphicsHub& drawing = hub(240, 140);
  PanelItem on = item(u"");
  on.state = 1;
  on.stateColour = u"00ff00";
  on.draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  EXPECT_EQ(at(22, 22), 0xFF0000FFu);   // inside the box, outside the mark
  // The mark starts 9 pixels inside the box, so it reaches down to y 111 and covers (30, 110),
  // while x 25 still shows the background.
  EXPECT_EQ(at(30, 110), 0xFF00FF00u);  // the mark, inset by three strokes
  EXPECT_EQ(at(25, 110), 0xFF0000FFu);

  on.pressed = true;
  // Drawn over the same image, so white here also proves that the new background covered the old
  // mark.
  on.draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  EXPECT_EQ(at(30, 110), 0xFFFFFFFFu);  // background and label colours swapped, no mark
}

TEST_F(PanelItemDrawing, AnUnsetTextColourDrawsTheBackgroundOnly) {
  GraphicsHub& drawing = hub(240, 140);
  PanelItem plain = item(u"WWWW");
  plain.draw(drawing, u"ff0000ff", texts::kUnsetMarker, 240, texts::kTextFontSpec, 40);
  int blue = 0;
  for (int x = 20; x < 220; ++x) blue += at(x, 70) == 0xFF0000FFu ? 1 : 0;
  // The row crosses the middle of the label, so a single drawn glyph pixel would bring the count
  // below the full width of 200.
  EXPECT_EQ(blue, 200);
}

TEST_F(PanelItemDrawing, OwnColoursWinOverTheCallers) {
  GraphicsHub& drawing = hub(240, 140);
  PanelItem own = item(u"");
  own.ownColours = true;
  own.fillColour = u"ff8800";
  own.textColour = u"none";
  own.draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  // A colour of six digits is drawn fully opaque.
  EXPECT_EQ(at(100, 70), 0xFFFF8800u);
}

TEST_F(PanelItemDrawing, ALabelCanNameItsFont) {
  GraphicsHub& drawing = hub(240, 140);
  item(u"Word:DejaVu Serif").draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  EXPECT_EQ(drawing.getFontSpec(), u"DejaVu Serif");
  // "X" is not accepted as a font, so the caller's font comes back and the serif from the draw
  // before does not linger.
  item(u"Word:X").draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  EXPECT_EQ(drawing.getFontSpec(), texts::kTextFontSpec);
}

TEST_F(PanelItemDrawing, TheFirstLabelMeasuresTheSharedHeight) {
  GraphicsHub& drawing = hub(240, 140);
  item(u"A").draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  const float measured = CommonUtil::labelHeight.load();
  EXPECT_GT(measured, 0.0f);
  // The box is 100 high with a pad of 10 above and below, which leaves 80 for the label.
  EXPECT_LT(measured, 80.0f);

  CommonUtil::labelHeight = -2.0f;  // off: each label fits its whole box
  PanelItem own = item(u"A");
  own.draw(drawing, u"ff0000ff", u"ffffffff", 240, texts::kTextFontSpec, 40);
  EXPECT_EQ(CommonUtil::labelHeight.load(), -2.0f);
}

}  // namespace
}  // namespace vexnor
