/*
 * Drives the store that keeps the open settings boxes, from its boxes.txt to pointer input.
 * Loading turns lines into a header and a list of boxes, adding an entry pages, moves or closes a
 * box by name, and saving writes the same line format back. The pointer tests draw the boxes and
 * make the store visible first, since press, drag and release work on the drawn frames. The last
 * test runs loading, paging and saving on one thread against pointer input and painting on
 * another.
 */
#include "control/panel/settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "control/panel/panel_texts.h"
#include "control/panel_fixture.h"
#include "foundation/text_file_util.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

class SettingsStoreTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    state_->dpi = 240;
    state_->viewLeft = 0;
    state_->viewTop = 0;
    state_->viewWidth = 2000;
    std::filesystem::create_directories(folder_->path() / "user");
    writeData("box-styles.txt", "1=a|111111|222222|333333|DejaVu Sans\n");
    // Four columns of 60 mm: one row of two items, the second without a label.
    writeData("box-t.def", "#columns-4,,1\n#width-60,,1\nv,Vee,1,t-p\nw,,1,t-p\n");
  }
  std::filesystem::path boxesFile() const { return folder_->path() / "user" / "boxes.txt"; }
  // Binary mode keeps the line ends exactly as given; a text stream could change them on some
  // platforms.
  void writeBoxes(const std::string& text) const { std::ofstream(boxesFile(), std::ios::binary) << text; }

  std::vector<Text> names(const SettingsStore& store) const {
    std::vector<Text> result;
    for (const auto& entry : store.entries()) result.push_back(entry->getName());
    return result;
  }
  // Draws every box as the window does and makes the layer live.
  void drawBoxes(SettingsStore& store) {
    GraphicsHub& drawing = hub_ ? *hub_ : hub(2000, 1000);
    for (const auto& entry : store.entries()) entry->drawItems(drawing, 0.0f, 0.0f);
    store.setVisible(true);
  }
};

TEST_F(SettingsStoreTest, ShortLinesBecomeTheHeaderAndMakeNoBox) {
  writeBoxes("vexnor-panels,1,0\r\nabc,1\r\n");
  SettingsStore store(*state_);
  store.load();
  EXPECT_EQ(store.headerLine(), u"abc,1");
  EXPECT_TRUE(store.entries().empty());

  // A missing file drops the boxes and keeps the header.
  writeBoxes("t-p,1.0,2.0,0,0,true,\n");
  store.load();
  ASSERT_EQ(store.entries().size(), 1u);
  std::filesystem::remove(boxesFile());
  store.load();
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.headerLine(), u"abc,1");
}

// The line of five fields makes no box, yet does not replace the header either. In the second line
// abc, 2.5 and x each read as 0, with 2.5 neither cut to 2 nor rounded.
TEST_F(SettingsStoreTest, FiveFieldsMakeNothingAndFractionalOrWordAlignmentsReadAsZero) {
  writeBoxes("h,1,0\r\nx-p,1.0,2.0,3,4\r\ny-p,abc,2.0,2.5,x,true,\r\n");
  SettingsStore store(*state_);
  store.load();
  EXPECT_EQ(store.headerLine(), u"h,1,0");
  ASSERT_EQ(names(store), std::vector<Text>{u"y-p"});
  const auto box = store.findEntryByName(u"y");
  EXPECT_EQ(box->x(), 0.0f);
  EXPECT_EQ(box->alignX(), 0);
  EXPECT_EQ(box->alignY(), 0);
}

// Both lines name definition d, so they share one box: place and alignment come from the first
// line, page and visibility from the second. The page is replaced, not stacked, which leaves a
// history of 1 and no match for d-p.
TEST_F(SettingsStoreTest, ALaterLineOfTheSameDefinitionUpdatesTheFirstBox) {
  writeBoxes("vexnor-panels,1,0\r\nd-p,10.5,20.0,3,4,false,\r\nd-q,30.0,40.0,0,0,true,\r\n");
  SettingsStore store(*state_);
  store.load();
  ASSERT_EQ(names(store), std::vector<Text>{u"d-q"});
  const auto box = store.findEntryByName(u"d");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->x(), 10.5f);
  EXPECT_EQ(box->y(), 20.0f);
  EXPECT_EQ(box->alignX(), 3);
  EXPECT_EQ(box->alignY(), 4);
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->pageHistorySize(), 1);
  EXPECT_EQ(store.findEntryByPrefix(u"d-q"), box);
  EXPECT_FALSE(store.findEntryByPrefix(u"d-p"));

  store.load();  // made anew from the file
  EXPECT_NE(store.findEntryByName(u"d"), box);
}

