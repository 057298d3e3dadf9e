// The window's frame composed headless into a real image: the real menus, settings boxes,
// panel and render overlay, with fakes of the engine's side and the text-entry area.
#include "app/frame_composer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

#include "app/engine_frame_sources.h"
#include "app/window_title.h"
#include "control/controller_fixture.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "control/render/render_worker.h"
#include "foundation/unit_helpers.h"
#include "foundation/worker_clock.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

// Stands in for the engine during a paint. A test sets the public fields and then composes. When
// both a frame and a plain selection are set, the frame wins.
class FakeSources : public FrameSources {
 public:
  void paintView(GraphicsHub&) override { ++views; }
  bool playbackRunning() const override { return playing; }
  bool awaitingKey() const override { return awaiting; }
  // A published frame, when set, is read as the program reads the engine's.
  std::optional<SelectionView> selection() override {
    // Going through the program's own reader means a test that sets `frame` also covers how a
    // selection is taken out of a published snapshot. A frame without a selection must yield none,
    // and `selected` is then not consulted.
    return frame ? EngineFrameSources::publishedSelection(frame.get()) : selected;
  }
  int scalePercent() const override { return scale; }

  // Handed out as it is while `frame` is null, so a test can give a selection without building a
  // snapshot.
  std::optional<SelectionView> selected;
  std::shared_ptr<const FrameSnapshot> frame;
  // Percent. 100 leaves entry font sizes unchanged, which tests that do not set it rely on.
  int scale = 100;
  // Counts the calls to paint the score view; nothing is drawn there, so page pixels keep the
  // background grey.
  int views = 0;
  bool playing = false;
  bool awaiting = false;
};

// Text-entry area that records what the composer does with it. The wish for an area (`shown`,
// `mode`, `fontChoice`) comes from the fields a test sets, and the outcome lands in `placed` and
// `visible`.
class PlacedArea : public test_support::FakeTextEntryArea {
 public:
  Request request() const override {
    // The bar asks for x 40, y 200 and width 300. These differ from the selection boxes used
    // below, so a test can tell which of the two places was taken.
    return Request{shown, mode, fontChoice, 40.0f, 200.0f, 300.0f, requestHeight};
  }
  void showArea(const Placement& value) override {
    // The placement outlives a later hideArea(), so `placed` means something only while `visible`
    // is true. The tests check visibility first for that reason.
    placed = value;
    visible = true;
  }
  void hideArea() override { visible = false; }
  bool areaVisible() const override { return visible; }

  Placement placed;
  bool visible = false;
  // Height of the place the bar offers. 30 pixels leaves room for the normal entry font; the
  // shrinking test lowers it.
  float requestHeight = 30.0f;
};

// Clock with a fixed time and a sleep that returns at once, so an overlay turn run on the test's
// own thread does not wait and does not depend on the time of day.
class NoPauseClock : public WorkerClock {
 public:
  std::int64_t nowMillis() const override { return 1'700'000'000'000; }
  void sleepMillis(int) const override {}
};

constexpr int kWidth = 500;
constexpr int kHeight = 300;
// What a pixel shows where neither the bar nor a box has painted; the tests use it as proof that
// nothing was drawn there.
constexpr ArgbColor kGrey = 0xFF888888u;
// The e8e8e8 background of style 1 in box-styles.txt, with full alpha. Change both together.
constexpr ArgbColor kBoxFill = 0xFFE8E8E8u;

