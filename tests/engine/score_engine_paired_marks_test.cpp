// Paired marks over the selected events, through the engine's queue.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/whole_score_fixture.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

using test_support::WholeScoreTest;

// Posts a mark kind and a mode for the current selection, then reads the parts that the chosen
// events carry. A paired mark puts its code on the start event and the negated code on the end
// event, such as 1 and -1 for a slur; single-event kinds and the bar repeat store their result
// differently. The first turn applies the mark and the next one handles the layout it asked for.
// The table covers which events are chosen and when nothing may change, and the second test checks
// that one undo is enough.
class PairedMarkTest : public WholeScoreTest {
 protected:
  void post(TextView kind, TextView mode = u"0") {
    // The mode travels in the first text and the kind in the second. Only one turn runs, which
    // leaves the layout request queued for the caller.
    engine_->postMessage(ScoreEngine::kPairedMarkCode, Text(mode), Text(kind));
    engine_->turn();
  }
};

TEST_F(PairedMarkTest, KindsAndSelections) {
  using Marks = std::vector<int>;
  struct Case {
    const char* name;
    std::function<void()> selectIt;
    Text kind;
    Text mode;
    // Tells whether the serialised document must differ afterwards; when false it must be the same
    // as before.
    bool changes;
    std::function<void()> check;
  };
  const Text slur = texts::kSlurKind;
  const std::vector<Case> cases = {
      {"no selection", [] {}, slur, u"0", false, [] {}},
      {"one event pairs with the next", [this] { select(0, 0, 1); }, slur, u"0", true,
       [this] {
         EXPECT_EQ(marks(0, 1), Marks{1});
         EXPECT_EQ(marks(0, 2), Marks{-1});
       }},
      {"the last event of a bar pairs with the next bar's first", [this] { select(1, 0, 2); }, slur, u"0",
       true,
       [this] {
         // The event selected is the last of bar 1, so the end goes to event 0 of bar 2 and one
         // mark spans two bars.
         EXPECT_EQ(marks(1, 2), Marks{1});
         EXPECT_EQ(marks(2, 0), Marks{-1});
       }},
      {"no event in the next bar: nothing", [this] { select(2, 0, 2); }, slur, u"0", false, [] {}},
      {"earliest to latest of the anchor's row; other rows ignored",
       [this] {
         // Selected out of score order on purpose. In row 0 the order is bar 0 event 2, bar 1
         // event 0, bar 1 event 1, so the slur runs from the first to the third and the one
         // between stays bare.
         select(1, 0, 1);
         select(0, 0, 2);
         select(2, 1, 0);
         select(1, 0, 0);
       },
       slur, u"0", true,
       [this] {
         EXPECT_EQ(marks(0, 2), Marks{1});
         EXPECT_EQ(marks(1, 1), Marks{-1});
         EXPECT_EQ(marks(1, 0), Marks{});
         EXPECT_EQ(marks(2, 0, 1), Marks{});
       }},
      {"the extra text goes on the start part",
       [this] {
         select(0, 0, 0);
         select(0, 0, 2);
       },
       slur + texts::kPairSeparator + u"x", u"0", true,
       [this] { EXPECT_EQ(event(0, 0).parts[1]->nameText, u"x"); }},
      {"mode 2 puts the parts after the main parts",
       [this] {
         select(0, 0, 0);
         select(0, 0, 1);
       },
       slur, u"2", true,
       [this] {
         // The position is counted from wherever the main part stands, not from a fixed index.
         EXPECT_EQ(event(0, 0).parts[static_cast<std::size_t>(event(0, 0).findMainPart()) + 1]->kind, 1);
       }},
      {"tuplet over three events numbers them all",
       [this] {
         // Only the two ends are selected, yet the event between them counts: the start part's
         // text is 3 and all three events get tuplet code 3.
         select(0, 0, 0);
         select(0, 0, 2);
       },
       texts::kTupletKind, u"0", true,
       [this] {
         EXPECT_EQ(marks(0, 0), Marks{9});
         EXPECT_EQ(event(0, 0).parts[1]->nameText, u"3");
         EXPECT_EQ(marks(0, 2), Marks{-9});
         for (int e = 0; e < 3; ++e) EXPECT_EQ(event(0, e).tupletCode, 3) << e;
       }},
      {"tuplet across two bars adds nothing",
       [this] {
         select(0, 0, 1);
         select(1, 0, 0);
       },
       texts::kTupletKind, u"0", false, [] {}},
      {"a single-event kind on one event", [this] { select(0, 0, 1); }, texts::kExtendRightKind, u"0", true,
       [this] {
         // The same selection gives a slur a partner in event 2; this kind stays on the one event
         // and leaves the next untouched.
         EXPECT_EQ(event(0, 1).parts.front()->kind, 15);
         EXPECT_EQ(marks(0, 2), Marks{});
       }},
      {"a single-event kind over two events adds nothing",
       [this] {
         select(0, 0, 0);
         select(0, 0, 1);
       },
       texts::kExtendLeftKind, u"0", false, [] {}},
      {"the bar repeat sets the two bar groups",
       [this] {
         // The events only pick the bars: the first bar's opening group takes style 4 and the last
         // bar's closing group style 5. The first bar's closing group must stay 0.
         select(0, 0, 1);
         select(2, 0, 0);
       },
       texts::kBarRepeatKind, u"0", true,
       [this] {
         engine_->read([](const ScoreDocument& doc) {
           EXPECT_EQ(doc.root.getPart(0)->openingGroup.barStyle, 4);
           EXPECT_EQ(doc.root.getPart(2)->closingGroup.barStyle, 5);
           EXPECT_EQ(doc.root.getPart(0)->closingGroup.barStyle, 0);
         });
       }},
      {"the end-text line carries its fixed texts",
       [this] {
         select(0, 0, 0);
         select(0, 0, 1);
       },
       texts::kEndTextLineKind, u"junk", true,
       [this] {
         // The mode in this case is not a number, and the mark is still added.
         EXPECT_EQ(marks(0, 0), Marks{18});
         EXPECT_EQ(event(0, 1).parts[1]->nameText, texts::kEndLineEndText);
         EXPECT_EQ(event(0, 1).parts[1]->style, 1);
       }},
      {"a name that matches no kind", [this] { select(0, 0, 0); }, u"nomark", u"0", false, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    recordCodes({ScoreEngine::kRelayoutCode});
    c.selectIt();
    // Taken after the selection is made, so that only the posted mark can account for a
    // difference.
    const Text before = engine_->serialiseState();
    post(c.kind, c.mode);
    c.check();
    if (c.changes) {
      EXPECT_NE(engine_->serialiseState(), before);
    } else {
      EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    }
    engine_->turn();
    // The layout is expected exactly once in every case, including those that leave the document
    // unchanged.
    EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
  }
}

TEST_F(PairedMarkTest, OneUndoGivesBackBothBars) {
  struct Case {
    const char* name;
    std::function<void()> selectIt;
    Text kind;
  };
  // The slur and the bar repeat write to two different bars, so a single undo has to restore both;
  // the tuplet writes to several events of one bar.
  const std::vector<Case> cases = {
      {"slur into the next bar", [this] { select(1, 0, 2); }, texts::kSlurKind},
      {"tuplet",
       [this] {
         select(0, 0, 0);
         select(0, 0, 2);
       },
       texts::kTupletKind},
      {"bar repeat over three bars",
       [this] {
         select(0, 0, 0);
         select(2, 0, 2);
       },
       texts::kBarRepeatKind},
      {"single-event kind", [this] { select(2, 0, 0); }, texts::kExtendLeftKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.selectIt();
    expectRoundTrip([&] { post(c.kind); });
  }
}

}  // namespace
}  // namespace vexnor
