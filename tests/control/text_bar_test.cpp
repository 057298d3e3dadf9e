#include "control/panel/text_bar.h"

#include <gtest/gtest.h>

#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "foundation/unit_helpers.h"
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

void clear(GraphicsHub& hub, ArgbColor colour) {
  hub.setColor(colour);
  hub.drawRect(0, 0, static_cast<float>(hub.image()->width()), static_cast<float>(hub.image()->height()));
}

// The pixels of the image that are not the background, outside the box.
int inkOutside(const RasterImage& image, ArgbColor background, const BoxValue& box) {
  int outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const auto fx = static_cast<float>(x);
      const auto fy = static_cast<float>(y);
      const bool inside =
          fx >= box.x1 - 0.5f && fx < box.x2 + 0.5f && fy >= box.y1 - 0.5f && fy < box.y2 + 0.5f;
      if (!inside && image.pixel(x, y) != background) ++outside;
    }
  }
  return outside;
}

// The shipped typing layout docks a bar of one panel line above the buttons. Its caption font
// comes from the resolution and its button's label is fitted to the button: both stay inside
// the bar's row, and the buttons start below it, in a small and a large window.
TEST_F(TextBarPaint, TheTypingLayoutsBarKeepsItsCaptionAndButtonInsideItsRow) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  constexpr ArgbColor kBackground = 0xFF000000u;
  const struct {
    int dpi;
    float width;
    float height;
  } windows[] = {{96, 800, 600}, {144, 1920, 1080}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.dpi);
    useShippedBase();
    state_->dpi = w.dpi;
    state_->viewWidth = static_cast<int>(w.width);
    state_->viewHeight = static_cast<int>(w.height);
    GraphicsHub& drawing = hub(w.width, w.height);
    WindowPanel panel;
    test_support::FakeTextEntryArea area;
    PanelLayoutStore layouts;
    layouts.loadStyles(*state_);
    panel.attach(*state_, drawing);
    panel.setTextEntryArea(&area);
    panel.setFontText(texts::kTextFontSpec);
    const float panelWidth = UnitHelpers::mmToPixelsAt(150.0f, w.dpi);
    panel.setGeometry(panelWidth, UnitHelpers::mmToPixelsAt(36.0f, w.dpi), 6, false);
    panel.setPosition((w.width - panelWidth) / 2.0f, 0.0f);
    layouts.showLayout(u"typing", panel);
    ASSERT_TRUE(panel.textBar().visible());
    panel.paint();

    const BoxValue bar = panel.textBar().box();
    // The bar's row: the bar and the square of its button at its right end.
    BoxValue row = bar;
    row.x2 = panel.bounds().x2;
    const std::vector<PanelItem> items = panel.items();
    int buttonIndex = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const PanelItem& item = items[i];
      if (!item.shown) continue;
      if (item.name == texts::kBarButtonName) {
        buttonIndex = static_cast<int>(i);
        EXPECT_GE(item.bounds.y1, row.y1);
        EXPECT_LE(item.bounds.y2, row.y2);
      } else if (item.viewName.empty()) {
        EXPECT_GE(item.bounds.y1, bar.y2) << toUtf8(item.name);
      }
    }
    ASSERT_GE(buttonIndex, 0);

    // The bar alone, then its button alone, on a dark ground: nothing of either outside.
    clear(drawing, kBackground);
    panel.textBar().paint();
    EXPECT_EQ(inkOutside(*drawing.image(), kBackground, bar), 0) << "the caption";
    clear(drawing, kBackground);
    panel.drawItem(buttonIndex, u"ff0000ff");
    EXPECT_EQ(inkOutside(*drawing.image(), kBackground, items[static_cast<std::size_t>(buttonIndex)].bounds),
              0)
        << "the button's label";
  }
}

}  // namespace
}  // namespace vexnor