// A 500 x 300 window at 96 dpi: a 22.68-pixel top bar, one settings box at the left.
class FrameComposerTest : public test_support::PanelTest {
 protected:
  // The base set-up has to come first, because the files, `folder_` and `state_` used here belong
  // to it. Menus and boxes are not made yet; each test calls build() for that.
  void SetUp() override {
    PanelTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    // Two item styles: style 1 has the background f4f4f4 that the pixel checks look for, and style
    // 2 has zzzzzz, which is no hexadecimal colour. The third field of a menu entry picks between
    // them.
    writeData("item-styles.txt",
              "1=a|000000|f4f4f4|9bbcff|DejaVu Sans\n2=b|000000|zzzzzz|9bbcff|DejaVu Sans\n");
    writeData("box-styles.txt", "1=a|000000|e8e8e8|9bbcff|DejaVu Sans\n");
    // Defines the box that build() adds as `pic-p` and that the tests look up by the name `pic`.
    writeData("box-pic.def", "#columns-4,,1\n#width-60,,1\nv,Vee,1,pic-p\nw,Wee,,pic-p\n");
    std::filesystem::create_directories(folder_->path() / "user");
    // At 96 dpi a millimetre is 96 / 25.4 = 3.78 pixels. The expected bar height and font sizes
    // below follow from this value.
    state_->dpi = 96;
    state_->viewWidth = kWidth;
    state_->viewHeight = kHeight;
  }
  void TearDown() override {
    // Taken down from the user to the used: the composer was built on the menus, boxes and
    // overlay, and the overlay on its owner. The base tear-down comes last because the menus and
    // boxes were made from its state.
    composer_.reset();
    overlay_.reset();
    owner_.reset();
    boxes_.reset();
    menus_.reset();
    PanelTest::TearDown();
  }

  // The menus of `menuText`; everything else as the window would make it.
  void build(const std::string& menuText) {
    // Written before the item table is made. A test may call build() once per case, and each call
    // replaces this file and the objects below.
    writeData("menu-items.def", menuText);
    // On a repeated build the old composer and overlay must go before the menus, boxes and owner
    // they were built on are replaced further down.
    composer_.reset();
    overlay_.reset();
    GraphicsHub& drawing = hub(kWidth, kHeight);
    menus_ = std::make_unique<PanelItemTable>(*state_);
    // 6 mm at 96 dpi: 6 * 96 / 25.4 = 22.68 pixels. The menus keep the fraction while the view's
    // top is cut to the whole pixel 22.
    bar_ = UnitHelpers::mmToPixels(*state_, 6.0f);
    menus_->setTopBarHeight(bar_);
    state_->viewTop = static_cast<int>(bar_);
    boxes_ = std::make_unique<SettingsStore>(*state_);
    boxes_->addEntry(u"pic-p", u"300.0", u"40.0", u"0", u"0", u"true", false);
    panel_.attach(*state_, drawing);
    // The same area object goes to the panel and to the composer, so what the panel wants and what
    // the composer decides meet in one place the test can read.
    panel_.setTextEntryArea(&area_);
    // The font expected further down wherever a selected element names none or the panel font is
    // chosen.
    panel_.setFontText(texts::kTextFontSpec);
    owner_ = std::make_unique<test_support::OverlayOwner>(fonts_->registry);
    overlay_ = std::make_unique<RenderWorker>(*owner_, clock_);
    overlay_->attachState(*state_);
    // The overlay's canvas is a band of the window, y 100 to 199. The veil test samples rows 2 and
    // 298, both outside it, so it covers the darkening beyond the canvas.
    overlay_->setCanvasSize(kWidth, 100);
    overlay_->setCanvasOrigin(0, 100);
    // Comes last, since it takes the objects made above.
    composer_ = std::make_unique<FrameComposer>(
        FrameParts{*state_, drawing, *menus_, *boxes_, panel_, *overlay_, layouts_, area_, sources_});
  }
  // `editMode` is the window's edit mode, which matters for an entry opened over the selection;
  // tests of other things leave it at 0.
  void compose(int editMode = 0) { composer_->compose(kWidth, kHeight, editMode); }
  // A published selection of the box (x1, y1)-(x2, y2), window pixels.
  static SelectionView selected(float x1, float y1, float x2, float y2, TextView font, TextView size,
                                float zoom) {
    SelectionView published;
    published.box.set(x1, y1, x2, y2);
    // The gap in pixels between a box without width and an entry placed after it: a box at x 100
    // gives an entry at x 103 in edit mode 2.
    published.offset = 3.0f;
    published.fontText = Text(font);
    published.sizeText = Text(size);
    published.zoomPercent = zoom;
    return published;
  }
  // The image may be a pixel narrower than the window: millimetres round down.
  int lastX() const { return hub_->image()->width() - 1; }
  // Coordinates are cut to whole pixels, so a point at 22.68 reads column 22. Callers step a pixel
  // or two inside an edge to stay clear of that rounding.
  ArgbColor pixel(float x, float y) const {
    return hub_->image()->pixel(static_cast<int>(x), static_cast<int>(y));
  }
  // Makes entries `@g0`, `@g1` and so on, in style 1 and on the top bar. A test can hang further
  // entries below one of them by naming it without the `@`, as in `g9`.
  static std::string topItems(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "@g" + std::to_string(i) + ",G" + std::to_string(i) + ",1,#top\n";
    return text;
  }

