/*
 * Checks how a settings box reads its definition and styles, chooses a page, sizes itself, and
 * places, draws and hit-tests its items. The data is written first and the entry built afterwards,
 * so changed text shows in the next entry built. Item bounds, the box and the drawn names are read
 * after drawItems. At 240 dpi the default 60 mm width is 60 / 25.4 * 240 = 566.93 px, from which
 * the expected positions follow.
 */
#include "control/panel/settings_entry.h"

#include <gtest/gtest.h>

#include <array>

#include "control/panel/panel_texts.h"
#include "control/panel_fixture.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

class SettingsEntryTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    state_->dpi = 240;
    state_->viewLeft = 0;
    state_->viewWidth = 2000;
    writeData("box-styles.txt",
              "1=a|111111|222222|333333|DejaVu Sans\n2=b|444444|555555|666666|DejaVu Sans\n");
  }
  std::unique_ptr<SettingsEntry> box(const char16_t* page, int alignX = 0, int alignY = 0) {
    return std::make_unique<SettingsEntry>(u"test", page, *state_, alignX, alignY, true);
  }
  // Seven items on test-p are one more than the six default columns hold, and the item on test-q
  // shows whether another page leaks into the drawing.
  void writeSevenItems() {
    writeData("box-test.def",
              "a,A,1,test-p\nb,B,,test-p\nc,C,,test-p\nd,D,,test-p\ne,E,,test-p\nf,F,2,test-p\ng,G,,test-p\n"
              "other,O,1,test-q\n");
  }
};

TEST_F(SettingsEntryTest, ADefinitionOfTenCharactersIsIgnored) {
  writeData("box-test.def", "a,A,1,pag");
  EXPECT_TRUE(box(u"test-p")->items().empty());
  EXPECT_EQ(box(u"test-p")->widthPx(), 0.0f);
}

// The column word is no number, so six columns remain. The empty style field of y repeats style 2
// (text 444444), and z replaces the text colour but keeps the fill 555555 of that style.
TEST_F(SettingsEntryTest, ItemsCarryTheStyleOfThePreviousLine) {
  writeData("box-test.def", "#columns-x,,1\nx,Label,2,P\ny,~b:VHdv,,P\nz,Z,x|aaaaaa,P\n");
  const auto entry = box(u"test-P");
  EXPECT_EQ(entry->columns(), 6);
  const auto items = entry->items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].text, u"Two");
  EXPECT_EQ(items[1].textColour, u"444444");
  EXPECT_EQ(items[2].textColour, u"aaaaaa");
  EXPECT_EQ(items[2].fillColour, u"555555");
  EXPECT_TRUE(items[0].ownColours);
  EXPECT_EQ(items[0].keyCode, 10);
  EXPECT_EQ(entry->defaultPage(), u"P");
}

TEST_F(SettingsEntryTest, KeywordNumbersBelowOneOrNotWholeFallBack) {
  writeData("box-test.def", "#columns-0,,1\n#width-wide,,1\nx,Label,1,P\n");
  const auto entry = box(u"test-P");
  EXPECT_EQ(entry->columns(), 6);
  EXPECT_EQ(entry->widthMm(), 60);
}

TEST_F(SettingsEntryTest, TheBoxWidthIsCappedByTheView) {
  writeSevenItems();
  EXPECT_NEAR(box(u"test-p")->widthPx(), 566.93f, 0.01f);
  state_->viewWidth = 500;
  // The cap is nine tenths of the view: 0.9 * 500 = 450, below the 566.93 px of 60 mm.
  EXPECT_EQ(box(u"test-p")->widthPx(), 450.0f);
}

TEST_F(SettingsEntryTest, SetPageCutsTheHistoryBackToAPageSeenBefore) {
  writeSevenItems();
  const auto entry = box(u"test-p");
  entry->setPage(u"test-q");
  entry->setPage(u"test-r");
  EXPECT_EQ(entry->pageHistorySize(), 3);
  // Going to a page already in the history drops what came after it: p, q, r becomes p, q. The
  // empty name below changes nothing and returns the current page.
  EXPECT_EQ(entry->setPage(u"test-q"), u"test-q");
  EXPECT_EQ(entry->pageHistorySize(), 2);
  EXPECT_EQ(entry->setPage(u""), u"test-q");
}

class SettingsEntryDrawing : public SettingsEntryTest {
 protected:
  void SetUp() override {
    SettingsEntryTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
  }
};