TEST_F(SettingsStoreTest, SavingWritesTheHeaderFirstAndReadsBackEqual) {
  SettingsStore store(*state_);
  EXPECT_EQ(store.fileText(), u"\r\n");

  writeBoxes("vexnor-panels,1,0\r\na-x,12.0,0.25,3,4,true,\r\nb-y,-3.5,0.5,2,3,false,\r\n");
  store.load();
  EXPECT_EQ(store.fileText(), u"vexnor-panels,1,0\r\na-x,12.0,0.25,3,4,true,\r\nb-y,-3.5,0.5,2,3,false,\r\n");
  ASSERT_TRUE(store.save());
  const Text written = TextFileUtil::readTextFileAuto(fromUtf8(boxesFile().string()));
  // A second store starts without boxes, so equal text can come from the saved file alone.
  SettingsStore again(*state_);
  again.load();
  EXPECT_EQ(again.fileText(), store.fileText());
  EXPECT_EQ(written.back(), u'\n');
}

TEST_F(SettingsStoreTest, OpenBoxesArePagedClosedAndTakenBack) {
  SettingsStore store(*state_);
  store.addDefaultEntry(u"t-p", false);
  store.addDefaultEntry(u"u-a", false);
  ASSERT_EQ(names(store), (std::vector<Text>{u"t-p", u"u-a"}));

  // Having no third part, t-q replaces t-p in the history. That is why two steps back from t-r-xy
  // first reach t-q and then the bare definition name.
  store.addEntry(u"t-q", u"5", u"6", u"2", u"3", u"", true);  // moves to the top, takes the place
  EXPECT_EQ(names(store), (std::vector<Text>{u"u-a", u"t-q"}));
  const auto box = store.findEntryByName(u"t");
  EXPECT_EQ(box->x(), 5.0f);
  EXPECT_EQ(box->alignX(), 2);

  store.addEntry(u"t-r-xy", u"", u"", u"", u"", u"", true);  // a third part keeps the history
  EXPECT_EQ(box->getName(), u"t-r-xy");
  EXPECT_EQ(box->pageHistorySize(), 2);
  EXPECT_EQ(box->x(), 5.0f);
  store.addEntry(u"t-#back", u"", u"", u"", u"", u"", false);
  EXPECT_EQ(box->getName(), u"t-q");
  store.addEntry(u"t-#back", u"", u"", u"", u"", u"", false);  // one page: the definition name
  EXPECT_EQ(box->getName(), u"t");

  store.addEntry(u"u-#close", u"", u"", u"", u"", u"", false);
  EXPECT_EQ(names(store), std::vector<Text>{u"t"});
}

TEST_F(SettingsStoreTest, APressOnAnItemGivesItsCommandAndMarksALabelledOne) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  writeBoxes("h,1,0\r\nt-p,100.0,100.0,3,4,true,\r\n");
  SettingsStore store(*state_);
  store.load();
  const auto box = store.findEntryByName(u"t");
  EXPECT_EQ(store.press(110, 110), u"");  // off screen until a paint drew the boxes
  drawBoxes(store);
  const auto items = box->items();
  const BoxValue vee = items[0].bounds;
  const BoxValue blank = items[1].bounds;

  EXPECT_EQ(store.press(vee.centerX(), vee.centerY()), u"item=v");
  EXPECT_TRUE(box->items()[0].pressed);
  EXPECT_EQ(box->pressState(), 1);
  const auto released = store.release(vee.centerX(), vee.centerY());
  ASSERT_TRUE(released);
  EXPECT_EQ(released->name, u"v");
  EXPECT_FALSE(box->items()[0].pressed);

  // A missing label does not stop the command; it stops the pressed look, and the release then
  // returns no item.
  EXPECT_EQ(store.press(blank.centerX(), blank.centerY()), u"item=w");
  EXPECT_FALSE(box->items()[1].pressed);  // no label: nothing to show pressed
  EXPECT_FALSE(store.release(blank.centerX(), blank.centerY()));

  // Two items fill half of the four columns, so the lower right corner lies in the box but on no
  // item. The press yields no command and still leaves the press state at 1.
  const BoxValue frame = box->box();
  EXPECT_EQ(store.press(frame.x2 - 1, frame.y2 - 1), u"");  // the frame's empty cells
  EXPECT_EQ(box->pressState(), 1);
  EXPECT_FALSE(store.hitTest(frame.x2 + 5, frame.y1));
  EXPECT_EQ(store.press(frame.x2 + 5, frame.y1), u"");

  store.markItem(u"w", true);
  EXPECT_TRUE(box->items()[1].pressed);
}

