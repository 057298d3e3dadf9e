#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "layout/element_painter.h"
#include "model/bar_layout_fixture.h"
#include "model/element_ops.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using ElementOpsLayoutTest = test_support::BarLayoutTest;

// ---- Spacing ----

TEST_F(ElementOpsLayoutTest, EventsAreGivenRoomInProportionToTheTimeTheyTake) {
  // Room for the duration dominates the heads: 3.125 per unit (10 x 10 / 32),
  // and a flagged value ending on a beat takes its flag's room (5) on top.
  state_->spacingPercent = 1000;
  struct Case {
    std::vector<int> codes;
    std::vector<float> widths;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {400.0f, 400.0f, 400.0f, 400.0f}},
      {{-1, -1}, {800.0f, 800.0f}},
      {{-2}, {1600.0f}},
      {{0, 2, 2, 1, -1}, {400.0f, 100.0f, 100.0f, 205.0f, 800.0f}},
  };
  for (const Case& c : cases) {
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    const int row = appendRow(-1);
    fill(row, c.codes);
    bar_->layout(rows_);
    EXPECT_EQ(widths(row), c.widths) << c.codes.size() << " events";
  }
}

TEST_F(ElementOpsLayoutTest, EventsStartingTogetherLineUpAcrossRows) {
  // Quarters against eighths, halves against quarters, a whole against
  // eighths, a quarter and a half: the denser row sets the room of the time.
  struct Case {
    std::vector<int> upper;
    std::vector<int> lower;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}}, {{-1, -1}, {0, 0, 0, 0}}, {{-2}, {1, 1, 0, -1}}};
  for (const Case& c : cases) {
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    const int upper = appendRow(-1);
    const int lower = appendRow(-1);
    fill(upper, c.upper);
    fill(lower, c.lower);
    bar_->layout(rows_);

    const std::map<int, float> upperAt = onsets(upper);
    const std::map<int, float> lowerAt = onsets(lower);
    int shared = 0;
    for (const auto& [time, x] : upperAt) {
      const auto found = lowerAt.find(time);
      if (found == lowerAt.end()) continue;
      EXPECT_FLOAT_EQ(found->second, x) << "onset " << time;
      ++shared;
    }
    EXPECT_EQ(shared, static_cast<int>(std::min(upperAt.size(), lowerAt.size())));
    EXPECT_EQ(cell(upper).contentEnd, 512);
    EXPECT_EQ(bar_->contentLength, 512);
  }
}

TEST_F(ElementOpsLayoutTest, TheDenserRowSetsTheRoomOfTheTimeBothCover) {
  // Heads only: a quarter and two eighths of the same head width w; each
  // eighth gets w (its own density) and the quarter 2w.
  const int upper = appendRow(-1);
  const int lower = appendRow(-1);
  fill(upper, {0});
  fill(lower, {1, 1});
  bar_->layout(rows_);
  const float eighth = event(lower, 0).width;
  EXPECT_GT(eighth, 0.0f);
  EXPECT_FLOAT_EQ(event(lower, 1).width, eighth);
  EXPECT_FLOAT_EQ(event(upper, 0).width, 2.0f * eighth);
}

TEST_F(ElementOpsLayoutTest, TheMinimumDensityWidensSparseTime) {
  // Eighths, then a half: with the document's spacing on, the half's time
  // gets at least the eighths' room per unit (as long as that stays under
  // the first head's extent per 32 units).
  struct Case {
    int spacingValue;
    bool halfAsDenseAsEighths;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    settings_->spacingValue = c.spacingValue;
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    const int row = appendRow(-1);
    fill(row, {1, 1, -1, 0});
    bar_->layout(rows_);
    const float eighth = event(row, 0).width;
    ASSERT_LT(eighth / 64.0f, event(row, 0).headExtent / 32.0f);
    EXPECT_EQ(event(row, 2).width == 4.0f * eighth, c.halfAsDenseAsEighths) << c.spacingValue;
  }
}

