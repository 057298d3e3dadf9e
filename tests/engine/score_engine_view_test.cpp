// Zoom, scroll, page area and settings text of the engine, at a ui scale of
// 240 and a screen of 96 dpi (a shown 100 percent is an internal zoom of 40).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// Checks how the engine turns shown percents, posted messages, paper sizes and settings texts into
// its view state and document fields. Most zoom tests put the view into a known state with atZoom,
// call the engine directly or post a message and give it turns, and then read view() back. A shown
// percent becomes an internal zoom by the factor 96 / 240, so 150 percent is 60. Refused values
// must leave the earlier state in place.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Used with kNaN for values the engine must refuse. Every ordered comparison with NaN is false, so
// a check that only looks for too small or too large values would let NaN through.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class EngineViewTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The dpi is fixed because the expected zooms depend on it: 100 x 96 / 240 = 40.
    state_->dpi = 96;
    atZoom(40.0f, 20.0f, 10.0f);
  }
  // Sets zoom and drawnZoom to the same value, so a later difference between them comes from the
  // call under test. Only the view state is edited here.
  void atZoom(float zoom, float viewX, float viewY) {
    engine_->editView([&](ScoreEngine::ViewState& v) {
      v.zoom = zoom;
      v.drawnZoom = zoom;
      v.viewX = viewX;
      v.viewY = viewY;
    });
  }
  // Every item ends with the separator, the last one too.
  static Text settingsText(const std::vector<Text>& items) {
    Text text;
    for (const Text& item : items) text += item + texts::kSettingsItemSeparator;
    return text;
  }
};

TEST_F(EngineViewTest, ZoomModes) {
  struct Case {
    float value;
    int mode;
    bool changed;
    float zoom;  // afterwards
  };
  // The modes differ in what they accept: 5 percent is refused in mode -1 but gives 5 x 0.4 = 2 in
  // mode -11. Mode -10 truncates, so 1 percent would be 0.4, hence 0, and is refused. Mode -5
  // ignores the value and reports a change even when the zoom was 40 before.
  const std::vector<Case> cases = {
      {100, -1, false, 40},                               // already there
      {150, -1, true, 60},         {5, -1, false, 40},    // below the shown 10 percent
      {9000, -1, false, 40},                              // above 8000 percent
      {kNaN, -1, false, 40},                              //
      {0, -11, false, 40},                                // a zoom of 0 is never taken
      {-5, -11, false, 40},                               //
      {5, -11, true, 2},                                  //
      {kInfinity, -11, false, 40}, {200, -10, true, 80},  //
      {1, -10, false, 40},                                // truncates to 0: the zoom stays
      {-300, -10, false, 40},                             //
      {kNaN, -10, false, 40},                             //
      {0, -5, true, 40},                                  // the shown 100 percent
      {100, 3, false, 40},                                // no such mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " mode " << c.mode);
    // Each row starts from the same view, so a zoom taken in one case cannot pass for a refusal in
    // the next.
    atZoom(40.0f, 20.0f, 10.0f);
    EXPECT_EQ(engine_->setZoom(c.value, c.mode, 100.0f, 50.0f), c.changed);
    const ScoreEngine::ViewState v = engine_->view();
    EXPECT_FLOAT_EQ(v.zoom, c.zoom);
    EXPECT_TRUE(std::isfinite(v.zoom) && v.zoom > 0.0f);
    // The surface is compared only after a change: atZoom does not reset it, so on a refusal it
    // may still hold the zoom of an earlier case.
    if (c.changed) {
      EXPECT_FLOAT_EQ(engine_->backSurface().zoom(), c.zoom);
    }
    // Mode -1 moves the view about the fixed point and leaves drawnZoom behind, as the next test
    // shows, so it is left out here together with -11. In the other modes the view stays put and
    // drawnZoom equals zoom, also after a refusal, where both are still 40.
    if (c.mode != -1 && c.mode != -11) {
      EXPECT_FLOAT_EQ(v.viewX, 20.0f);
      EXPECT_FLOAT_EQ(v.drawnZoom, c.zoom);
    }
  }
}

TEST_F(EngineViewTest, ZoomAboutAPointKeepsThatPointOverThePage) {
  EXPECT_TRUE(engine_->setZoom(200.0f, -1, 100.0f, 50.0f));
  ScoreEngine::ViewState v = engine_->view();
  EXPECT_FLOAT_EQ(v.zoom, 80.0f);
  EXPECT_FLOAT_EQ(v.viewX, -60.0f);  // 100 - (100 - 20) x 2
  EXPECT_FLOAT_EQ(v.viewY, -30.0f);  // 50 - (50 - 10) x 2
  // drawnZoom keeps the old 40 while zoom is already 80.
  EXPECT_FLOAT_EQ(v.drawnZoom, 40.0f);
  EXPECT_FLOAT_EQ(engine_->getDisplayScale(), 200.0f);
  // The renderer holds the internal zoom, not the shown 200 percent.
  engine_->read([&](const ScoreDocument& doc) { EXPECT_FLOAT_EQ(doc.renderer.zoomPercent, 80.0f); });
}

