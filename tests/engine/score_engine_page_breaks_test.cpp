// Whole-score operations on the page breaks, against the real layout pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/whole_score_fixture.h"
#include "layout/layout_line.h"
#include "layout/layout_line_list.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/index_entry.h"
#include "model/index_table.h"

namespace vexnor {
namespace {

using test_support::WholeScoreTest;

// Runs whole-score operations through the engine's message queue and checks them on two sides: the
// keyed number stored on each bar, and the bar at which each laid-out page ends. The keyed numbers
// change with the operation itself, while the page ends follow only after a layout pass, so code
// that edits settings or bars directly has to lay out before it reads them. Other cases check the
// reset of the layout fields, the signals that accompany an operation, and that one undo restores
// the document.
class PageBreakTest : public WholeScoreTest {
 protected:
  // The operation's turn, then the layout it asks for.
  void post(TextView operation) {
    engine_->postMessage(ScoreEngine::kWholeScoreCode, Text(operation), Text());
    turns(2);
  }
  // Bars appended, each like bar 0, until the score has count bars.
  void growTo(int count) {
    engine_->change([count](ScoreDocument& doc) {
      // A score that already has count bars or more is not cut down; it is only laid out again.
      while (doc.root.getPartCount() < count) {
        const int at = doc.root.insertPart(ElementReader::kAppend, u"4/4");
        ElementOps& bar = *doc.root.getPart(at);
        for (int i = 0; i < 4; ++i) {
          bar.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"a", Text(), doc.rows);
        }
        bar.layout(doc.rows);
      }
    });
    layOut();
  }
  // The last bar of the last line of bars of every page.
  std::vector<int> pageEnds() {
    return engine_->read([](const ScoreDocument& doc) {
      std::vector<int> out;
      for (int p = 0; p < doc.renderer.getPageCount(); ++p) {
        const LayoutLineList& page = *doc.renderer.getPage(p);
        // The search runs from the bottom of the page and stops at the first line of bars,
        // skipping text lines and the header line. A page without a line of bars adds nothing, so
        // the result can be shorter than the page count.
        for (auto line = page.lines.rbegin(); line != page.lines.rend(); ++line) {
          if ((*line)->isTextLine != 0 || (*line)->lineKey == LayoutLine::kHeaderLineKey) continue;
          out.push_back((*line)->lastIndex);
          break;
        }
      }
      return out;
    });
  }
  std::vector<int> keyed() {
    return engine_->read([](const ScoreDocument& doc) {
      std::vector<int> out;
      for (int b = 0; b < doc.root.getPartCount(); ++b) out.push_back(doc.root.getPart(b)->getKeyedNumber());
      return out;
    });
  }
};

TEST_F(PageBreakTest, FixedBreaksHoldWhenTheLinesMoveAndGoWhenCleared) {
  // Two bars a line: the score takes two pages.
  settings_->paramList = u"2";
  // At two bars a line, 100 bars make 50 lines. With fewer than two pages there would be no break
  // inside the score to hold, hence the assertion below.
  growTo(100);
  const std::vector<int> ends = pageEnds();
  ASSERT_GE(ends.size(), 2u);

  post(texts::kFixPageBreaksOperation);
  const std::vector<int> keys = keyed();
  for (int b = 0; b < static_cast<int>(keys.size()); ++b) {
    // The last page's end is in the list too, so the final bar, 99, is expected to carry the mark
    // like the others.
    const bool fixed = std::find(ends.begin(), ends.end(), b) != ends.end();
    EXPECT_EQ(keys[b], fixed ? ScoreEngine::kFixedPageBreak : 0) << b;
  }
  // Lines broken by their widths would put the whole score on one page; the
  // fixed page ends stay.
  settings_->paramList = u"";
  layOut();
  EXPECT_EQ(pageEnds(), ends);

  post(texts::kClearPageBreaksOperation);
  EXPECT_EQ(keyed(), std::vector<int>(100, 0));
  layOut();
  // The bars-per-line setting is still empty here, so the page ends can differ only because the
  // marks are gone.
  EXPECT_NE(pageEnds(), ends);
}

TEST_F(PageBreakTest, EveryOperationShowsTheBusyTextAndAsksForALayout) {
  // The unknown name is included on purpose: it too shows the busy text, marks the score modified
  // and queues a layout.
  for (const Text& name : {Text(texts::kClearPageBreaksOperation), Text(texts::kFixPageBreaksOperation),
                           Text(texts::kResetLayoutOperation), Text(u"no-such-operation")}) {
    SCOPED_TRACE(toUtf8(name));
    restart();
    recordCodes({ScoreEngine::kRelayoutCode});
    // Cleared after the restart, so that the flag seen below can come only from the operation.
    engine_->setModified(false);
    engine_->postMessage(ScoreEngine::kWholeScoreCode, name, Text());
    engine_->turn();
    EXPECT_EQ(overlay_.busyTexts(), std::vector<Text>{texts::kWholeScoreBusyText});
    EXPECT_TRUE(engine_->isModified());
    EXPECT_EQ(window_.events(), std::vector<int>{ScoreEngine::kInputNotification});
    // The layout is a separate message, handled one turn after the operation that asked for it.
    engine_->turn();
    EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
  }
}

TEST_F(PageBreakTest, ResetLayoutReturnsTheLayoutFieldsToTheirDefaults) {
  // Each field gets a value other than its default, so a field that the reset passes over fails
  // its check. The defaults are not uniform: value8 returns to 75 and pagePercent to 60.
  settings_->paramList = u"3";
  settings_->value8 = 50;
  settings_->layoutPercent = 80;
  settings_->pagePercent = 90;
  setScalePercent(150);
  // The pointer is read again after the operation, so the reset has to empty this entry in place;
  // removing it from the table would leave the pointer dangling.
  const IndexEntry* entry = engine_->change([](ScoreDocument& doc) {
    doc.indexTable.findOrAdd(210, 297, 0, 2);
    IndexEntry& added = *doc.indexTable.allEntries().front();
    added.count = 3;
    added.setPieceText(u"5,");
    added.numberText = u"7";
    doc.root.getPart(1)->setKeyedNumber(2);
    return &added;
  });
  post(texts::kResetLayoutOperation);
  EXPECT_EQ(settings_->paramList, u"");
  EXPECT_EQ(settings_->scalePercent, 100);
  // The scale is held both in the settings and in the engine state, and both have to return to
  // 100.
  EXPECT_EQ(state_->documentScalePercent.load(), 100);
  EXPECT_EQ(settings_->value8, 75);
  EXPECT_EQ(settings_->layoutPercent, 100);
  EXPECT_EQ(settings_->pagePercent, 60);
  engine_->read([entry](const ScoreDocument&) {
    EXPECT_EQ(entry->count, 0);
    EXPECT_EQ(entry->pieceText, u"");
    EXPECT_EQ(entry->numberText, u"0");
  });
  EXPECT_EQ(keyed(), std::vector<int>(kBarCount, 0));
}

// The settings line is not in the history: these cases start from its
// defaults, so that the document text shows only what is recorded.
TEST_F(PageBreakTest, OneUndoGivesBackTheDocument) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char16_t* operation;
  };
  const std::vector<Case> cases = {
      {"fixed page breaks", [] {}, texts::kFixPageBreaksOperation},
      {"cleared page breaks",
       [this] {
         // Marks have to exist beforehand, or clearing would change nothing and the undo would
         // prove nothing.
         engine_->change([](ScoreDocument& doc) {
           doc.root.getPart(1)->setKeyedNumber(ScoreEngine::kFixedPageBreak);
           doc.root.getPart(2)->setKeyedNumber(ScoreEngine::kFixedPageBreak);
         });
       },
       texts::kClearPageBreaksOperation},
      {"reset layout",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.root.getPart(2)->setKeyedNumber(2);
           doc.indexTable.findOrAdd(210, 297, 0, 2);
           IndexEntry& entry = *doc.indexTable.allEntries().front();
           entry.count = 3;
           entry.setPieceText(u"5,");
           entry.numberText = u"7";
         });
       },
       texts::kResetLayoutOperation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.prepare();
    // The prepared edits are laid out before the round trip begins, so the operation starts from
    // settled bars.
    layOut();
    expectRoundTrip([&] { post(c.operation); });
  }
}

}  // namespace
}  // namespace vexnor