struct SnapCase {
  const char* what;
  int viewWidth;
  float dropX;
  float dropY;
  int alignX;
  int alignY;
};

// The gap to each edge decides: a drop at 1330 ends at 1896.9, which is 103.1 from the right edge
// of 2000 and within 113.4. In the 700 px view the gaps are 50 and 83.1, both within reach, and
// the result is alignment 1. A top of 50 or 56 is less than the box's height of 56.7 and gives 3;
// a top of 500 gives 4.
TEST_F(SettingsStoreTest, ADroppedBoxSnapsToTheSidesWithinAFifthOfItsWidth) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  // The box is 566.9 px wide (a fifth: 113.4) and one row, 56.7 px, high.
  const SnapCase cases[] = {
      {"near the left, low", 2000, 100.0f, 500.0f, 0, 4},
      {"near the left, at the top", 2000, 100.0f, 50.0f, 0, 3},
      {"just out of the left's reach", 2000, 114.0f, 500.0f, 3, 4},
      {"near the right, low", 2000, 1330.0f, 500.0f, 2, 4},
      {"near the right, at the top", 2000, 1330.0f, 56.0f, 2, 3},
      {"near both", 700, 50.0f, 500.0f, 1, 4},
      {"in the middle", 2000, 700.0f, 500.0f, 3, 4},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.what);
    state_->viewWidth = c.viewWidth;
    writeBoxes("h,1,0\r\nt-p,100.0,100.0,3,4,true,\r\n");
    SettingsStore store(*state_);
    store.load();
    drawBoxes(store);
    const auto box = store.findEntryByName(u"t");
    // The box lies at 100, 100, so the pointer holds it 10 px inside its corner. Adding 10 to the
    // drop puts the corner exactly at dropX and dropY.
    store.press(110, 110);
    EXPECT_EQ(store.drag(c.dropX + 10, c.dropY + 10), texts::kBoxDragText);
    EXPECT_EQ(store.current(), box);
    EXPECT_EQ(box->x(), c.dropX);
    EXPECT_FALSE(store.release(c.dropX + 10, c.dropY + 10));
    EXPECT_EQ(box->alignX(), c.alignX);
    EXPECT_EQ(box->alignY(), c.alignY);
    EXPECT_EQ(box->pressState(), 0);
    EXPECT_FALSE(store.current());
  }
}

TEST_F(SettingsStoreTest, AReleaseWithoutDragSnapsTheBoxWhereItWasDrawn) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  writeBoxes("h,1,0\r\nt-p,10.0,300.0,3,4,true,\r\n");
  SettingsStore store(*state_);
  store.load();
  drawBoxes(store);
  // No press came before, so the drawn place decides: a left gap of 10 is within 113.4, and a top
  // of 300 is out of reach of the upper edge.
  store.release(20, 310);
  EXPECT_EQ(store.findEntryByName(u"t")->alignX(), 0);
  EXPECT_EQ(store.findEntryByName(u"t")->alignY(), 4);
}

TEST_F(SettingsStoreTest, TheWindowAndTheControllerShareTheStore) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  writeBoxes("h,1,0\r\nt-p,100.0,100.0,3,4,true,\r\n");
  SettingsStore store(*state_);
  store.load();
  drawBoxes(store);
  std::atomic<bool> stop{false};
  // The controller reloads, pages and saves while the window presses, drags, releases and
  // paints the boxes it was handed.
  std::thread controller([&] {
    for (int i = 0; i < 30; ++i) {
      store.load();
      store.addEntry(i % 2 == 0 ? u"t-q" : u"t-#back", u"", u"", u"", u"", u"", false);
      store.save();
    }
    stop = true;
  });
  while (!stop) {
    store.press(110, 110);
    store.drag(150, 150);
    store.release(150, 150);
    // drawBoxes made hub_ before the thread started. A box taken from entries may already have
    // been replaced by a reload when it is drawn, so it must outlive its place in the store.
    for (const auto& entry : store.entries()) entry->drawItems(*hub_, 0.0f, 0.0f);
  }
  controller.join();
  // No box is closed here, so t is found whichever page the last round left.
  EXPECT_TRUE(store.findEntryByName(u"t"));
}

}  // namespace
}  // namespace vexnor
