/*
 * Builds menu tables from short definition texts, gives their entries rectangles by hand and then
 * plays the pointer over them. Calls to track open the levels one after another: a root fills the
 * drop-down level, and a drop-down entry that names a group fills the sub-list. A call to itemAt
 * stands for the release and answers with an entry, a blank entry or nothing. Entries must be
 * placed before the pointer moves, and the outer level must be tracked before the inner one.
 */
#include "control/panel/panel_item_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "control/panel/panel_texts.h"
#include "control/panel_fixture.h"

namespace vexnor {
namespace {

// Top entries across y 0..10; drop-down entries in rows of 10 below x 100..200; sub-list
// entries at x 200..300.
class PanelItemTableTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Style 1 supplies the text colour 111111 and the fill colour 222222 that the tests expect
    // where an entry has no colour of its own.
    writeData("item-styles.txt", "1=a|111111|222222|333333|DejaVu Sans\n");
  }
  std::unique_ptr<PanelItemTable> table(const std::string& menu) {
    // The definition file has to exist before the table is constructed, since nothing loads it
    // afterwards.
    writeData("menu-items.def", menu);
    auto made = std::make_unique<PanelItemTable>(*state_);
    made->setBox(BoxValue().set(0, 0, 400, 10));
    return made;
  }
  // Gives the index that placeItem works with, or -1 for an unknown name. The place helper passes
  // the result straight on, so its names must be in the table.
  int indexOf(const PanelItemTable& menus, TextView name) const {
    const auto items = menus.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  void place(PanelItemTable& menus, TextView name, float x1, float y1, float x2, float y2) const {
    menus.placeItem(indexOf(menus, name), BoxValue().set(x1, y1, x2, y2));
  }
  static std::vector<Text> names(const std::vector<PanelItem>& items) {
    std::vector<Text> result;
    for (const PanelItem& item : items) result.push_back(item.name);
    return result;
  }

  // A root "@f" with members a (before it) and b, c; b opens the group holding d and e.
  static constexpr char kMenu[] =
      "#style,,1\n"
      "a,A,,f\n"
      "@f,File,,#top\n"
      "@b,B,,f\n"
      "c,C,x|aaaaaa,f\n"
      "d,D,,b\n"
      "e,E,,b\n";
  // The sub-list begins at x 200, where the drop-down ends, so a point belongs to one level only.
  // Entry a gets no rectangle, as the tests never point at it.
  void placeMenu(PanelItemTable& menus) const {
    place(menus, u"@f", 0, 0, 50, 10);
    place(menus, u"@b", 100, 10, 200, 20);
    place(menus, u"c", 100, 20, 200, 30);
    place(menus, u"d", 200, 10, 300, 20);
    place(menus, u"e", 200, 20, 300, 30);
  }
};

TEST_F(PanelItemTableTest, EntriesCarryTheirGroupStyleAndFilter) {
  const auto menus = table("#x,,1\nn,~b:VHdv,,#top,*Other*\nm,M,x|aaaaaa,n\nshort,S\n");
  const auto items = menus->items();
  // Four lines leave two entries: the "#x" line only sets the style, and "short,S" has too few
  // fields.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, u"Two");
  EXPECT_EQ(items[0].filterText, u"*Other*");
  // An entry whose filter does not name this build is unavailable but still listed among the
  // roots.
  EXPECT_FALSE(items[0].isAvailable());
  EXPECT_EQ(items[0].textColour, u"111111");
  EXPECT_EQ(items[1].group, u"n");
  // The colour after the bar replaces the style's text colour only; the fill still comes from
  // style 1.
  EXPECT_EQ(items[1].textColour, u"aaaaaa");
  EXPECT_EQ(items[1].fillColour, u"222222");
  EXPECT_EQ(names(menus->rootItems()), std::vector<Text>{u"n"});
  EXPECT_EQ(table("a,b,c,d")->items().size(), 0u);  // ten characters or fewer: no entries
}

TEST_F(PanelItemTableTest, PointingAtARootOpensOnlyTheMembersAfterIt) {
  const auto menus = table(kMenu);
  placeMenu(*menus);
  // The root opens with @b and c. Entry a belongs to the same group but stands before the root in
  // the file, so it is left out.
  EXPECT_EQ(menus->track(10, 5), u"item=@f");
  EXPECT_EQ(names(menus->levelTwoItems()), (std::vector<Text>{u"@b", u"c"}));

  EXPECT_EQ(menus->track(150, 15), u"item=@b");
  EXPECT_EQ(names(menus->levelThreeItems()), (std::vector<Text>{u"d", u"e"}));
  EXPECT_EQ(menus->track(250, 25), u"item=e");
  EXPECT_EQ(menus->selectedLevelThree()->name, u"e");
  // Leaves d as the selected sub-list entry, which the return to @b further down must preserve.
  EXPECT_EQ(menus->track(250, 15), u"item=d");

  // Within the selected root nothing changes; within the selected drop-down entry neither.
  EXPECT_EQ(menus->track(20, 5), u"item=@f");
  EXPECT_EQ(names(menus->levelTwoItems()), (std::vector<Text>{u"@b", u"c"}));
  EXPECT_EQ(menus->track(150, 12), u"item=@b");
  EXPECT_EQ(menus->selectedLevelThree()->name, u"d");

  // Nothing under the pointer inside the bar: the first two levels close.
  EXPECT_EQ(menus->track(300, 5), u"");
  // Only the root and drop-down selections are dropped; the sub-list keeps its entries.
  EXPECT_FALSE(menus->selectedRoot());
  EXPECT_FALSE(menus->selectedLevelTwo());
  EXPECT_TRUE(menus->levelTwoItems().empty());
  EXPECT_EQ(names(menus->levelThreeItems()), (std::vector<Text>{u"d", u"e"}));
  EXPECT_EQ(menus->track(500, 500), u"");
  menus->setIdleFlag(true);
  EXPECT_EQ(menus->track(500, 500), Text(texts::kItemCommandPrefix) + texts::kMenuIdleText);
}

TEST_F(PanelItemTableTest, OfOverlappingDropDownEntriesTheEarlierIsSelected) {
  const auto menus = table(kMenu);
  placeMenu(*menus);
  // Both entries now cover the point (150, 15), so the order in the file decides.
  place(*menus, u"c", 100, 10, 200, 20);  // over @b
  menus->track(10, 5);
  EXPECT_EQ(menus->track(150, 15), u"item=@b");
}

TEST_F(PanelItemTableTest, AReleasePicksAnEntryThatOpensNoGroupAndClosesTheMenus) {
  struct Case {
    const char* what;
    float x;
    float y;
    bool some;
    const char16_t* name;
  };
  const Case cases[] = {
      {"a sub-list entry", 250, 25, true, u"e"},
      {"a drop-down entry that opens nothing", 150, 25, true, u"c"},
      {"a drop-down entry that opens a group", 150, 15, false, u""},
      {"the bar over no entry", 300, 5, true, u""},
      {"outside the menus", 500, 500, false, u""},
      {"an unavailable sub-list entry runs nothing", 250, 15, true, u""},
  };
  // A new table for each case, because a pick closes the menus the next case needs open. The two
  // track calls open both levels before the release.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto menus = table(kMenu);
    placeMenu(*menus);
    menus->setItemState(u"d", PanelItem::kUnavailableState);
    menus->track(10, 5);
    menus->track(150, 15);
    const auto picked = menus->itemAt(c.x, c.y);
    // No value and a blank entry are different answers: a drop-down entry that opens a group gives
    // no value, while the empty bar and the unavailable d give a blank one.
    ASSERT_EQ(picked.has_value(), c.some);
    if (!c.some) continue;
    EXPECT_EQ(picked->name, c.name);
    // A pick closes the menus; a blank answer leaves them.
    EXPECT_EQ(menus->levelTwoItems().empty(), !picked->name.empty());
  }
}