TEST_F(ElementOpsLayoutTest, TheMinimumDensityComesFromAnyOpenPositionOfTheBar) {
  // A quarter and the shortest value (2 units): the short value's second unit,
  // where no head stands, is the densest open time and lifts the quarter to the
  // first head's extent per 32 units. Both orders, so that unit falls first near
  // the bar's start and then in its last few positions (the bar ends at 130).
  state_->freeDuration = 1;
  const auto quarterWidth = [&](int spacingValue, const std::vector<int>& codes) {
    settings_->spacingValue = spacingValue;
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    const int row = appendRow(-1);
    fill(row, codes);
    bar_->layout(rows_);
    EXPECT_EQ(bar_->contentLength, 130);
    const LayoutNode& quarter = event(row, codes[0] == 0 ? 0 : 1);
    return quarter.width;
  };
  for (const std::vector<int>& codes : {std::vector<int>{6, 0}, std::vector<int>{0, 6}}) {
    const float plain = quarterWidth(0, codes);
    const float lifted = quarterWidth(1, codes);
    EXPECT_GT(lifted, plain * 1.01f) << codes[0];
  }
}

// ---- Rows and bar length ----

TEST_F(ElementOpsLayoutTest, MemberRowsTakeTheRhythmOfTheirHead) {
  const int head = appendRow(0);
  const int member = appendRow(1);
  for (int i = 0; i < 2; ++i)
    cell(member).insertEvent(ElementRecord::kAppend, 2, 0, 0, 0, 0).addMainPart(0, 0, u"x");
  for (int i = 0; i < 4; ++i)
    cell(head).insertEvent(ElementRecord::kAppend, 0, 0, 0, 0, 0).addMainPart(0, 0, u"5");
  cell(head).isEmpty = false;
  cell(member).isEmpty = false;
  bar_->layout(rows_);
  ASSERT_EQ(cell(member).events.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(event(member, k).valueCode, 0);
    EXPECT_EQ(event(member, k).effectiveDuration, 128);
  }
  EXPECT_EQ(starts(head), starts(member));
}

TEST_F(ElementOpsLayoutTest, TheLongestListedRowSetsTheBarLength) {
  state_->freeDuration = 1;
  const int upper = appendRow(0);
  const int lower = appendRow(0);
  fill(upper, {0, 0, 0, 0, 0});
  fill(lower, {ElementOps::kWholeBarCode});
  bar_->layout(rows_);
  EXPECT_EQ(event(lower, 0).effectiveDuration, 640);
  EXPECT_EQ(bar_->contentLength, 640);
}

TEST_F(ElementOpsLayoutTest, WholeBarAndFillerEventsSpanTheLengthTheBarEndsWith) {
  // The bar is laid out again after each change, so durations left from the layout
  // before (or worked out at the signature's length) would show as a wrong span.
  state_->freeDuration = 1;
  const int upper = appendRow(0);
  const int whole = appendRow(0);
  const int empty = appendRow(0);
  fill(whole, {ElementOps::kWholeBarCode});
  struct Step {
    std::vector<int> added;
    int length;
  } steps[] = {{{0, 0, 0}, 512}, {{0}, 512}, {{0}, 640}, {{-1}, 896}};
  for (const Step& step : steps) {
    fill(upper, step.added);
    bar_->layout(rows_);
    EXPECT_EQ(bar_->contentLength, step.length);
    EXPECT_EQ(event(whole, 0).effectiveDuration, step.length);
    EXPECT_EQ(cell(whole).contentEnd, step.length);
    EXPECT_EQ(cell(empty).contentEnd, step.length);
  }
}

TEST_F(ElementOpsLayoutTest, TheTimeSignatureTakesTheWidestRowWhereverItStands) {
  const auto widthFor = [&](const std::vector<float>& sizes) {
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    for (const float size : sizes) rows_.getItem(appendRow(0))->fontSize = size;
    bar_->layout(rows_);
    return bar_->timeSignatureWidth;
  };
  const float wide = widthFor({40.0f});
  ASSERT_GT(wide, widthFor({10.0f}));
  const std::vector<std::vector<float>> orders = {
      {40.0f, 10.0f, 10.0f}, {10.0f, 40.0f, 10.0f}, {10.0f, 10.0f, 40.0f}, {10.0f, 40.0f, 40.0f}};
  for (const auto& sizes : orders) EXPECT_EQ(widthFor(sizes), wide) << sizes[0] << " " << sizes[1];
}

TEST_F(ElementOpsLayoutTest, ABarWithoutEventsHasContentLengthOne) {
  bar_->layout(rows_);
  EXPECT_EQ(bar_->contentLength, 1);
}