TEST_F(EngineViewTest, ZoomAndScrollMessages) {
  struct Case {
    Text zoomText;
    float zoom, viewX, viewY;
  };
  // The fields are percent, x, y and mode. Left out, the point is (0, 0) and the mode is -1; an
  // unreadable percent counts as 100. In the fifth text the empty fields only keep the mode in
  // fourth place: 300 x 0.4 = 120.
  const std::vector<Case> cases = {
      {u"150", 60, 30, 15},           // fixed point (0, 0): 0 - (0 - 20) x 1.5
      {u"200,100,50", 80, -60, -30},  //
      {u"x,100,50", 40, 20, 10},      // 100 percent by default: already there
      {u"0,0,0,-11", 40, 20, 10},     // refused
      {u"300,,,-10", 120, 20, 10},    //
      {u"", 40, 20, 10},              // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.zoomText));
    atZoom(40.0f, 20.0f, 10.0f);
    engine_->postMessage(ScoreEngine::kZoomCode, u"", c.zoomText);
    turns(1);
    const ScoreEngine::ViewState v = engine_->view();
    EXPECT_FLOAT_EQ(v.zoom, c.zoom);
    EXPECT_FLOAT_EQ(v.viewX, c.viewX);
    EXPECT_FLOAT_EQ(v.viewY, c.viewY);
  }

  recordCodes({ScoreEngine::kRelayoutCode});
  // Scroll positions are absolute: x becomes -12.5. The lone point is no number, so y keeps its
  // 10.
  engine_->postMessage(ScoreEngine::kScrollCode, u"-12.5", u".");
  turns(2);
  EXPECT_FLOAT_EQ(engine_->view().viewX, -12.5f);
  EXPECT_FLOAT_EQ(engine_->view().viewY, 10.0f);
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
}

TEST_F(EngineViewTest, RelativeScrollStepsAllApplyInOrder) {
  atZoom(40.0f, 20.0f, 10.0f);
  recordCodes({ScoreEngine::kRelayoutCode});
  // Three wheel notches posted before the engine runs: none replaces another.
  for (int i = 0; i < 3; ++i) engine_->postMessage(ScoreEngine::kScrollByCode, u"0", u"-50.0");
  // An unreadable step moves nothing.
  engine_->postMessage(ScoreEngine::kScrollByCode, u"x", u"");
  turns(8);
  EXPECT_FLOAT_EQ(engine_->view().viewX, 20.0f);
  // 10 - 3 x 50 = -140. If a later step replaced the earlier ones, the result would be -40.
  EXPECT_FLOAT_EQ(engine_->view().viewY, -140.0f);
  EXPECT_FALSE(handledCodes().empty());
}

TEST_F(EngineViewTest, PageAreaOrientationAndPaper) {
  struct Case {
    float width, height;
    int orientation;
    int paperWidth, paperHeight, pageWidth;
  };
  // Orientation 1 turns 297 x 210 upright, while 2 and 0 leave it as it is. The last row shows
  // that the page width comes from the exact size, 210.4 / 25.4 x 240 = 1988, although the paper
  // is stored in whole millimetres as 210.
  const std::vector<Case> cases = {
      {297, 210, 1, 210, 297, 1984},  // 210 / 25.4 x 240 = 1984.25
      {297, 210, 2, 297, 210, 2806},
      {297, 210, 0, 297, 210, 2806},
      {210.4f, 296.5f, 0, 210, 297, 1988},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.orientation);
    // The margins go in as left, right, top and bottom. Four different values make a swapped pair
    // show.
    engine_->setPageArea(c.width, c.height, 1.0f, 2.0f, 3.0f, 4.0f, c.orientation);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.paperWidthMm, c.paperWidth);
      EXPECT_EQ(doc.paperHeightMm, c.paperHeight);
    });
    EXPECT_EQ(engine_->pageSize()[0], c.pageWidth);
    engine_->change([&](ScoreDocument& doc) {
      // The call adds an area if the size has none, so the comparison of addresses proves that the
      // renderer uses the record stored for this paper.
      const AreaRecord& record = doc.areas.getOrCreateArea(c.paperWidth, c.paperHeight);
      EXPECT_EQ(doc.renderer.pageArea, &record);
      EXPECT_FLOAT_EQ(record.left, 1.0f);
      EXPECT_FLOAT_EQ(record.right, 2.0f);
      EXPECT_FLOAT_EQ(record.top, 3.0f);
      EXPECT_FLOAT_EQ(record.bottom, 4.0f);
    });
    EXPECT_EQ(state_->currentLayoutKey.get(),
              numbers::formatInt(c.paperWidth) + u":" + numbers::formatInt(c.paperHeight));
  }
  // A size of 0, below 0 or not a number keeps the paper; the margins still apply.
  for (const float bad : {0.0f, -210.0f, kNaN, kInfinity}) {
    SCOPED_TRACE(bad);
    engine_->setPageArea(bad, 297.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.paperWidthMm, 210);
      EXPECT_EQ(doc.paperHeightMm, 297);
    });
    // The last case of the table left a width of 1988. Now it is 1984, so the page size is worked
    // out again from the stored 210 mm even when the given size is refused.
    EXPECT_EQ(engine_->pageSize()[0], 1984);
    engine_->change(
        [](ScoreDocument& doc) { EXPECT_FLOAT_EQ(doc.areas.getOrCreateArea(210, 297).left, 5.0f); });
  }
}