  // Top bar height in pixels, set by build(); zero before that.
  float bar_ = 0.0f;
  WindowPanel panel_;
  PlacedArea area_;
  FakeSources sources_;
  // Unlike the pointers below, this and the other plain members are not renewed by build(), so
  // what one case changes in them is still there in the next.
  PanelLayoutStore layouts_;
  NoPauseClock clock_;
  std::unique_ptr<PanelItemTable> menus_;
  std::unique_ptr<SettingsStore> boxes_;
  std::unique_ptr<test_support::OverlayOwner> owner_;
  std::unique_ptr<RenderWorker> overlay_;
  // Declared after everything it is built on, so it is also the first of them to go when members
  // are destroyed in reverse order.
  std::unique_ptr<FrameComposer> composer_;
};

// Entries as wide as their labels side by side while all fit the bar; past that they share it.
TEST_F(FrameComposerTest, TopBarItemsShareTheWidthOnlyWhenTheyDoNotFit) {
  // 20 entries do not fit by their labels, so each gets 500 / 20 = 25 pixels. Six fit and keep
  // their label width.
  const struct {
    int items;
    // 0: each as wide as its label (the labels here are equally wide).
    float width;
  } cases[] = {{6, 0.0f}, {20, 25.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    build(topItems(c.items));
    compose();
    const auto items = menus_->rootItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(c.items));
    const float first = items[0].bounds.x2 - items[0].bounds.x1;
    EXPECT_GT(first, 0.0f);
    // Carries the right edge of one entry to the next, so a gap or an overlap anywhere along the
    // bar fails.
    float x = items[0].bounds.x1;
    for (const PanelItem& item : items) {
      EXPECT_TRUE(item.shown);
      EXPECT_NEAR(item.bounds.x1, x, 0.005f);
      EXPECT_NEAR(item.bounds.x2 - item.bounds.x1, c.width > 0.0f ? c.width : first, 0.005f);
      EXPECT_NEAR(item.bounds.y2 - item.bounds.y1, bar_, 1e-4f);
      x = item.bounds.x2;
    }
    EXPECT_EQ(pixel(items[0].bounds.x1 + 2, 2), 0xFFF4F4F4u);
    // The bar's rest takes the last item's background.
    EXPECT_EQ(pixel(lastX() - 1, 2), c.items == 6 ? 0xFFF4F4F4u : pixel(items.back().bounds.x1 + 2, 2));
  }
}

// Style 2's background cannot be read as a colour. The entry keeps its place on the bar, but both
// its own area and the rest of the bar show the grey beneath.
TEST_F(FrameComposerTest, AColourThatDoesNotParseIsNotDrawn) {
  build("@a,A,2,#top\n");
  compose();
  const auto items = menus_->rootItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].shown);  // still answers the pointer
  EXPECT_EQ(pixel(items[0].bounds.x2 - 2, 2), kGrey);
  EXPECT_EQ(pixel(lastX() - 1, 2), kGrey);
}