TEST_F(ElementOpsLayoutTest, AnEmptyCellIsFilledAndCountsAsFiller) {
  const int row = appendRow(0);
  bar_->layout(rows_);
  EXPECT_FALSE(cell(row).events.empty());
  EXPECT_TRUE(cell(row).layoutFlag);
  EXPECT_EQ(bar_->filledRows, 0);
  EXPECT_EQ(bar_->contentLength, 512);
}

TEST_F(ElementOpsLayoutTest, EmptyCellsOfEachRowKindAreFilledLaidOutAndGiveWayToAFirstNote) {
  struct Case {
    const char* name;
    int type;
    int kind;
    const char16_t* timeSignature;
    int barLength;
    // Per placeholder: its value code and its part count.
    std::vector<std::pair<int, int>> placeholders;
    // Head rows' placeholders are rests: they draw no stem.
    int eventKind;
  };
  constexpr int kRest = LayoutNode::kRestEvent;
  constexpr int kNumbered = ItemRecord::kNumberedType;
  constexpr int kWholeBar = LayoutNode::kDefaultLengthCode;
  const Case cases[] = {
      {"staff", ItemRecord::kStaffType, ItemRecord::kHeadKind, u"4/4", 512, {{kWholeBar, 9}}, kRest},
      {"tablature of four strings", -2, ItemRecord::kHeadKind, u"3/4", 384, {{kWholeBar, 4}}, kRest},
      {"tablature of six strings", -1, ItemRecord::kHeadKind, u"6/8", 384, {{kWholeBar, 6}}, kRest},
      {"numbered", kNumbered, ItemRecord::kHeadKind, u"4/4", 512, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, 0},
      {"numbered in 3/4", kNumbered, ItemRecord::kHeadKind, u"3/4", 384, {{0, 1}, {0, 1}, {0, 1}}, 0},
      {"text sub-row", kNumbered, ItemRecord::kSubRowKind, u"6/8", 384, {{0, 1}, {0, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, c.timeSignature);
    rows_.clear();
    const int row = appendRow(c.type);
    rows_.getItem(row)->kind = c.kind;
    bar_->layout(rows_);

    ElementRecord& filled = cell(row);
    EXPECT_TRUE(filled.isEmpty);
    EXPECT_TRUE(filled.layoutFlag);
    EXPECT_EQ(filled.eventCount(), 0);
    std::vector<std::pair<int, int>> made;
    int length = 0;
    std::vector<float> firstWidths;
    for (const auto& event : filled.events) {
      made.emplace_back(event->valueCode, event->partCount());
      length += event->effectiveDuration;
      EXPECT_GT(event->width, 0.0f);
      EXPECT_EQ(event->eventKind, c.eventKind);
      if (c.eventKind == kRest) {
        EXPECT_EQ(event->stemMode, LayoutNode::kNoStemMode);
      }
      // The main part the event names is the one it holds at its index.
      ASSERT_NE(event->mainPart, nullptr);
      EXPECT_EQ(event->getPart(event->mainPartIndex), event->mainPart);
      firstWidths.push_back(event->width);
    }
    EXPECT_EQ(made, c.placeholders);
    EXPECT_EQ(length, c.barLength);
    // Placeholders made afresh by the next pass lay out as the first ones did.
    bar_->layout(rows_);
    EXPECT_EQ(widths(row), firstWidths);

    // A first note takes the cell: the placeholders go and do not come back.
    ASSERT_NE(bar_->addNodeDefault(row, ElementOps::kAppend, 0, 0, 0, 0, 0, u"5", Text(), rows_), nullptr);
    EXPECT_FALSE(filled.isEmpty);
    EXPECT_EQ(filled.eventCount(), 1);
    bar_->layout(rows_);
    ASSERT_EQ(filled.events.size(), 1u);
    EXPECT_EQ(filled.events[0]->valueCode, 0);
    EXPECT_FALSE(filled.layoutFlag);
  }
}

TEST_F(ElementOpsLayoutTest, FilledRowsCountTheCellsWithContent) {
  struct Case {
    int type;
    Text text;
    bool markedEmpty;
    bool filler;
  };
  const Case cases[] = {
      {0, u"5", false, false},
      {-3, texts::kDefaultGlyphText, false, false},  // a head row's event is content
      {0, u"5", true, true},                         // a cell still marked empty
  };
  for (const Case& c : cases) {
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
    rows_.clear();
    const int row = appendRow(c.type);
    cell(row).insertEvent(ElementRecord::kAppend, 0, 0, 0, 0, 0).addMainPart(0, 0, c.text);
    cell(row).isEmpty = c.markedEmpty;
    bar_->layout(rows_);
    EXPECT_EQ(cell(row).layoutFlag, c.filler) << c.type;
    EXPECT_EQ(bar_->filledRows, c.filler ? 0 : 1) << c.type;
  }
}

TEST_F(ElementOpsLayoutTest, AMemberRowOfDefaultTextsIsFiller) {
  const int head = appendRow(0);
  const int member = appendRow(1);
  fill(head, {0, 0});
  bar_->layout(rows_);
  EXPECT_FALSE(cell(head).layoutFlag);
  EXPECT_TRUE(cell(member).layoutFlag);
  EXPECT_EQ(bar_->filledRows, 1);
}

// ---- Grace events ----

TEST_F(ElementOpsLayoutTest, AGraceBeforeANoteIsMeasuredSmallerAtZoom100) {
  settings_->scalePercent = 150;
  settings_->attach();
  const int row = appendRow(0);
  fill(row, {2}, 1);
  fill(row, {0});
  bar_->layout(rows_);
  const LayoutNode& grace = event(row, 0);
  const LayoutNode& main = event(row, 1);
  ASSERT_NE(grace.mainPart, nullptr);
  EXPECT_FLOAT_EQ(grace.mainPart->size, 0.7f * (main.scale * main.mainPart->size));
  EXPECT_FLOAT_EQ(grace.scale, 1.0f);
  EXPECT_FLOAT_EQ(main.scale, 1.5f);
  // The main event keeps the grace group's room in its first list.
  EXPECT_GT(main.mainPart->links(0).showValue, 0.0f);
}

// ---- Zoom, skipping and the time grid's end ----

TEST_F(ElementOpsLayoutTest, TheContextIsMeasuredAtZoom100AndGivenItsZoomBack) {
  hub_->setZoom(150.0f);
  appendRow(0);
  fill(0, {0});
  const std::size_t before = surface_->count(test_support::RecordedCall::Kind::Scale);
  bar_->layout(rows_);
  const auto scales = surface_->calls(test_support::RecordedCall::Kind::Scale);
  ASSERT_EQ(scales.size(), before + 2);
  EXPECT_FLOAT_EQ(scales[before].args[0] * scales[before + 1].args[0], 1.0f);
  EXPECT_FLOAT_EQ(hub_->zoom(), 150.0f);
}

TEST_F(ElementOpsLayoutTest, ASkippedBarKeepsItsSizesAndTheZoom) {
  appendRow(0);
  fill(0, {0});
  bar_->layout(rows_);
  const float width = bar_->width;
  const float cellWidth = cell(0).width;
  fill(0, {0, 0});
  bar_->skipLayout = 1;
  bar_->relaidOut = false;
  hub_->setZoom(200.0f);
  bar_->layout(rows_);
  EXPECT_TRUE(bar_->relaidOut);
  EXPECT_FLOAT_EQ(bar_->width, width);
  EXPECT_FLOAT_EQ(cell(0).width, cellWidth);
  EXPECT_FLOAT_EQ(hub_->zoom(), 200.0f);
}

TEST_F(ElementOpsLayoutTest, ContentPastTheTimeGridIsReportedAndClamped) {
  state_->freeDuration = 1;
  const int row = appendRow(-1);
  // 260 whole notes: 133120 units, past the grid's 128000.
  fill(row, std::vector<int>(260, -2));
  test_support::DiagnosticCapture reports;
  bar_->layout(rows_);
  EXPECT_EQ(bar_->contentLength, 260 * 512);
  EXPECT_TRUE(reports.contains("time grid"));
  EXPECT_GT(cell(row).width, 0.0f);
}

TEST_F(ElementOpsLayoutTest, ALaterBarDoesNotSeeTheTimeOfAnEarlierOne) {
  const int row = appendRow(-1);
  fill(row, {0, 0});
  bar_->layout(rows_);
  const std::vector<float> alone = widths(row);

  ElementOps wide(*state_, *hub_, u"4/4");
  wide.insertRecord(0);
  ASSERT_NE(wide.addNodeDefault(0, ElementOps::kAppend, 3, 0, 0, 0, 0, u"5", Text(), rows_), nullptr);
  wide.layout(rows_);
  bar_->layout(rows_);
  EXPECT_EQ(widths(row), alone);
}

}  // namespace
}  // namespace vexnor
