// A layout pass after an edit measures only the lines it must, goes through only the lines
// from the edit until the layout is as it was, and ends where a fresh renderer ends for the
// edited score.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/text.h"
#include "layout/layout_pass_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/selection_list.h"

namespace vexnor {
namespace {

constexpr int kBars = 24;
constexpr int kSlurKind = 5;

// What a pass leaves behind that drawing reads.
struct LineShot {
  int first, last, key, endTime;
  float top, bottom, height, spread, columns, topSpacing, indent;
  bool operator==(const LineShot&) const = default;
};
struct BarShot {
  float x1, x2, width, aligned, nameColumn;
  int number, position, endStyle;
  bool ends;
  bool operator==(const BarShot&) const = default;
};
struct EventShot {
  float x1, y1, x2, y2;
  bool operator==(const EventShot&) const = default;
};
struct Shot {
  std::vector<std::vector<LineShot>> pages;
  std::vector<BarShot> bars;
  std::vector<EventShot> events;
  std::vector<Text> rowNames;
  bool operator==(const Shot&) const = default;
};

class LayoutPassCacheTest : public test_support::LayoutPassTest {
 protected:
  // A staff over a numbered row, kBars bars of two quarters, several lines on several pages.
  void buildScore() {
    score_->addRow(ItemRecord::kStaffType);
    score_->addRow(0);
    score_->addBars(kBars);
    for (int b = 0; b < kBars; ++b) {
      for (int row = 0; row < 2; ++row) {
        score_->addEvent(b, row);
        score_->addEvent(b, row);
      }
    }
    renderer_->pageWidth = 1000.0f;
  }
  // A page height that holds about three lines.
  void fitThreeLinesPerPage() {
    renderer_->layoutPages(u"4/4", u"");
    const LayoutLine& line = *renderer_->findLineOfElement(0);
    renderer_->pageHeight = (line.bottom - line.top) * 3.5f;
    renderer_->invalidateLines();
    renderer_->layoutPages(u"4/4", u"");
  }

