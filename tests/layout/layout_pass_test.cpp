/*
 * Runs whole layout passes over small generated scores and checks where lines and pages break, how
 * bars are numbered and placed, and where header rows stand. Most tests follow one path: startOver
 * or a fresh fixture, bars of a known width, then codes, settings or page sizes, then layoutPages,
 * and finally the lines, pages and bar fields the pass left in the renderer and the score. The
 * order matters, because a pass reads what is set before it and its results are read only
 * afterwards. A few tests bypass the pass: one asks for balanced line ends directly, one fills the
 * pages by hand, and the last checks page margins on an AreaRecord alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "foundation/text.h"
#include "layout/area_record.h"
#include "layout/layout_pass_fixture.h"
#include "model/document_settings.h"
#include "model/element_ops.h"

namespace vexnor {
namespace {

using test_support::LayoutPassTest;
using Ranges = LayoutPassTest::Ranges;

// ---- Line breaking ----

struct BalanceCase {
  const char* name;
  int bars;
  // Goes in as the page width, since the fixture's page has no margins. A value of 0 also takes
  // the width from the bars themselves.
  float contentWidth;
  // Bar index to the code set on that bar; bars not listed keep none.
  std::map<int, int> codes;
  Ranges expected;
};

// The share is worked out again at each line start over the bars left in the section. With code 1
// on bar 5, the first six bars make 780 / 585 = 1.33, so two lines of 390 each; a fourth bar would
// give 520, past 1.2 x 390 = 468, and the line ends after three. A line may reach the limit
// exactly: in the 0.21 case the third line holds 390 against 1.2 x 325 = 390.
TEST_F(LayoutPassTest, AutomaticBreakingBalancesLinesAndFollowsCodes) {
  // Every bar is estimated at 130 units wide; the line fill is 75 %.
  const BalanceCase cases[] = {
      // 1560 over 585: 2.67 gives three lines of 4 (a fifth bar passes 1.2 x 520).
      {"twelve bars in three lines", 12, 780.0f, {}, {{0, 3}, {4, 7}, {8, 11}}},
      // 1170 / 371.4 = 3.15: three lines, 3 bars each.
      {"fraction 0.15 adds no line", 9, 495.24f, {}, {{0, 2}, {3, 5}, {6, 8}}},
      // 1170 / 364.5 = 3.21: four lines, the first of 2 bars; then 2.50 and 1.78 over the
      // bars left.
      {"fraction 0.21 adds a line", 9, 486.0f, {}, {{0, 1}, {2, 3}, {4, 6}, {7, 8}}},
      {"code 2 ends the line where the bars would fit", 8, 5000.0f, {{4, 2}}, {{0, 4}, {5, 7}}},
      {"code 1 closes a balanced section", 12, 780.0f, {{5, 1}}, {{0, 2}, {3, 5}, {6, 8}, {9, 11}}},
      {"bars without width stay unbroken", 5, 0.0f, {}, {{0, 4}}},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(c.bars);
    renderer_->pageWidth = c.contentWidth;
    for (const auto& [bar, code] : c.codes) score_->bar(bar).setKeyedNumber(code);
    // buildBars has just given each bar a content width of 100, so the zeros have to be written
    // after it. The bar total and the page width are then both zero, and the share cannot be
    // computed as a plain quotient.
    if (c.contentWidth == 0.0f) {
      for (int b = 0; b < c.bars; ++b) score_->bar(b).contentWidth = 0.0f;
    }
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_EQ(lineRanges(), c.expected);
  }
}

// The page is wide enough that balancing adds no break: 8 x 130 = 1040 over 3750 is 0.28, which is
// one line. The line ends seen here therefore come from the code on bar 5 and the mark on bar 2.
// Code 2 leaves that mark standing, while code 3 removes it and joins bars 0 to 5.
TEST_F(LayoutPassTest, ClearBackCodeJoinsBarsThatAnEarlierPassBroke) {
  struct Case {
    int code;
    Ranges expected;
  };
  // Bar 2 still carries the mark of an earlier pass.
  const Case cases[] = {{2, {{0, 2}, {3, 5}, {6, 7}}}, {3, {{0, 5}, {6, 7}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    startOver();
    buildBars(8);
    renderer_->pageWidth = 5000.0f;
    score_->bar(5).setKeyedNumber(c.code);
    score_->bar(2).endsLine = true;
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_EQ(lineRanges(), c.expected);
  }
}

// Twelve bars make 1560 over 3750 = 0.42, one line, so an expected {0, 11} shows that the count
// was not applied. A plain count holds for A4 portrait and not for landscape; an entry with a
// paper size in front holds for that size alone.
TEST_F(LayoutPassTest, FixedBarsPerLineCountsOnlyForItsPaper) {
  struct Case {
    const char* name;
    float paperWidth;
    float paperHeight;
    // Either a bare count or a "width x height = count" entry closed by a bar sign, with the sizes
    // in millimetres.
    const char16_t* barsPerLine;
    Ranges expected;
  };
  const Case cases[] = {
      {"plain count on A4 portrait", 210.0f, 297.0f, u"4", {{0, 3}, {4, 7}, {8, 11}}},
      {"plain count ignored on landscape", 297.0f, 210.0f, u"4", {{0, 11}}},
      {"listed count for landscape", 297.0f, 210.0f, u"297.0x210.0=5|", {{0, 4}, {5, 9}, {10, 11}}},
      {"listed count of another paper", 210.0f, 297.0f, u"297.0x210.0=5|", {{0, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(12);
    renderer_->pageWidth = 5000.0f;
    renderer_->paperWidthMm = c.paperWidth;
    renderer_->paperHeightMm = c.paperHeight;
    settings_->paramList = c.barsPerLine;
    // Marks left by an earlier pass inside the fixed lines are cleared.
    score_->bar(1).endsLine = true;
    // The mark on bar 1 has to vanish in the cases without a usable count too; if it stayed, bars
    // 0 and 1 would split off as a line of their own.
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_EQ(lineRanges(), c.expected);
  }
}

// Long scores make the bounds of a range's width wide; the line end taken from them must be
// the one the float sum of the widths, added bar by bar, gives.
TEST_F(LayoutPassTest, BalancedLineEndsOfALongScoreAreThoseOfTheFloatSum) {
  constexpr int kBars = 3000;
  score_->addRow(0);
  score_->addBars(kBars);
  // The constant seed gives the same widths on every run, so a failing start bar can be
  // reproduced.
  std::mt19937 random(7);
  for (int b = 0; b < kBars; ++b) {
    // Content widths run from 40 to 439.9 in steps of 0.1. The widest estimate is about 572, more
    // than the 525 available at the narrowest page, so lines that a single bar overfills are
    // covered as well.
    score_->bar(b).contentWidth = 40.0f + static_cast<float>(random() % 4000) / 10.0f;
    score_->bar(b).tailGap = 0.0f;
  }
  // balancedLineEnd is called here without a layout pass, so its inputs are read explicitly, and
  // only after the widths are set.
  renderer_->readBreakInputs();
  std::vector<float> widths;
  for (int b = 0; b < kBars; ++b) widths.push_back((score_->bar(b).contentWidth + 0.0f) * 1.3f);
  // The rule itself: the even share of the float sum over the line count, with slack.
  const auto expectedEnd = [&](float available, int first) {
    // The sum starts afresh at each first bar. Float addition depends on its order, so subtracting
    // two running totals could round differently and move a line end that lies close to the limit.
    float sum = 0.0f;
    for (int b = first; b < kBars; ++b) sum += widths[static_cast<std::size_t>(b)];
    const float g = sum / available;
    const int n = static_cast<int>(std::floor(g));
    // A fraction above 0.2 earns another line: 2.67 gives 3, but 3.15 stays at 3. Near the end of
    // the score the quotient can be 0.2 or less, which gives no lines at all; the target is then
    // infinite and the remaining bars stay together.
    const int lines = static_cast<double>(g - static_cast<float>(n)) > 0.2 ? n + 1 : n;
    const double target = lines > 0 ? static_cast<double>(sum / static_cast<float>(lines)) * 1.2 : HUGE_VAL;
    float total = 0.0f;
    // The first bar is added before any comparison, so a line holds at least one bar even when
    // that bar alone passes the target. Stopping one short of the last bar keeps the look at a + 1
    // inside the widths.
    for (int a = first; a < kBars - 1; ++a) {
      total += widths[static_cast<std::size_t>(a)];
      if (target < static_cast<double>(total + widths[static_cast<std::size_t>(a + 1)])) return a;
    }
    return kBars - 1;
  };
  for (const float contentWidth : {700.0f, 1713.3f, 4321.0f}) {
    SCOPED_TRACE(contentWidth);
    const float available = contentWidth * static_cast<float>(settings_->lineFillPercent()) / 100.0f;
    // Each bar is tried as a line start, also those that no real pass would begin a line with,
    // which puts many more sums close to the limit.
    for (int first = 0; first < kBars; ++first) {
      const std::optional<int> end = renderer_->balancedLineEnd(contentWidth, first);
      // The value is read on the next line, so an empty result has to end the test here.
      ASSERT_TRUE(end.has_value());
      ASSERT_EQ(*end, expectedEnd(available, first)) << "line from bar " << first;
    }
  }
}

TEST_F(LayoutPassTest, StoredLineLengthBreaksTheLine) {
  buildBars(6);
  renderer_->pageWidth = 5000.0f;
  setIndexCount(1, 1);
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_EQ(lineRanges(), (Ranges{{0, 0}, {1, 5}}));
}

// ---- The bar loop ----

TEST_F(LayoutPassTest, BarNumbersFollowNumberTextsAndSpans) {
  // A plain number sets the count, a signed one shifts it. In the first case the bar after 11
  // would be 12, and "+2" makes it 14; the next would be 15, and "-1" brings it back to 14.
  // Results are held between 1 and INT_MAX instead of wrapping around.
  struct Case {
    const char* name;
    // One text per bar, so its length also decides how many bars are built.
    std::vector<const char16_t*> numberTexts;
    // Bar index to the number of bars it stands for. The bar keeps its own number and the next one
    // moves on by the span: 2 + 4 = 6.
    std::map<int, int> spans;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"set, add, subtract", {u"", u"", u"", u"10", u"", u"+2", u"-1"}, {}, {1, 2, 3, 10, 11, 14, 14}},
      {"a text that is no number", {u"", u"x", u""}, {}, {1, 2, 3}},
      {"a bar standing for four", {u"", u"", u""}, {{1, 4}}, {1, 2, 6}},
      {"huge texts saturate",
       {u"99999999999999999999", u"+99999999999", u"-99999999999999"},
       {},
       {INT_MAX, INT_MAX, 1}},
      {"huge span count saturates", {u"2147483000", u""}, {{0, INT_MAX}}, {2147483000, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(static_cast<int>(c.numberTexts.size()));
    for (std::size_t b = 0; b < c.numberTexts.size(); ++b)
      score_->bar(static_cast<int>(b)).numberText = c.numberTexts[b];
    for (const auto& [bar, count] : c.spans) score_->bar(bar).restCount = count;
    renderer_->layoutPages(u"4/4", u"");
    std::vector<int> numbers;
    for (std::size_t b = 0; b < c.numberTexts.size(); ++b)
      numbers.push_back(score_->bar(static_cast<int>(b)).barNumber);
    EXPECT_EQ(numbers, c.expected);
  }
}

// The first bar of a line is at 0 and the second at 2, so no bar gets 1. A restart on bar 3
// changes that bar's own position to 0 or -1, but the count behind it runs on: the next bar gets 6
// after mode 1 and 5 after mode 2, not 2 as after a real line start.
TEST_F(LayoutPassTest, PositionsRunFromTheLineStartAndRestart) {
  struct Case {
    int restartMode;
    std::vector<int> expected;
  };
  const Case cases[] = {{0, {0, 2, 3, 4, 5}}, {1, {0, 2, 3, 0, 6}}, {2, {0, 2, 3, -1, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restartMode);
    startOver();
    buildBars(5);
    renderer_->pageWidth = 5000.0f;
    score_->bar(3).lineMode = c.restartMode;
    renderer_->layoutPages(u"4/4", u"");
    std::vector<int> positions;
    for (int b = 0; b < 5; ++b) positions.push_back(score_->bar(b).linePosition);
    EXPECT_EQ(positions, c.expected);
  }
}

TEST_F(LayoutPassTest, LineStartsAgainAtPositionZero) {
  buildBars(4);
  renderer_->pageWidth = 5000.0f;
  // Code 2 ends the line after bar 1, which makes bar 2 the start of a new one.
  score_->bar(1).setKeyedNumber(2);
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_EQ(score_->bar(2).linePosition, 0);
  EXPECT_EQ(score_->bar(3).linePosition, 2);
  // The line remembers the index of the bar its positions count from, here its first bar, as no
  // bar restarts them later.
  EXPECT_EQ(renderer_->findLineOfElement(3)->restartBar, 2);
}

// ---- Pages ----

TEST_F(LayoutPassTest, LinesPerPageMovesTheFourthLineToTheNextPage) {
  buildBars(5);
  renderer_->pageWidth = 5000.0f;
  // Code 3 on each bar gives five lines of one bar. The fixture's page is far too high to
  // overflow, so only the lines-per-page entry can start a second page.
  for (int b = 0; b < 5; ++b) score_->bar(b).setKeyedNumber(3);
  setIndexCount(-10, 4);  // a lines-per-page value of 3 on the first page
  renderer_->layoutPages(u"4/4", u"");
  ASSERT_EQ(renderer_->getPageCount(), 2);
  EXPECT_EQ(renderer_->getPage(0)->countUnmarkedLines(), 3);
  EXPECT_EQ(renderer_->findPageOfElement(3), 1);
  EXPECT_EQ(renderer_->getPage(1)->countUnmarkedLines(), 2);
}

TEST_F(LayoutPassTest, HeightBreaksWaitForTheLastPageCode) {
  struct Case {
    const char* name;
    // -1 means that no bar gets a special code.
    int codeBar;
    int code;
    int expectedPages;
  };
  // Six lines of one bar each, two lines high content per page.
  const Case cases[] = {
      {"no code: every page full", -1, 0, 3},
      // Only the last line, closed by its own rule, passes the page.
      {"code 4 on the last bar: no height breaks before it", 5, 4, 2},
      {"code 4 on bar 3: height breaks after it", 3, 4, 2},
      {"code 2 breaks the page after its line", 0, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(6);
    renderer_->pageWidth = 5000.0f;
    for (int b = 0; b < 6; ++b) score_->bar(b).setKeyedNumber(3);
    // Replaces the 3 set just before; the bar still ends its line. With code 2 on bar 0 the pages
    // hold bars 0, 1 to 2, 3 to 4 and 5, which makes four. With code 4 on bar 3 they hold bars 0
    // to 3 and 4 to 5.
    if (c.codeBar >= 0) score_->bar(c.codeBar).setKeyedNumber(c.code);
    // This pass runs on the fixture's very high page and serves only to learn how high a line
    // comes out.
    renderer_->layoutPages(u"4/4", u"");
    const float lineHeight = renderer_->findLineOfElement(0)->bottom - renderer_->findLineOfElement(0)->top;
    ASSERT_GT(lineHeight, 0.0f);
    // Half a line to spare lets two lines fit and a third overflow without depending on exact
    // rounding.
    renderer_->pageHeight = lineHeight * 2.5f;
    // The lines kept from the first pass belong to the high page; they are dropped so that the
    // second pass lays them out for the new height.
    renderer_->invalidateLines();
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_EQ(renderer_->getPageCount(), c.expectedPages);
  }
}

// Both bars stand on the only line, which is therefore the last one. When it is not stretched, its
// spread comes from the indent and header widths alone and no longer from the page width.
TEST_F(LayoutPassTest, MostlyEmptyLastLineIsNotStretched) {
  struct Case {
    const char* name;
    float pageWidth;
    int justify;
    bool stretched;
  };
  const Case cases[] = {
      {"more than 60 % free", 50000.0f, 0, false},
      {"justified on request", 50000.0f, 1, true},
      {"less than 60 % free", 0.0f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(2);
    renderer_->pageWidth = c.pageWidth;
    settings_->value15 = c.justify;
    renderer_->layoutPages(u"4/4", u"");
    const LayoutLine& line = *renderer_->findLineOfElement(0);
    // What the page leaves after the line's columns and both bars, per unit of duration. At page
    // width 0 this is negative: the bars are pressed together, which still counts as stretched.
    const float stretch = (c.pageWidth - (line.columnWidth + score_->bar(0).width + score_->bar(1).width)) /
                          static_cast<float>(line.duration);
    if (c.stretched) {
      EXPECT_FLOAT_EQ(line.spread, stretch);
    } else {
      EXPECT_FLOAT_EQ(line.spread, (line.indent + line.headerWidthSum) / static_cast<float>(line.duration));
    }
  }
}

// The drawn bars of a full line end at the content's right edge: the spread shares out what the
// bars' columns and widths leave, so the drawing gives every bar both back, and a bar that
// shows a time signature is wider than its like by that column at least.
TEST_F(LayoutPassTest, AFullLineOfBarsIsDrawnAcrossTheContentWidth) {
  struct Case {
    float name;
    float signature;
  };
  // How much wider bar 0 is than bar 1 when no extra column is set. The case with both widths at 0
  // must come first, since the later one is measured against it.
  float plain = 0.0f;
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.0f, 40.0f}}) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.signature);
    startOver();
    buildBars(12);
    score_->bar(0).timeSignature.text = u"3/4";
    score_->bar(0).timeSignatureWidth = c.signature;
    score_->bar(0).rowNameWidth = c.name;
    renderer_->pageWidth = 780.0f;
    renderer_->layoutPages(u"4/4", u"");
    // Twelve bars on 780 break into lines of four, so this line is not the last one and is filled
    // to the edge.
    ASSERT_EQ(lineRanges().front(), (std::pair<int, int>{0, 3}));
    // The width was written by hand, so this makes sure the pass took it over as the bar's column
    // before the drawn widths are compared.
    ASSERT_EQ(score_->bar(0).timeSignatureColumn, c.signature);
    std::array<float, 2> extent{};
    renderer_->drawPage(0, -1, 0.0f, 0.0f, extent, false);
    const LayoutLine& line = *renderer_->findLineOfElement(0);
    const BoxValue& first = score_->bar(0).secondBox;
    const BoxValue& second = score_->bar(1).secondBox;
    EXPECT_NEAR(first.x1, line.indent, 1.0f);
    EXPECT_NEAR(score_->bar(3).secondBox.x2, 780.0f, 1.0f);
    // Both bars hold one quarter and get the same share of the spread, so the difference comes
    // from what bar 0 shows in front of its content.
    const float wider = (first.x2 - first.x1) - (second.x2 - second.x1);
    if (c.name == 0.0f && c.signature == 0.0f) plain = wider;
    EXPECT_GE(wider, plain + c.name + c.signature - 1.0f);
  }
}

// With no pages, both lookups answer 0. For a bar that is the page count, the usual sign of not
// found, so a result has to be compared with getPageCount before it is used as an index.
TEST_F(LayoutPassTest, ScoreWithoutBarsGivesNoPage) {
  score_->addRow(0);
  renderer_->pageWidth = 1000.0f;
  EXPECT_EQ(renderer_->layoutPages(u"4/4", u""), 0);
  EXPECT_EQ(renderer_->getPageCount(), 0);
  EXPECT_EQ(renderer_->findPageOfElement(0), 0);
  EXPECT_EQ(renderer_->findPageAtRect(0.0f, 0.0f, 10.0f, 10.0f), 0);
}

TEST_F(LayoutPassTest, TotalDurationAndPageTimes) {
  buildBars(4);
  renderer_->pageWidth = 5000.0f;
  // Code 2 ends the page as well as the line, giving two pages whose times must join without a
  // gap.
  score_->bar(1).setKeyedNumber(2);
  const int total = renderer_->layoutPages(u"4/4", u"");
  int sum = 0;
  for (int b = 0; b < 4; ++b) sum += score_->bar(b).contentLength;
  EXPECT_EQ(total, sum);
  ASSERT_EQ(renderer_->getPageCount(), 2);
  EXPECT_EQ(renderer_->getPage(0)->startTime, 0);
  EXPECT_EQ(renderer_->getPage(1)->startTime, renderer_->getPage(0)->endTime);
  EXPECT_EQ(renderer_->getPage(1)->endTime, total);
}

// Each case threatens the spread with a zero or negative size or a zero divisor. Infinity or NaN
// there would spread into the positions computed from it.
TEST_F(LayoutPassTest, DegenerateSizesKeepSpreadsFinite) {
  struct Case {
    const char* name;
    float pageWidth;
    float pageHeight;
    bool zeroLengthBars;
  };
  const Case cases[] = {
      {"no page width", 0.0f, 100000.0f, false},
      {"negative content width", -500.0f, 100000.0f, false},
      {"no page height", 5000.0f, 0.0f, false},
      {"bars of no duration", 5000.0f, 100000.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(6);
    renderer_->pageWidth = c.pageWidth;
    renderer_->pageHeight = c.pageHeight;
    if (c.zeroLengthBars) {
      for (int b = 0; b < 6; ++b) score_->bar(b).contentLength = 0;
    }
    renderer_->layoutPages(u"4/4", u"");
    for (const LayoutLineList& page : renderer_->pages) {
      for (const auto& line : page.lines) EXPECT_TRUE(std::isfinite(line->spread)) << line->lineKey;
    }
    // A bar that is not found yields the page count, so a smaller result proves that the last bar
    // still landed on a real page.
    EXPECT_EQ(renderer_->findPageOfElement(5) < renderer_->getPageCount(), true);
  }
}

// ---- Header rows ----

TEST_F(LayoutPassTest, HeaderRowsComeBeforeTheBars) {
  struct Block {
    float height;
    int alignment;
    // 1 closes the row after this block; 0 lets the next block stand beside it.
    int rowEnd;
  };
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    int expectedRows;
    // The top of the first line of bars, which is the sum of the row heights. A row is as high as
    // its highest block plus the 20 below: max(50, 80) + 20 = 100, then 30 + 20 = 50, together
    // 150. A block with alignment 4 adds nothing, which leaves 70.
    float expectedTop;
  };
  // Each block is 100 wide on a 1000-wide page, with spacing 20 below it.
  const Case cases[] = {
      {"one free block places no header", {{50.0f, 0, 1}}, 0, 0.0f},
      {"two rows", {{50.0f, 0, 0}, {80.0f, 0, 1}, {30.0f, 1, 1}}, 2, 150.0f},
      {"a last block kept in place closes no row", {{50.0f, 0, 1}, {30.0f, 4, 1}}, 1, 70.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildBars(2);
    renderer_->pageWidth = 1000.0f;
    for (const Block& b : c.blocks) addFreeBlock(b.height, b.alignment, b.rowEnd);
    renderer_->layoutPages(u"4/4", u"");
    const LayoutLineList& page = *renderer_->getPage(0);
    int textRows = 0;
    // isTextLine is 1 for a header row and 0 for a line of bars, so the sum counts the header
    // rows.
    for (const auto& line : page.lines) textRows += line->isTextLine;
    EXPECT_EQ(textRows, c.expectedRows);
    EXPECT_FLOAT_EQ(renderer_->findLineOfElement(0)->top, c.expectedTop);
  }
}

TEST_F(LayoutPassTest, ANewDocumentsHeaderBlocksSharingARowStandSideBySide) {
  buildBars(1);
  renderer_->pageWidth = 1000.0f;
  blocks_.createDefaultBlocks();
  constexpr int kDefaultBlocks = 12;
  // A known width for each block, set before the pass, so the places computed for them can be
  // tested for overlap.
  for (int i = 0; i < kDefaultBlocks; ++i) blocks_.at(i)->width = 100.0f;
  renderer_->layoutPages(u"4/4", u"");
  for (int i = 0; i < kDefaultBlocks; ++i) {
    for (int k = i + 1; k < kDefaultBlocks; ++k) {
      const TextBlock& a = *blocks_.at(i);
      const TextBlock& b = *blocks_.at(k);
      // Blocks of one row share exactly the same y; pairs from different rows are not compared.
      // Touching edges count as side by side.
      if (a.y != b.y) continue;
      SCOPED_TRACE(toUtf8(a.name) + " and " + toUtf8(b.name));
      EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x);
    }
  }
}

TEST_F(LayoutPassTest, HeaderRowsThatOverflowStartANewPage) {
  buildBars(1);
  renderer_->pageWidth = 1000.0f;
  renderer_->pageHeight = 100.0f;
  // Each row takes 50 + 20 = 70. A second block would end at 120 on a page 100 high, so its row
  // moves to the top of the next page.
  addFreeBlock(50.0f, 0, 1);
  TextBlock& second = addFreeBlock(50.0f, 0, 1);
  renderer_->layoutPages(u"4/4", u"");
  ASSERT_GE(renderer_->getPageCount(), 2);
  EXPECT_EQ(renderer_->getPage(1)->lines.front()->isTextLine, 1);
  EXPECT_FLOAT_EQ(second.y, 0.0f);
}

// ---- Lookups and page areas ----

// Pages of header rows may stand between pages of bars; a bar is found on the first page whose
// lines hold it, also when the pages are out of bar order.
TEST_F(LayoutPassTest, ABarIsFoundOnItsPagePastPagesOfHeaderRows) {
  struct LineSpec {
    int firstBar;
    int lastBar;  // a first bar of -1 makes a header row
  };
  // Fills the renderer's pages directly, without a pass, so that page orders can be tested that a
  // small score would not produce.
  const auto makePages = [this](const std::vector<std::vector<LineSpec>>& pages) {
    renderer_->pages.clear();
    int key = 0;
    for (const auto& lines : pages) {
      LayoutLineList& page = renderer_->pages.emplace_back();
      for (const LineSpec& spec : lines) {
        auto line = std::make_shared<LayoutLine>(key++);
        line->isTextLine = spec.firstBar < 0 ? 1 : 0;
        // A header row gets 0 here instead of -1, so its indexes look like a range of bars
        // starting at 0. Only isTextLine tells it apart, and a lookup that ignored it would find
        // bar 0 on page 0.
        line->firstIndex = std::max(spec.firstBar, 0);
        line->lastIndex = spec.lastBar;
        page.addLine(line);
      }
    }
  };
  const std::vector<std::vector<LineSpec>> inOrder = {{{-1, 0}}, {{0, 1}, {2, 3}},          {{-1, 0}},
                                                      {{-1, 1}}, {{-1, 0}, {4, 4}, {5, 7}}, {{8, 9}}};
  makePages(inOrder);
  const std::map<int, int> pageOfBar = {{-1, 6}, {0, 1}, {1, 1}, {3, 1}, {4, 4},
                                        {6, 4},  {7, 4}, {9, 5}, {10, 6}};
  for (const auto& [bar, page] : pageOfBar) {
    EXPECT_EQ(renderer_->findPageOfElement(bar), page) << "bar " << bar;
    const LayoutLine* line = renderer_->findLineOfElement(bar);
    // The null check comes first because bars -1 and 10 have no line. For them both sides must be
    // false, as 6 is the page count.
    EXPECT_EQ(line != nullptr && line->holdsBar(bar), page < 6) << "bar " << bar;
  }
  // The pages start with bars 5, 0 and 2, so a search that relies on rising bar numbers would miss
  // some of them.
  makePages({{{5, 6}}, {{0, 1}}, {{2, 4}}});
  EXPECT_EQ(renderer_->findPageOfElement(0), 1);
  EXPECT_EQ(renderer_->findPageOfElement(6), 0);
  EXPECT_EQ(renderer_->findLineOfElement(3)->firstIndex, 2);
}

TEST_F(LayoutPassTest, LookupsOutOfRange) {
  buildBars(3);
  renderer_->pageWidth = 5000.0f;
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_EQ(renderer_->getPage(-1), nullptr);
  EXPECT_EQ(renderer_->getPage(renderer_->getPageCount()), nullptr);
  EXPECT_EQ(renderer_->findPageOfElement(99), renderer_->getPageCount());
  EXPECT_EQ(renderer_->findLineOfElement(99), nullptr);
  const int levels[] = {1, 0, 0};
  EXPECT_EQ(renderer_->findBlockOfPosition(0, levels), 1);
  EXPECT_EQ(renderer_->findBlockOfPosition(5, levels), -1);
  // The page box is set by hand to give the rectangle lookup a known target.
  renderer_->getPage(0)->box.set(0.0f, 0.0f, 100.0f, 100.0f);
  renderer_->shownPages = {0};
  EXPECT_EQ(renderer_->findPageAtRect(50.0f, 50.0f, 60.0f, 60.0f), 0);
  EXPECT_TRUE(renderer_->hasShownPage(0));
  // Page indexes may mean other pages after a new pass, so the list of shown pages must come back
  // empty.
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_TRUE(renderer_->shownPages.empty());
}

// At 254 units per inch a millimetre is 10 units, so a margin of 1 reads as 10. Page 3 matches
// both "3" and "2-4" and takes the single page; page 4 matches "2-4" and "even" and takes the
// range; page 6 has only "even"; page 5 falls back to the area's own margins.
TEST(AreaRecordTest, SubAreasChooseThePageMargins) {
  AreaRecord area(210.0f, 297.0f, 10.0f, 11.0f, 12.0f, 13.0f);
  area.setSubArea(u"3", 1.0f, 1.0f, 1.0f, 1.0f);
  area.setSubArea(u"2-4", 2.0f, 2.0f, 2.0f, 2.0f);
  area.setSubArea(u"even", 3.0f, 3.0f, 3.0f, 3.0f);
  struct Case {
    int page;
    float left;
  };
  for (const Case c : {Case{3, 1.0f}, Case{4, 2.0f}, Case{6, 3.0f}, Case{5, 10.0f}}) {
    EXPECT_FLOAT_EQ(area.findSubArea(c.page, 254)[0], c.left * 10.0f) << c.page;
  }
  EXPECT_FLOAT_EQ(area.findSubArea(5, 254)[1], 110.0f);
  EXPECT_FLOAT_EQ(area.findSubArea(5, 254)[2], 120.0f);
  EXPECT_FLOAT_EQ(area.findSubArea(5, 254)[3], 130.0f);
  // A later range wins over an earlier one; a page name over both.
  area.setSubArea(u"4-9", 4.0f, 4.0f, 4.0f, 4.0f);
  // Page 4 lies in both "2-4" and "4-9" and takes the one added later, while page 3 keeps the
  // margins set under its own name.
  EXPECT_FLOAT_EQ(area.findSubArea(4, 254)[0], 40.0f);
  EXPECT_FLOAT_EQ(area.findSubArea(3, 254)[0], 10.0f);
  // A range without an upper bound covers no page.
  area.setSubArea(u"7-", 5.0f, 5.0f, 5.0f, 5.0f);
  // Page 11 is odd and beyond 9, so no other entry can hide whether "7-" applies; the area's own
  // 10 mm comes back.
  EXPECT_FLOAT_EQ(area.findSubArea(11, 254)[0], 100.0f);
  // False tells that no sub area was added: "3" exists and is changed in place. A margin of -1
  // leaves the old value, so the left one stays at 1 while the second becomes 6.
  EXPECT_FALSE(area.setSubArea(u"3", -1.0f, 6.0f, -1.0f, -1.0f));
  EXPECT_FLOAT_EQ(area.findSubArea(3, 254)[0], 10.0f);
  EXPECT_FLOAT_EQ(area.findSubArea(3, 254)[1], 60.0f);
  EXPECT_FALSE(area.setSubArea(u"", 1.0f, 1.0f, 1.0f, 1.0f));
  // A new name has no old margins to keep, so -1 gives the left margin its default of 20.
  EXPECT_TRUE(area.setSubArea(u"new", -1.0f, -1.0f, -1.0f, -1.0f));
  EXPECT_FLOAT_EQ(area.subAreas.back().left, 20.0f);
  // 25.4 mm is one inch, so the margin equals the resolution passed in.
  EXPECT_FLOAT_EQ(AreaRecord(1, 1, 25.4f, 0, 0, 0).findSubArea(1, 240)[0], 240.0f);
}

}  // namespace
}  // namespace vexnor