TEST_F(EngineViewTest, PageAreaSnapsTheZoomToAWholeShownPercent) {
  atZoom(41.3f, 0.0f, 0.0f);  // shown 103.25 percent
  engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  EXPECT_FLOAT_EQ(engine_->view().zoom, 41.0f);  // 103 x 96 / 240 = 41.2, truncated
  // The zoom of 41 is 102.5 percent exactly, and the display scale gives it as 103.
  EXPECT_FLOAT_EQ(engine_->getDisplayScale(), 103.0f);
}

TEST_F(EngineViewTest, SettingsTextSetsTextsBlocksAndPageAreas) {
  // Sets an area of the same size first, so the list read from the settings text has something to
  // replace and the renderer already points to a record.
  engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  // The block bears the name of a settings key, so setting docText1 has to reach its template text
  // as well.
  const int block = engine_->change([](ScoreDocument& doc) {
    const int added = doc.textBlocks.insertDefaultBlock(TextBlockList::kAppend);
    doc.textBlocks.at(added)->name = u"docText1";
    return added;
  });

  AreaList areas;
  areas.getOrCreateArea(210, 297).setSubArea(u"2", 1.0f, 1.0f, 1.0f, 1.0f);
  areas.at(0).left = 33.0f;
  // An item is split at its first "=" only, so "Sub=title" stays whole. A key without a value,
  // with or without the sign, stores a single space. The unknown key is passed over.
  engine_->applySettingsText(
      settingsText({u"docText0=Title; with a semicolon", u"docText1=Sub=title", u"docText2", u"docText3=",
                    u"timeSignatureAlias=3/4", u"barDefaultsOnly=x", u"unknown=1",
                    Text(texts::kPageAreasKey) + u"=" + areas.toText()}),
      0);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.docTexts[0], u"Title; with a semicolon");
    EXPECT_EQ(doc.docTexts[1], u"Sub=title");
    EXPECT_EQ(doc.docTexts[2], u" ");
    EXPECT_EQ(doc.docTexts[3], u" ");
    EXPECT_EQ(doc.docTexts[6], u"x");
    EXPECT_EQ(doc.docTexts[7], u"3/4");
    EXPECT_EQ(doc.textBlocks.at(block)->templateText, u"Sub=title");
    ASSERT_EQ(doc.areas.size(), 1);
    EXPECT_FLOAT_EQ(doc.areas.at(0).left, 33.0f);
    EXPECT_EQ(doc.areas.at(0).subAreas.size(), 1u);
    // The renderer must point into the list as it is after the settings were read, not to the
    // record it used before.
    EXPECT_EQ(doc.renderer.pageArea, &doc.areas.at(0));
  });
  EXPECT_TRUE(engine_->isModified());
}

TEST_F(EngineViewTest, TextFieldsReadTheTextsAndTheSettingsLine) {
  engine_->change([](ScoreDocument& doc) {
    doc.docTexts[0] = u"first";
    doc.docTexts[8] = u"last";
  });
  // Four names fill three places: timeSignatureAlias takes none, so docText0 follows the settings
  // line directly. The return value is the first text found.
  std::array<Text, 3> out;
  const Text names = settingsText({texts::kSettingsLineKey, u"timeSignatureAlias", u"docText0", u"docText8"});
  const Text first = engine_->getTextFields(out, names);
  EXPECT_EQ(first, settings_->toText());
  EXPECT_EQ(out[0], settings_->toText());
  EXPECT_EQ(out[1], u"first");
  EXPECT_EQ(out[2], u"last");
  // Asking for the settings line also stores it in the document.
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.settingsTextCache, settings_->toText()); });
  std::array<Text, 1> none;
  EXPECT_EQ(engine_->getTextFields(none, u"unknown"), u"");
}

TEST_F(EngineViewTest, StartZoomIsTheShownHundredPercent) {
  atZoom(77.0f, 0.0f, 0.0f);
  engine_->initZoom();
  EXPECT_FLOAT_EQ(engine_->view().zoom, 40.0f);
  EXPECT_FLOAT_EQ(engine_->getDisplayScale(), 100.0f);
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// A window laid out again, at start or on a resize, changes no document: a new one stays
// unsaved-free, and one with changes keeps them.
TEST_F(EngineViewTest, ANewWindowSizeLeavesTheModifiedFlagAsItWas) {
  // Both states are tried, since a resize could wrongly set the flag or wrongly clear it.
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    engine_->newDocument();
    ASSERT_FALSE(engine_->isModified());
    if (edited) engine_->markChanged();
    engine_->initDrawingSurfaces(640, 480);
    EXPECT_EQ(engine_->isModified(), edited);
  }
}

}  // namespace
}  // namespace vexnor
