#include "control/panel/text_bar.h"

#include <gtest/gtest.h>

#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

struct BarWithArea {
  BarWithArea() { panel.setTextEntryArea(&area); }
  WindowPanel panel;
  test_support::FakeTextEntryArea area;
  TextBar& bar() { return panel.textBar(); }
};

TEST(TextBarText, AnEmptyAreaReadsAsTheDefaultText) {
  BarWithArea b;
  EXPECT_EQ(b.bar().getText(), texts::kTextBarDefaultText);
  b.area.setText(u"typed", false);
  EXPECT_EQ(b.bar().getText(), u"typed");
}

TEST(TextBarText, SettingTheRememberedTextAgainLeavesTheAreaAlone) {
  BarWithArea b;
  b.bar().setText(u"suggested");
  EXPECT_EQ(b.area.text(), u"suggested");
  EXPECT_TRUE(b.area.caretAtEnd);
  b.area.setText(u"edited by hand", false);
  const int writes = b.area.textWrites;
  b.bar().setText(u"suggested");
  EXPECT_EQ(b.area.textWrites, writes);
  EXPECT_EQ(b.area.text(), u"edited by hand");
}

TEST(TextBarText, EntryShownReachesTheAreaOnlyWhileTheBarIsOpen) {
  BarWithArea b;
  b.bar().setEntryShown(true);
  EXPECT_FALSE(b.area.shown);
  b.panel.openTextBar(0, 1, u"c");
  b.bar().setEntryShown(false);
  EXPECT_FALSE(b.area.shown);
  b.bar().setEntryShown(true);
  EXPECT_TRUE(b.area.shown);
}

class TextBarPaint : public test_support::PanelTest {};

TEST_F(TextBarPaint, WithoutAFrameColourTheAreaIsStillPlaced) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  state_->dpi = 240;
  BarWithArea b;
  GraphicsHub& drawing = hub(400, 100);
  b.panel.attach(*state_, drawing);
  b.bar().setHeight(40, 2);
  b.panel.openTextBar(0, 1, u"c");
  b.bar().place(10, 5, 300);
  b.bar().paint();
  EXPECT_EQ(drawing.image()->pixel(200, 40), 0xFFFFFFFFu);
  ASSERT_EQ(b.area.rect.size(), 4u);
  EXPECT_EQ(b.area.rect[1], 6.0f);  // dpi x 6 / 240
  EXPECT_EQ(b.area.rect[2], 300 - b.bar().captionWidth() - 6);
  EXPECT_EQ(b.bar().editingBox().y2, 5.0f + 80.0f - 6.0f);
}

}  // namespace
}  // namespace vexnor