TEST_F(FrameComposerTest, ADropDownOpenedNearTheRightEdgeEndsAtTheContentWidth) {
  // Below the last bar entry hang an ordinary entry, a separator and `@two`, which has a list of
  // its own with one entry.
  build(topItems(10) + "one,One,1,g9\n-,,1,g9\n@two,Two,1,g9\nsub,Sub,1,two\n");
  // The first frame gives the bar entries their bounds, which the pointer position needs. The
  // drop-down is placed by the second frame, after the menu has been opened.
  compose();
  const BoxValue last = menus_->rootItems().back().bounds;
  menus_->track((last.x1 + last.x2) / 2.0f, (last.y1 + last.y2) / 2.0f);
  menus_->setMenuOpen(true);
  compose();
  const auto entries = menus_->levelTwoItems();
  ASSERT_EQ(entries.size(), 3u);
  // 12 bar heights are about 272.1 pixels, so a list ending at 500 begins near x 227.9, to the
  // left of the entry that opened it.
  const float dropWidth = 12.0f * bar_;
  for (const PanelItem& entry : entries) {
    EXPECT_TRUE(entry.shown) << toUtf8(entry.name);
    EXPECT_FLOAT_EQ(entry.bounds.x2, static_cast<float>(kWidth));
    EXPECT_NEAR(entry.bounds.x2 - entry.bounds.x1, dropWidth, 1e-3f);
  }
  EXPECT_FLOAT_EQ(entries[0].bounds.y1, bar_);
  // The separator is a thin band; the next row starts below it.
  EXPECT_LT(entries[1].bounds.y2 - entries[1].bounds.y1, bar_ / 4.0f);
  EXPECT_FLOAT_EQ(entries[2].bounds.y1, entries[1].bounds.y2);
  // The pointer must not be able to pick the separator, though it is shown and has bounds like a
  // row.
  EXPECT_FALSE(entries[1].hitTestable);

  // The sub-list of the hovered entry ends at the content width too.
  menus_->track((entries[2].bounds.x1 + entries[2].bounds.x2) / 2.0f,
                (entries[2].bounds.y1 + entries[2].bounds.y2) / 2.0f);
  // The pointer now rests on `@two`, and a further frame is needed to place its sub-list.
  compose();
  const auto sub = menus_->levelThreeItems();
  ASSERT_EQ(sub.size(), 1u);
  EXPECT_TRUE(sub[0].shown);
  EXPECT_FLOAT_EQ(sub[0].bounds.x2, static_cast<float>(kWidth));
}

// The composer turns the boxes off for each of three causes alone, and the plain case shows that
// they are drawn when none applies.
TEST_F(FrameComposerTest, SettingsBoxesAreLeftOutWhilePlayingUnderTheOverlayOrOnABoxlessLayout) {
  const struct {
    const char* name;
    bool playing;
    bool overlay;
    bool boxless;
    bool boxesDrawn;
  } cases[] = {
      {"plain", false, false, false, true},
      {"playing", true, false, false, false},
      {"overlay", false, true, false, false},
      {"boxless layout", false, false, true, false},
  };
  // The boxless case has to stay last: `layouts_` is kept from case to case and nothing here
  // switches the layout back. The overlay is made anew by build(), and `playing` is set for each
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(topItems(2));
    sources_.playing = c.playing;
    if (c.overlay) {
      // Posting alone does not show the overlay; the turn run by hand takes the text up. The
      // assertion keeps the case from passing with no overlay there.
      overlay_->postText(u"Working", u"");
      overlay_->runTurn();
      ASSERT_TRUE(overlay_->isActive());
    }
    if (c.boxless) {
      layouts_.showLayout(u"pagesetup", panel_);
      ASSERT_EQ(layouts_.currentLayout(), u"pagesetup");
    }
    compose();
    EXPECT_EQ(boxes_->visible(), c.boxesDrawn);
    // Looked up by the short name `pic`, without the `-p` it was added under.
    const BoxValue box = boxes_->findEntryByName(u"pic")->box();
    if (c.boxesDrawn) {
      EXPECT_EQ(pixel(box.x1 + 3, box.y1 + 3), kBoxFill);
    }
    if (c.overlay) {
      // The veil covers the page and the top bar alike; the bar stays under it.
      const ArgbColor veiled = pixel(lastX() - 1, kHeight - 2);
      // Grey 0x88 turns into a darker neutral grey below 0x60. The bar started at 0xF4 and stays
      // lighter than the page, which shows that the veil lets through what lies beneath.
      EXPECT_NE(veiled, kGrey);
      EXPECT_EQ(argb::red(veiled), argb::green(veiled));
      EXPECT_LT(argb::red(veiled), 0x60u);
      EXPECT_NE(pixel(2, 2), 0xFFF4F4F4u);
      EXPECT_GT(argb::red(pixel(2, 2)), argb::red(veiled));
    }
  }
}