TEST_F(PanelItemTableTest, TheRecentGroupShowsTheEndsOfLongStoredEntries) {
  const auto menus = table("@f,File,1,#top\n@recent,Recent,,f\nr1,,,recent\nr2,,,recent\nr3,,,recent\n");
  // Most recent first: the moves put them in reverse.
  const Text pair = u"\U0001D11E";                            // one character of two units
  const Text cutInPair = u"abcd" + pair + u"0123456789ABCD";  // 20 units, the cut inside the pair
  for (const Text& entry :
       {Text(u"never shown"), cutInPair, Text(u"exactly-15-char"), Text(u"/home/user/scores/a.vexnor")}) {
    // Each move puts its text in front, so the first one pushed ends up fourth and finds no room
    // in the three slots.
    menus->storedTexts().moveToFront(entry);
  }
  place(*menus, u"@f", 0, 0, 50, 10);
  place(*menus, u"@recent", 100, 10, 200, 20);
  // All three share one rectangle, since only their texts are read.
  for (const char16_t* name : {u"r1", u"r2", u"r3"}) place(*menus, name, 200, 10, 300, 20);
  menus->track(10, 5);
  menus->track(150, 15);
  const auto shown = menus->levelThreeItems();
  ASSERT_EQ(shown.size(), 3u);
  // Texts over 15 units keep their last 15 behind three dots, so the path ends in
  // "scores/a.vexnor".
  EXPECT_EQ(shown[0].text, u"...scores/a.vexnor");
  EXPECT_EQ(shown[0].fullText, u"/home/user/scores/a.vexnor");
  EXPECT_EQ(shown[1].text, u"exactly-15-char");
  // The last 15 of 20 units would begin with the second half of the pair; that half is dropped and
  // 14 characters remain. The full text keeps the pair whole.
  EXPECT_EQ(shown[2].text, u"...0123456789ABCD");
  EXPECT_EQ(shown[2].fullText, cutInPair);
}

TEST_F(PanelItemTableTest, TheShippedMenusHaveTopEntriesAndARecentGroup) {
  // This replaces the state, so the table must be built after it.
  useShippedBase();
  PanelItemTable menus(*state_);
  // Lower bounds let the shipped menus grow without changing the test.
  EXPECT_GE(menus.rootItems().size(), 3u);
  int recent = 0;
  for (const PanelItem& item : menus.items()) {
    EXPECT_FALSE(item.group.empty()) << toUtf8(item.name);
    if (item.group == texts::kMenuStoredListKey) ++recent;
  }
  EXPECT_GE(recent, 3);
  EXPECT_TRUE(menus.findItem(u"documentOpen"));
}

}  // namespace
}  // namespace vexnor
