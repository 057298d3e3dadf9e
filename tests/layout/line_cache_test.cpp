/*
 * Checks when a laid-out line may be handed back from the cache and when it must be measured
 * again. The tests build a small score through the fixture, lay it out in one pass, change
 * something and lay it out again, then compare the returned pointers and dirty flags. The second
 * line is given the first as its predecessor, so a change can travel forward from line to line.
 * The last test turns to a page's line list and its lookup by bar index.
 */
#include "layout/line_cache.h"

#include <gtest/gtest.h>

#include "layout/line_layout_fixture.h"

namespace vexnor {
namespace {

class LineCacheTest : public test_support::LineLayoutTest {
 protected:
  // One numbered row over four bars of two quarters each; lines 1 (bars 0-1) and 2 (2-3).
  int makeScore() {
    const int row = score_->addRow(0);
    score_->addBars(4);
    for (int b = 0; b < 4; ++b) {
      score_->addEvent(b, row);
      score_->addEvent(b, row);
    }
    return row;
  }
  // Both lines, the second after the first, as a pass takes them.
  struct TwoLines {
    // Shared ownership keeps the lines of an earlier pass alive, so a new line can't reuse their
    // address and pass for a cached one when pointers are compared.
    std::shared_ptr<LayoutLine> first;
    std::shared_ptr<LayoutLine> second;
  };
  enum class Change { kNone, kRelayOutBar3, kInsertRow, kSelectInBar2 };
  void apply(Change change) {
    switch (change) {
      case Change::kNone:
        break;
      case Change::kRelayOutBar3:
        score_->bar(3).markChanged();
        break;
      case Change::kInsertRow:
        score_->addRow(0);
        break;
      case Change::kSelectInBar2:
        selection_->togglePath(2, 0, 0, -1, -1);
        break;
    }
  }
  TwoLines pass(float secondTop = 100.0f) {
    TwoLines lines;
    lines.first = line(1, 0, 1, 0.0f);
    lines.second = line(2, 2, 3, secondTop, lines.first.get());
    return lines;
  }
};

TEST_F(LineCacheTest, UnchangedLinesAreReusedAndChangedFlagsCleared) {
  makeScore();
  const TwoLines before = pass();
  EXPECT_TRUE(before.first->dirty);
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(score_->bar(b).relaidOut) << b;

  const TwoLines after = pass();
  // The same object comes back from both passes, so dirty speaks for the latest pass only: it was
  // true on this very line above and is false now.
  EXPECT_EQ(after.first, before.first);
  EXPECT_EQ(after.second, before.second);
  EXPECT_FALSE(after.first->dirty);
  EXPECT_FALSE(after.second->dirty);
}

TEST_F(LineCacheTest, WhatMakesALineDirty) {
  struct Case {
    const char* name;
    Change change;
    float secondTop;
    bool firstDirty;
    bool secondDirty;
  };
  const Case cases[] = {
      {"nothing changed", Change::kNone, 100.0f, false, false},
      {"a bar of the second line laid out again", Change::kRelayOutBar3, 100.0f, false, true},
      {"the second line moved down", Change::kNone, 100.5f, false, true},
      {"a row inserted", Change::kInsertRow, 100.0f, true, true},
      {"the selection moved into the second line", Change::kSelectInBar2, 100.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    makeScore();
    pass();
    apply(c.change);
    const TwoLines after = pass(c.secondTop);
    EXPECT_EQ(after.first->dirty, c.firstDirty);
    EXPECT_EQ(after.second->dirty, c.secondDirty);
  }
}

TEST_F(LineCacheTest, BarIdsThatJoinToTheSameDigitsAreToldApart) {
  score_->addRow(0);
  // Bars with the ids 1, 23, 12 and 3: the first two and the last two join to "123".
  for (const std::int64_t before : {0, 22, 11, 2}) {
    state_->barSerial = before;
    score_->addBars(1);
  }
  const std::shared_ptr<LayoutLine> first = line(1, 0, 1);
  // Removing index 0 twice takes away ids 1 and 23, and ids 12 and 3 move down to indexes 0 and 1.
  // The request below then has the same line key and range as before, so only the ids can tell the
  // two lines apart.
  root_->removePart(0);
  root_->removePart(0);
  settleBars();
  const std::shared_ptr<LayoutLine> again = line(1, 0, 1);
  EXPECT_NE(again, first);
  EXPECT_TRUE(again->dirty);
}

TEST_F(LineCacheTest, ASpanOpenedAtTheEndOfAChangedLineReachesTheNextCachedLine) {
  const int row = makeScore();
  pass();
  score_->addPart(1, row, 1, 5, u"~bow");
  // Only a bar of the first line is marked; the second line's own bars stay unchanged, so its
  // dirty flag has to come from its predecessor.
  score_->bar(1).markChanged();

  const TwoLines after = pass();
  EXPECT_TRUE(after.first->dirty);
  ASSERT_TRUE(after.second->dirty);
  bool carried = false;
  for (const SpanRecord& span : after.second->slots[0].spanLayout.aboveSpans)
    carried = carried || (span.kind == 5 && span.start.event < 0);
  EXPECT_TRUE(carried);
}

TEST_F(LineCacheTest, InvalidatedLinesAreAllMeasuredAgain) {
  makeScore();
  pass();
  renderer_->invalidateLines();
  const TwoLines after = pass();
  EXPECT_TRUE(after.first->dirty);
  EXPECT_TRUE(after.second->dirty);
  EXPECT_EQ(renderer_->lineCache.cachedLines().size(), 2u);
}

TEST_F(LineCacheTest, HeaderRowsAreLeftOutOfPageLookups) {
  makeScore();
  LayoutLineList page;
  auto header = std::make_shared<LayoutLine>(LayoutLine::kHeaderLineKey);
  header->isTextLine = 1;
  // The range 0 to 5 covers the bars of both real lines, and the header is added first, so a
  // lookup that did not skip it would return it for 0, 3 and 4 alike.
  header->firstIndex = 0;
  header->lastIndex = 5;
  page.addLine(header);
  const TwoLines lines = pass();
  page.addLine(lines.first);
  page.addLine(lines.second);
  EXPECT_EQ(page.countUnmarkedLines(), 2);
  EXPECT_EQ(page.findLine(0), lines.first.get());
  EXPECT_EQ(page.findLine(3), lines.second.get());
  EXPECT_EQ(page.findLine(4), nullptr);
  EXPECT_EQ(page.endTime, lines.second->endTime);
}

}  // namespace
}  // namespace vexnor