TEST_F(FrameComposerTest, TheBarsEntryAreaTakesTheBarsPlaceAndAFontScaledByTheResolution) {
  const struct {
    const char* name;
    bool overlay;
    bool awaitingKey;
    bool visible;
  } cases[] = {
      {"shown", false, false, true},
      {"under the overlay", true, false, false},
      {"while a key is assigned", false, true, false},
  };
  // `area_` lives through all the cases and is visible after the first, so the later ones pass
  // only if the composer really hides it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(topItems(1));
    panel_.textBar().setVisible(true);
    area_.shown = true;
    // Set again for each case, because a frame under the overlay puts it back to 0.
    area_.mode = 3;
    sources_.awaiting = c.awaitingKey;
    if (c.overlay) {
      overlay_->postText(u"Working", u"");
      overlay_->runTurn();
    }
    compose();
    EXPECT_EQ(area_.areaVisible(), c.visible);
    // The overlay ends the entry mode as well as hiding the area. Waiting for a key only hides it,
    // so the mode is still 3 afterwards.
    EXPECT_EQ(area_.mode, c.overlay ? 0 : 3);
    if (!c.visible) continue;
    EXPECT_FLOAT_EQ(area_.placed.x, 40.0f);
    EXPECT_FLOAT_EQ(area_.placed.y, 200.0f);
    EXPECT_FLOAT_EQ(area_.placed.width, 300.0f);
    // 35 * 96 / 240 * 1.2 = 16.8 pixels. The 30-pixel place is high enough for it, so no shrinking
    // interferes.
    EXPECT_NEAR(area_.placed.fontSize, 35.0f * 96.0f / 240.0f * 1.2f, 1e-4f);
    EXPECT_EQ(area_.placed.fontText, Text(texts::kTextFontSpec));
  }
}

