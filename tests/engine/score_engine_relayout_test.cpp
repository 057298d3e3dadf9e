// The page strip of the engine's view: where pages lie side by side and
// stacked, which of them a draw puts on the screen, where showPage puts the
// view, following the playback position and the page queries. The pages are
// empty page records (no layout runs), 2000 x 1000 layout units, drawn at a zoom
// of 5 so that a page is 100 x 50 pixels; the gap unit is 15 pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/frame_snapshot.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "layout/layout_line.h"

namespace vexnor {
namespace {

constexpr int kPageCount = 5;
constexpr float kZoom = 5.0f;

class PageStripTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->setPageSize(2000, 1000);
    engine_->setLayoutDirty(false);
    engine_->change([](ScoreDocument& doc) {
      doc.renderer.pageWidth = 2000.0f;
      doc.renderer.pageHeight = 1000.0f;
      // Page j holds one line of bar j and plays from j x 100 to j x 100 + 100.
      doc.renderer.pages.assign(kPageCount, LayoutLineList());
      for (int j = 0; j < kPageCount; ++j) {
        auto line = std::make_shared<LayoutLine>(j + 1);
        line->firstIndex = j;
        line->lastIndex = j;
        LayoutLineList& page = doc.renderer.pages[static_cast<std::size_t>(j)];
        page.addLine(line);
        page.startTime = j * 100;
        page.endTime = j * 100 + 100;
      }
      doc.totalLength = kPageCount * 100;
    });
    state_->pageArrangement = 0;
    setView(0.0f, 0.0f, 1000, 1000);
  }
  void setView(float x, float y, int width, int height) {
    state_->viewLeft = 0;
    state_->viewTop = 0;
    state_->viewWidth = width;
    state_->viewHeight = height;
    engine_->editView([&](ScoreEngine::ViewState& v) {
      v.zoom = kZoom;
      v.drawnZoom = kZoom;
      v.viewX = x;
      v.viewY = y;
    });
  }
  std::shared_ptr<const FrameSnapshot> draw(bool follow = false) {
    engine_->relayoutAndDraw(follow);
    return engine_->frame();
  }
};

TEST_F(PageStripTest, PagesLieInSpreadsWithAGapAfterEveryEvenPage) {
  struct Case {
    int arrangement;
    std::vector<float> starts;  // x side by side, y stacked
    float extentEnd;            // the strip's far edge
  };
  const std::vector<Case> cases = {
      {0, {0, 115, 215, 330, 430}, 545},
      {1, {0, 65, 115, 180, 230}, 295},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrangement);
    state_->pageArrangement = c.arrangement;
    const auto frame = draw();
    ASSERT_EQ(frame->visiblePages, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(frame->pageBoxes.size(), c.starts.size());
    for (std::size_t j = 0; j < c.starts.size(); ++j) {
      const BoxValue& box = frame->pageBoxes[j];
      EXPECT_FLOAT_EQ(c.arrangement == 0 ? box.x1 : box.y1, c.starts[j]) << "page " << j;
      EXPECT_FLOAT_EQ(c.arrangement == 0 ? box.y1 : box.x1, 0.0f) << "page " << j;
      EXPECT_FLOAT_EQ(box.x2 - box.x1, 100.0f);
      EXPECT_FLOAT_EQ(box.y2 - box.y1, 50.0f);
    }
    EXPECT_FLOAT_EQ(c.arrangement == 0 ? frame->drawnExtent.x2 : frame->drawnExtent.y2, c.extentEnd);
    EXPECT_FLOAT_EQ(frame->drawnZoom, kZoom);
  }
}

TEST_F(PageStripTest, OnlyPagesMeetingTheViewAreDrawnEdgesIncluded) {
  struct Case {
    float viewX;
    int width;
    std::vector<int> drawn;
  };
  const std::vector<Case> cases = {
      {0, 115, {0, 1}},     // page 1's left edge on the view's right edge
      {0, 114, {0}},        //
      {-100, 10, {0}},      // page 0's right edge on the view's left edge
      {-101, 14, {1}},      //
      {-101, 13, {}},       // in the gap after page 0
      {-330, 99, {3}},      //
      {-330, 100, {3, 4}},  //
      {-1000, 300, {}},     // past the strip
      {-230, 100, {2, 3}},  // pages 2 and 3 touch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewX);
    setView(c.viewX, 0.0f, c.width, 100);
    EXPECT_EQ(draw()->visiblePages, c.drawn);
  }
}