  Shot shoot(const PageRenderer& renderer) const {
    Shot s;
    for (const LayoutLineList& page : renderer.pages) {
      auto& lines = s.pages.emplace_back();
      for (const auto& l : page.lines) {
        lines.push_back({l->firstIndex, l->lastIndex, l->lineKey, l->endTime, l->top, l->bottom, l->height,
                         l->spread, l->columnWidth, l->topSpacing, l->indent});
      }
    }
    for (int b = 0; b < root_->getPartCount(); ++b) {
      const ElementOps& bar = score_->bar(b);
      s.bars.push_back({bar.secondBox.x1, bar.secondBox.x2, bar.width, bar.alignedWidth, bar.nameColumn,
                        bar.barNumber, bar.linePosition, bar.closingGroup.effectiveStyle, bar.endsLine});
      for (const auto& cell : bar.cells) {
        for (const auto& node : cell->events)
          s.events.push_back({node->box.x1, node->box.y1, node->box.x2, node->box.y2});
      }
    }
    for (int i = 0; i < rows_.itemCount(); ++i) s.rowNames.push_back(rows_.getItem(i)->name);
    return s;
  }
  // The same pass on a renderer that has measured nothing yet.
  Shot coldShot() {
    PageRenderer cold;
    cold.reader = renderer_->reader;
    cold.rows = renderer_->rows;
    cold.textBlocks = renderer_->textBlocks;
    cold.indexTable = renderer_->indexTable;
    cold.appState = renderer_->appState;
    cold.hub = renderer_->hub;
    cold.selection = renderer_->selection;
    cold.settings = renderer_->settings;
    cold.pageArea = renderer_->pageArea;
    cold.pageWidth = renderer_->pageWidth;
    cold.pageHeight = renderer_->pageHeight;
    cold.layoutPages(u"4/4", u"");
    return shoot(cold);
  }
  // The last bar of the first line that does not end a page.
  int lastBarOfALineInsideAPage() const {
    const LayoutLineList& page = renderer_->pages.front();
    return page.lines.front()->lastIndex;
  }
};

TEST_F(LayoutPassCacheTest, UnchangedPassMeasuresNoLine) {
  buildScore();
  fitThreeLinesPerPage();
  ASSERT_GE(renderer_->getPageCount(), 2);
  EXPECT_GT(renderer_->measuredLineCount(), 0);
  const Shot before = shoot(*renderer_);
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_EQ(renderer_->measuredLineCount(), 0);
  EXPECT_EQ(shoot(*renderer_), before);
}

TEST_F(LayoutPassCacheTest, AnEditMeasuresItsLineAndTheMovedLinesBelowOnItsPage) {
  buildScore();
  fitThreeLinesPerPage();
  const LayoutLineList& page = renderer_->pages.front();
  ASSERT_GE(page.countUnmarkedLines(), 3);
  const int firstBar = page.lines.front()->firstIndex;

  // The same content laid out again: only its line.
  score_->bar(firstBar).markChanged();
  renderer_->layoutPages(u"4/4", u"");
  EXPECT_EQ(renderer_->measuredLineCount(), 1);

  // A note in the first line: at most its line and the lines below it on its page, as
  // long as the pages keep their lines.
  const std::vector<std::size_t> linesPerPage = [&] {
    std::vector<std::size_t> counts;
    for (const LayoutLineList& p : renderer_->pages) counts.push_back(p.lines.size());
    return counts;
  }();
  score_->addEvent(firstBar, 1);
  renderer_->layoutPages(u"4/4", u"");
  std::vector<std::size_t> after;
  for (const LayoutLineList& p : renderer_->pages) after.push_back(p.lines.size());
  if (after == linesPerPage) {
    EXPECT_GE(renderer_->measuredLineCount(), 1);
    EXPECT_LE(renderer_->measuredLineCount(), renderer_->pages.front().countUnmarkedLines());
  }
  EXPECT_EQ(shoot(*renderer_), coldShot());
}

TEST_F(LayoutPassCacheTest, RelayoutAfterAnEditEqualsAColdLayout) {
  enum class Edit {
    kNote,
    kInsertedBar,
    kInheritedClef,
    kSlurAtLineEnd,
    kCarriedSlurRemoved,
    kBarNumber,
    kRestart,
    kTimeSignatureAtLineEnd,
    kWiderLateBar,
    kLateBreakCode,
    kBreakCodeAlone,
    kLastPageCode,
    kClearBackCode,
    kLaterRowName,
    kFirstRowNameRemoved,
    kCarriedKey
  };
  struct Case {
    const char* name;
    Edit edit;
  };
  const Case cases[] = {
      {"a note", Edit::kNote},
      {"an inserted bar", Edit::kInsertedBar},
      {"a clef the later bars inherit", Edit::kInheritedClef},
      {"a slur opened at a line end", Edit::kSlurAtLineEnd},
      // The next line's bars are unchanged; only what it carries in from the line before is.
      {"a slur carried into the next line removed", Edit::kCarriedSlurRemoved},
      {"a bar number text", Edit::kBarNumber},
      {"a line restart", Edit::kRestart},
      // The next line's first bar shows the old time signature again.
      {"a time signature at a line end", Edit::kTimeSignatureAtLineEnd},
      // Line breaking looks ahead from each line's first bar: every earlier line may move.
      {"a wider bar near the end", Edit::kWiderLateBar},
      {"a page break code near the end", Edit::kLateBreakCode},
      // Page break edits set the code without laying the bar out.
      {"a page break code set on its own", Edit::kBreakCodeAlone},
      // Height breaks before it wait for it.
      {"the last page's code on a late bar", Edit::kLastPageCode},
      // Line ends before it are cleared back to the last bar with a code.
      {"a code that clears line ends back", Edit::kClearBackCode},
      // The name a row shows is remembered from line to line, never from the pass before.
      {"a row name in a later bar", Edit::kLaterRowName},
      // The row takes its name from the next bar that names it.
      {"the first of two row names removed", Edit::kFirstRowNameRemoved},
      // The later bars take the key over and are measured under it.
      {"a key the later bars take over", Edit::kCarriedKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildScore();
    fitThreeLinesPerPage();
    switch (c.edit) {
      case Edit::kNote:
        score_->addEvent(10, 1);
        break;
      case Edit::kInsertedBar: {
        root_->insertPart(10, u"4/4");
        score_->addEvent(10, 1);
        break;
      }
      case Edit::kInheritedClef: {
        ElementOps& bar = score_->bar(3);
        bar.getRecord(0)->getOrCreateHeaderItem(ElementRecord::kClefItem).nameText = texts::kClefBass;
        bar.layout(rows_);
        break;
      }
      case Edit::kSlurAtLineEnd: {
        const int last = lastBarOfALineInsideAPage();
        score_->addPart(last, 1, 1, kSlurKind, u"~bow");
        score_->bar(last).markChanged();
        break;
      }
      case Edit::kCarriedSlurRemoved: {
        const int last = lastBarOfALineInsideAPage();
        score_->addPart(last, 1, 1, kSlurKind, u"~bow");
        score_->bar(last).markChanged();
        renderer_->layoutPages(u"4/4", u"");
        LayoutNode& node = score_->event(last, 1, 1);
        node.parts.erase(node.parts.begin());
        node.mainPart = nullptr;
        node.findMainPart();
        score_->bar(last).markChanged();
        break;
      }
      case Edit::kBarNumber:
        // Not this bar's content: only the numbers of later bars change.
        score_->bar(2).numberText = u"40";
        score_->bar(2).markChanged();
        break;
      case Edit::kTimeSignatureAtLineEnd: {
        ElementOps& bar = score_->bar(lastBarOfALineInsideAPage());
        bar.setTimeSignatureText(u"3/4");
        bar.layout(rows_);
        break;
      }
      case Edit::kRestart:
        score_->bar(5).lineMode = 1;
        score_->bar(5).markChanged();
        break;
      case Edit::kWiderLateBar:
        for (int i = 0; i < 4; ++i) score_->addEvent(kBars - 3, 0);
        break;
      case Edit::kLateBreakCode:
        score_->bar(kBars - 4).setKeyedNumber(2);
        score_->bar(kBars - 4).markChanged();
        break;
      case Edit::kBreakCodeAlone:
        score_->bar(kBars - 4).setKeyedNumber(2);
        break;
      case Edit::kLastPageCode:
        score_->bar(kBars - 4).setKeyedNumber(4);
        break;
      case Edit::kClearBackCode:
        score_->bar(10).setKeyedNumber(3);
        break;
      case Edit::kLaterRowName:
        score_->bar(10).getRecord(0)->getOrCreateHeaderItem(ElementRecord::kNameItem).nameText = u"Piano";
        score_->bar(10).markChanged();
        break;
      case Edit::kFirstRowNameRemoved: {
        const auto name = [&](int bar) -> Text& {
          return score_->bar(bar).getRecord(0)->getOrCreateHeaderItem(ElementRecord::kNameItem).nameText;
        };
        name(4) = u"Violoncello";
        name(10) = u"Ob";
        score_->bar(4).markChanged();
        score_->bar(10).markChanged();
        renderer_->layoutPages(u"4/4", u"");
        name(4).clear();
        score_->bar(4).markChanged();
        break;
      }
      case Edit::kCarriedKey:
        score_->bar(3).label.keyName = u"D";
        score_->bar(3).layout(rows_);
        break;
    }
    renderer_->layoutPages(u"4/4", u"");
    const Shot warm = shoot(*renderer_);
    EXPECT_EQ(warm, coldShot());
  }
}

TEST_F(LayoutPassCacheTest, APassAfterAnEditGoesThroughFewLinesAndEqualsAFullLayout) {
  enum class Edit { kNote, kWideBar, kInsertedBar, kRemovedBar, kSelectionMoved, kTwoEditsApart };
  struct Case {
    const char* name;
    Edit edit;
    int bar;
    // The edit leaves the line breaks and heights after its line as they were, so the pass
    // stops after a few lines.
    bool settles;
  };
  const Case cases[] = {
      {"a note in an early bar", Edit::kNote, 1, true},
      {"a note in a middle bar", Edit::kNote, kBars / 2, true},
      {"a note in the last bar", Edit::kNote, kBars - 1, true},
      // Wide enough to move the line breaks around it and the lines' heights stay.
      {"a bar made much wider", Edit::kWideBar, kBars / 2, false},
      {"an inserted bar", Edit::kInsertedBar, 4, false},
      {"a removed bar", Edit::kRemovedBar, 4, false},
      // Nothing in the bars changed: the line holding the anchor is keyed by its row.
      {"the selection moved to a middle bar", Edit::kSelectionMoved, kBars / 2, true},
      {"notes in an early and a late bar", Edit::kTwoEditsApart, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOver();
    buildScore();
    fitThreeLinesPerPage();
    selection_->toggle(0, 1, 0, -1, -1, -1, -1);
    renderer_->layoutPages(u"4/4", u"");
    const int lines = static_cast<int>(lineRanges().size());
    ASSERT_GE(renderer_->getPageCount(), 2);
    switch (c.edit) {
      case Edit::kNote:
        score_->addEvent(c.bar, 1);
        break;
      case Edit::kWideBar:
        for (int i = 0; i < 8; ++i) score_->addEvent(c.bar, 0);
        break;
      case Edit::kInsertedBar:
        root_->insertPart(c.bar, u"4/4");
        score_->addEvent(c.bar, 1);
        break;
      case Edit::kRemovedBar:
        root_->removePart(c.bar);
        break;
      case Edit::kSelectionMoved:
        selection_->clear();
        selection_->toggle(c.bar, 1, 0, -1, -1, -1, -1);
        break;
      case Edit::kTwoEditsApart:
        score_->addEvent(c.bar, 1);
        score_->addEvent(kBars - 2, 1);
        break;
    }
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_EQ(shoot(*renderer_), coldShot());
    if (c.settles) {
      EXPECT_LT(renderer_->passedLineCount(), lines);
    }
    // A second pass with nothing changed goes through at most the last line.
    renderer_->layoutPages(u"4/4", u"");
    EXPECT_LE(renderer_->passedLineCount(), 1);
    EXPECT_EQ(shoot(*renderer_), coldShot());
  }
}

}  // namespace
}  // namespace vexnor