// A bar of one panel line at a low resolution is lower than the entry's line at the scaled
// font: the font then shrinks until the line fits, so the view does not grow out of the bar.
TEST_F(FrameComposerTest, TheBarsEntryFontShrinksToALowBarsHeight) {
  // The font size before any shrinking, 16.8 pixels. Its line fits the height of 30 but not 12 or
  // 8.
  const float scaled = 35.0f * 96.0f / 240.0f * 1.2f;
  const struct {
    float height;
    bool shrinks;
  } cases[] = {{30.0f, false}, {12.0f, true}, {8.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    build(topItems(1));
    panel_.textBar().setVisible(true);
    area_.shown = true;
    area_.mode = 3;
    area_.requestHeight = c.height;
    compose();
    ASSERT_TRUE(area_.areaVisible());
    EXPECT_EQ(area_.placed.fontSize < scaled, c.shrinks);
    EXPECT_GT(area_.placed.fontSize, 0.0f);
    // Measures the line with the very font that was placed and allows one pixel over the place's
    // height. The push needs its pop, or the next case would start with this font still on the
    // hub.
    hub_->pushFont(area_.placed.fontText, area_.placed.fontSize);
    EXPECT_LE(static_cast<float>(hub_->font().wholeAscent() + hub_->font().wholeDescent()), c.height + 1.0f);
    hub_->popFont();
  }
}

// An entry opened over the selection: placed by the window's edit mode against the published
// box, sized by the element's size, the draw's zoom and the document's scale.
TEST_F(FrameComposerTest, AnInPlaceEntryFollowsTheEditModeTheBoxAndTheSizes) {
  const float noValue = -1.0f;
  // Expected font size is element size * zoom / 100 * scale / 100, so 30 at zoom 200 and scale 50
  // stays 30. An unreadable or empty size counts as 24, which at scale 150 gives 36. The box
  // starts at x 100, so an `x2` of 100 means no width.
  const struct {
    const char* name;
    int editMode;
    float x2;
    const char16_t* size;
    float zoom;
    int scale;
    bool visible;
    float x;
    // noValue: centred on the box's height.
    float y;
    float fontSize;
  } cases[] = {
      {"mode 0 at the box", 0, 160.0f, u"30", 200.0f, 50, true, 100.0f, 50.0f, 30.0f},
      {"mode 0 without width, centred", 0, 100.0f, u"20", 100.0f, 100, true, 100.0f, noValue, 20.0f},
      {"mode 2 without width, after it", 2, 100.0f, u"20", 100.0f, 100, true, 103.0f, 50.0f, 20.0f},
      {"mode 2 with width hides it", 2, 160.0f, u"20", 100.0f, 100, false, 0.0f, 0.0f, 0.0f},
      {"mode 1 hides it", 1, 100.0f, u"20", 100.0f, 100, false, 0.0f, 0.0f, 0.0f},
      {"mode 3 hides it", 3, 160.0f, u"20", 100.0f, 100, false, 0.0f, 0.0f, 0.0f},
      {"a size that is no number is 24", 0, 160.0f, u"big", 50.0f, 200, true, 100.0f, 50.0f, 24.0f},
      {"no size is 24", 0, 160.0f, u"", 100.0f, 150, true, 100.0f, 50.0f, 36.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(topItems(1));
    // With the bar not asking for the area, mode 1 leaves the entry over the selection as the one
    // to be placed.
    area_.shown = false;
    area_.mode = 1;
    sources_.selected = selected(100.0f, 50.0f, c.x2, 90.0f, u"DejaVu Serif", c.size, c.zoom);
    sources_.scale = c.scale;
    compose(c.editMode);
    EXPECT_EQ(area_.areaVisible(), c.visible);
    if (!c.visible) continue;
    EXPECT_FLOAT_EQ(area_.placed.x, c.x);
    EXPECT_GT(area_.placed.height, area_.placed.fontSize);
    // The box runs from y 50 to 90, so centring an area of height h puts its top at (50 + 90 - h)
    // / 2.
    EXPECT_FLOAT_EQ(area_.placed.y, c.y == noValue ? (140.0f - area_.placed.height) / 2.0f : c.y);
    EXPECT_NEAR(area_.placed.fontSize, c.fontSize, 1e-4f);
    EXPECT_LT(area_.placed.width, 1.0f) << "the area follows its text";
    EXPECT_EQ(area_.placed.fontText, u"DejaVu Serif");
  }
}

// Covers the two ways to have no place for the entry: no selection, and a selection whose box is
// unset although its font and size are known.
TEST_F(FrameComposerTest, AnInPlaceEntryWithoutASelectionBoxIsHidden) {
  build(topItems(1));
  area_.mode = 1;
  compose();
  EXPECT_FALSE(area_.areaVisible()) << "nothing selected";
  sources_.selected = selected(100.0f, 50.0f, 160.0f, 90.0f, u"DejaVu Serif", u"20", 100.0f);
  sources_.selected->box.reset();
  compose();
  EXPECT_FALSE(area_.areaVisible()) << "the selection was not drawn";
}

// The row height is 1.9 font heights and an element without a font takes the panel's.
TEST_F(FrameComposerTest, AnInPlaceEntrysRowsAreFontHeightsTall) {
  build(topItems(1));
  area_.mode = 1;
  // An empty font with size 40 at zoom and scale 100, so the placed font is 40 pixels and can be
  // measured at that size below.
  sources_.selected = selected(100.0f, 50.0f, 160.0f, 90.0f, u"", u"40", 100.0f);
  compose();
  ASSERT_TRUE(area_.areaVisible());
  EXPECT_EQ(area_.placed.fontText, Text(texts::kTextFontSpec));
  hub_->pushFont(area_.placed.fontText, 40.0f);
  EXPECT_FLOAT_EQ(area_.placed.height, static_cast<float>(hub_->getFontHeight()) * 1.9f);
  hub_->popFont();
}

// While the bar's entry is shown, the selection lends it a font but not a place. Font choice 1
// overrides even that.
TEST_F(FrameComposerTest, TheBarsEntryTakesTheSelectedElementsFontUnlessThePanelFontIsChosen) {
  const struct {
    const char* name;
    bool selection;
    int fontChoice;
    const char16_t* font;
  } cases[] = {
      {"the element's font", true, 0, u"DejaVu Serif"},
      {"the panel font chosen", true, 1, texts::kTextFontSpec},
      {"nothing selected", false, 0, texts::kTextFontSpec},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(topItems(1));
    panel_.textBar().setVisible(true);
    area_.shown = true;
    area_.mode = 0;
    area_.fontChoice = c.fontChoice;
    // The fake keeps its selection between cases, so the last case would otherwise still see the
    // one before it.
    sources_.selected.reset();
    if (c.selection)
      sources_.selected = selected(100.0f, 50.0f, 160.0f, 90.0f, u"DejaVu Serif", u"20", 100.0f);
    compose();
    ASSERT_TRUE(area_.areaVisible());
    EXPECT_EQ(area_.placed.fontText, Text(c.font));
    EXPECT_FLOAT_EQ(area_.placed.x, 40.0f) << "the bar's place, not the selection's";
  }
}

// The paint reads the selection of the newest published frame: a draw after an edit moves
// and resizes the open entry, with nothing asked of the score.
TEST_F(FrameComposerTest, TheInPlaceEntryFollowsTheNewestPublishedFrame) {
  // Builds a frame the way a draw would publish it, holding one selection box 30 pixels wide. It
  // is returned as a pointer to const, since a published frame is replaced rather than changed.
  const auto published = [](float x1, TextView size, float zoom) {
    auto frame = std::make_shared<FrameSnapshot>();
    SelectionView& view = frame->selection.emplace();
    view.zoomPercent = zoom;
    view.box.set(x1, 60.0f, x1 + 30.0f, 90.0f);
    view.fontText = u"DejaVu Serif";
    view.sizeText = Text(size);
    return std::shared_ptr<const FrameSnapshot>(std::move(frame));
  };
  build(topItems(1));
  area_.mode = 1;
  sources_.frame = published(100.0f, u"20", 100.0f);
  compose();
  ASSERT_TRUE(area_.areaVisible());
  EXPECT_FLOAT_EQ(area_.placed.x, 100.0f);
  EXPECT_FLOAT_EQ(area_.placed.fontSize, 20.0f);

  // Swapping the pointer is all that happens between the two paints. The new size is 30 * 50 / 100
  // = 15 pixels.
  sources_.frame = published(180.0f, u"30", 50.0f);
  compose();
  ASSERT_TRUE(area_.areaVisible());
  EXPECT_FLOAT_EQ(area_.placed.x, 180.0f);
  EXPECT_FLOAT_EQ(area_.placed.fontSize, 15.0f);

  // A draw with nothing selected closes the area over the selection.
  auto bare = std::make_shared<FrameSnapshot>();
  // The frame is set but holds no selection, which must close an area that the previous paint had
  // open.
  sources_.frame = bare;
  compose();
  EXPECT_FALSE(area_.areaVisible());
}

// An empty path reads as Untitled, the star follows the name directly, and the account is added in
// brackets only when there is one.
TEST(WindowTitleTest, NamesTheDocumentItsChangesAndTheAccount) {
  const struct {
    const char16_t* path;
    bool modified;
    const char16_t* user;
    const char16_t* title;
  } cases[] = {
      {u"", false, u"", u"Untitled - Vexnor"},
      {u"", true, u"", u"Untitled* - Vexnor"},
      {u"/scores/a b.vexnor", true, u"", u"/scores/a b.vexnor* - Vexnor"},
      {u"/scores/a.vexnor", false, u"ann", u"/scores/a.vexnor - Vexnor (ann)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowTitle::compose(c.path, c.modified, c.user), Text(c.title));
  }
}

}  // namespace
}  // namespace vexnor