TEST_F(PageStripTest, ShowPagePlacesThePageAtTheTopCentre) {
  // View 400 wide from x 0, top 10; the page line is 1 px, so pages start 5 px down.
  struct Case {
    int arrangement;
    int index;
    float viewX;
    float viewY;
  };
  const std::vector<Case> cases = {
      {0, -1, 150, 15}, {0, 0, 150, 15},   {0, 1, 35, 15},
      {0, 3, -180, 15}, {0, 7, -610, 15},  // past the end: the place after the strip
      {1, -1, 150, 15}, {1, 2, 150, -100}, {1, 3, 150, -165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.arrangement << " page " << c.index);
    state_->pageArrangement = c.arrangement;
    setView(0.0f, 0.0f, 400, 300);
    state_->viewTop = 10;
    engine_->showPage(c.index);
    EXPECT_FLOAT_EQ(engine_->view().viewX, c.viewX);
    EXPECT_FLOAT_EQ(engine_->view().viewY, c.viewY);
  }
  // Drawn, the page shown stands at x 150; past the end the strip ends there.
  state_->pageArrangement = 0;
  engine_->showPage(kPageCount - 1);
  auto frame = draw();
  ASSERT_EQ(frame->visiblePages.back(), kPageCount - 1);
  EXPECT_FLOAT_EQ(frame->pageBoxes.back().x1, 150.0f);
  engine_->showPage(kPageCount);
  frame = draw();
  EXPECT_EQ(frame->visiblePages, (std::vector<int>{kPageCount - 2, kPageCount - 1}));
  EXPECT_FLOAT_EQ(frame->drawnExtent.x2, 150.0f);
}

TEST_F(PageStripTest, FollowingScrollsOnlyToAPageNotOnTheScreen) {
  struct Case {
    std::int64_t progress;  // ten-thousandths of the piece
    bool scrolls;
    std::vector<int> drawn;
  };
  const std::vector<Case> cases = {
      {1000, false, {0, 1}},     // on page 0, on the screen
      {3000, false, {0, 1}},     // page 1 is on the screen
      {7000, true, {2, 3, 4}},   // page 3 is not: it comes to the middle
      {20000, true, {4}},        // past every page: the place after the strip
      {-1000000000, true, {4}},  // before every page likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    setView(0.0f, 0.0f, 200, 100);
    draw();
    engine_->setPlaybackPosition(c.progress);
    const auto frame = draw(true);
    EXPECT_EQ(frame->viewX != 0.0f, c.scrolls);
    EXPECT_EQ(frame->visiblePages, c.drawn);
  }
}

TEST_F(PageStripTest, PageAtViewCentreKeepsTheEarlierOfEqualPages) {
  struct Case {
    float viewX;
    int width;
    int page;
  };
  const std::vector<Case> cases = {
      {0, 430, 1},      // centre 215: pages 1 and 2 equally near
      {0, 432, 2},      //
      {0, 200, 0},      //
      {-1000, 100, 0},  // no page drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    setView(c.viewX, 0.0f, c.width, 50);
    draw();
    EXPECT_EQ(engine_->pageAtViewCentre(), c.page);
  }
}

TEST_F(PageStripTest, PageOfTheSelectionsAnchor) {
  EXPECT_EQ(engine_->pageIndexOfSelection(), 0);  // no anchor
  struct Case {
    int bar;
    int page;
  };
  for (const Case& c : std::vector<Case>{{3, 3}, {0, 0}, {9, kPageCount}}) {
    PositionRecord anchor;
    anchor.barIndex = c.bar;
    anchor.rowIndex = 0;
    engine_->change([&anchor](ScoreDocument& doc) { doc.selection.setAnchor(anchor); });
    EXPECT_EQ(engine_->pageIndexOfSelection(), c.page) << c.bar;
  }
}

TEST_F(PageStripTest, RunLoopCodesRedrawShowAndStopFollowing) {
  setView(0.0f, 0.0f, 200, 100);
  engine_->postCode(ScoreEngine::kRelayoutCode);
  turns(1);
  ASSERT_NE(engine_->frame(), nullptr);
  EXPECT_EQ(window_.events(), std::vector<int>{ScoreEngine::kRepaintNotification});

  // Following while the window paints waits for the paint; without playback it stops.
  engine_->setPlaybackPosition(7000);
  window_.playing = true;
  window_.painting = true;
  engine_->postCode(ScoreEngine::kFollowPlaybackCode);
  turns(1);
  EXPECT_EQ(engine_->frame()->visiblePages, (std::vector<int>{0, 1}));
  window_.painting = false;
  turns(1);
  EXPECT_EQ(engine_->frame()->visiblePages, (std::vector<int>{2, 3, 4}));
  window_.playing = false;
  engine_->setPlaybackPosition(0);
  engine_->postCode(ScoreEngine::kFollowPlaybackCode);
  turns(1);
  EXPECT_EQ(engine_->frame()->visiblePages, (std::vector<int>{2, 3, 4}));

  // Showing the current page: the anchor's page becomes current at the next re-layout.
  PositionRecord anchor;
  anchor.barIndex = 1;
  anchor.rowIndex = 0;
  engine_->change([&anchor](ScoreDocument& doc) { doc.selection.setAnchor(anchor); });
  engine_->postCode(ScoreEngine::kRelayoutCode);
  turns(1);
  EXPECT_EQ(engine_->view().currentPage, 1);
  engine_->postCode(ScoreEngine::kShowCurrentPageCode);
  turns(2);
  EXPECT_EQ(engine_->frame()->visiblePages, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace vexnor