TEST_F(SettingsEntryDrawing, SevenItemsWrapAfterSixCells) {
  writeSevenItems();
  const auto entry = box(u"test-p");
  GraphicsHub& drawing = hub(800, 300);
  const float used = entry->drawItems(drawing, 10, 20);
  const auto items = entry->items();
  EXPECT_NEAR(items[1].bounds.x1 - items[0].bounds.x1, 94.49f, 0.01f);
  EXPECT_NEAR(items[0].bounds.y2 - items[0].bounds.y1, 56.69f, 0.01f);
  EXPECT_EQ(items[6].bounds.x1, 10.0f);
  EXPECT_NEAR(items[6].bounds.y1, 20.0f + 56.69f, 0.01f);
  // The seventh item opens a second row, so the used height is two rows plus a tenth of a row:
  // 113.38 + 5.67 = 119.05.
  EXPECT_NEAR(used, 2 * 56.69f + 5.669f, 0.01f);
  EXPECT_FALSE(items[7].bounds.isSet);
  EXPECT_EQ(entry->drawnNames(), u"a;b;c;d;e;f;g;");

  std::array<int, 1> index{};
  EXPECT_EQ(entry->itemAt(items[6].bounds.x2, items[6].bounds.y2, index), u"item=g");  // edges count
  EXPECT_EQ(index[0], 6);
  // A miss must overwrite the index as well, or it would still hold 6 from the hit before.
  EXPECT_EQ(entry->itemAt(700, 250, index), u"");
  EXPECT_EQ(index[0], -1);
}

TEST_F(SettingsEntryDrawing, AlignmentPlacesTheBox) {
  writeSevenItems();
  GraphicsHub& drawing = hub(800, 300);
  struct Case {
    int alignX;
    float expectedX;
  };
  const float width = 566.929f;
  // Alignment 1 centres the box on the given x, 700 - 283.46 = 416.54; alignment 2 ends it there,
  // 700 - 566.93 = 133.07.
  for (const Case& c : {Case{1, 700 - width / 2}, Case{2, 700 - width}}) {
    const auto entry = box(u"test-p", c.alignX);
    entry->drawItems(drawing, 700, 0);
    EXPECT_NEAR(entry->box().x1, c.expectedX, 0.01f) << c.alignX;
  }
  // Alignments 3 and 4 take the stored position in place of the draw arguments: y stays 40, and x
  // is pulled back to 2000 - 566.93 = 1433.07.
  const auto own = box(u"test-p", 3, 4);
  own->setPosition(3000, 40);  // beyond the view: flush with its right edge
  own->drawItems(drawing, 0, 0);
  EXPECT_NEAR(own->box().x2, 2000.0f, 0.01f);
  EXPECT_EQ(own->box().y1, 40.0f);
}

TEST_F(SettingsEntryDrawing, ThePageOrItsDefaultOrNothingIsDrawn) {
  writeSevenItems();
  GraphicsHub& drawing = hub(800, 300);
  const auto fallback = box(u"test-none");
  EXPECT_GT(fallback->drawItems(drawing, 0, 0), 0.0f);
  EXPECT_EQ(fallback->drawnNames(), u"a;b;c;d;e;f;g;");

  writeData("box-test.def", "#columns-6,,1\n#width-60,,1\n");
  const auto empty = box(u"test-p");
  // With keyword lines alone there is no page to fall back on: no height is used, and the stored
  // position survives the draw arguments.
  empty->setPosition(5, 6);
  EXPECT_EQ(empty->drawItems(drawing, 100, 100), 0.0f);
  EXPECT_EQ(empty->x(), 5.0f);
  EXPECT_FALSE(empty->box().isSet);
}

TEST_F(SettingsEntryDrawing, TheStoredListFillsThePrefixedItems) {
  writeData("box-test.def",
            "head,Head,1,test-stored\nstored:,,,test-stored\nstored:,,,test-stored\nstored:,,,test-stored\n");
  state_->storedText.set(u"one=First||two=Second|");
  // The stored-list box is named after the shipped one.
  auto entry = std::make_unique<SettingsEntry>(u"test", texts::kStoredListBoxName, *state_, 0, 0, true);
  entry->setPage(u"test-stored");  // not the stored-list name: nothing is filled
  GraphicsHub& drawing = hub(800, 300);
  entry->drawItems(drawing, 0, 0);
  EXPECT_EQ(entry->items()[1].name, u"stored:");

  writeData("box-main.def",
            "head,Head,1,main-stored\nstored:,,,main-stored\nstored:,,,main-stored\nstored:,,,main-stored\n");
  // Three slots meet two stored entries, since the empty part between the bars is skipped; the
  // third slot keeps its bare name and shows the empty text. The stored text itself is rewritten
  // without the gap.
  entry = std::make_unique<SettingsEntry>(u"main", texts::kStoredListBoxName, *state_, 0, 0, true);
  entry->drawItems(drawing, 0, 0);
  const auto items = entry->items();
  EXPECT_EQ(items[1].name, u"stored:one");
  EXPECT_EQ(items[1].text, u"First");
  EXPECT_EQ(items[2].name, u"stored:two");
  EXPECT_EQ(items[3].name, u"stored:");
  EXPECT_EQ(items[3].text, texts::kEmptySlotText);
  EXPECT_EQ(state_->storedText.get(), u"one=First|two=Second|");
}

}  // namespace
}  // namespace vexnor
