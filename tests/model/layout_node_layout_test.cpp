/*
 * Lays out single events of a LayoutNode and checks what layout leaves behind: width, dot room,
 * shown accidentals, filled-in text marks, part links and displaced heads. Events share one cell
 * and one document state, and each gets its parts and field values before layout runs, because
 * layout computes from them. The later tests go on to steps around layout: marking a whole-bar
 * event in the cell, drawing a head frame and pairing connector items across events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_state_fixture.h"
#include "foundation/text.h"
#include "layout/connector_painter.h"
#include "layout/connector_pairing.h"
#include "layout/connector_spec.h"
#include "layout/element_painter.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// Events measured at a size unit that makes unit (twice the main part's
// font-relative size) 10 for a main part of size 36.
class LayoutNodeLayoutTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override {
    DocumentStateTest::SetUp();
    state_->zoom = 5.0f;
  }

  // The first text becomes the main part, so heads must not be empty. The others are appended as
  // kind 2 heads, and addMainPart then puts the main part at the front, which leaves the parts in
  // the order of the texts.
  LayoutNode& event(int valueCode, int dots, const std::vector<Text>& heads) {
    LayoutNode& node = cell_.insertEvent(ElementRecord::kAppend, valueCode, dots, 0, 0, 0);
    node.model = state_.get();
    node.graphics = hub_.get();
    for (std::size_t i = 1; i < heads.size(); ++i) node.addPart(LayoutNode::kAppend, 2, 0, 0, heads[i]);
    node.addMainPart(0, 0, heads.front());
    return node;
  }

  // The empty table and empty key texts switch off accidental tracking and the move to another
  // key. Tests that need either call node.layout directly.
  void layout(LayoutNode& node, int rowType = 0) {
    node.layout(100.0f, rowType, 36.0f, {}, u"", 512, u"", u"");
  }

  ElementRecord cell_;
};

TEST_F(LayoutNodeLayoutTest, FreeHeadsGetNoDurationRoom) {
  LayoutNode& node = event(0, 0, {u"_", u"_"});
  layout(node);
  // Both heads are placeholders, so the flag stays true and the width is just the head extent.
  EXPECT_TRUE(node.allHeadsPlaceholder);
  EXPECT_FLOAT_EQ(node.width, node.headExtent);
}

TEST_F(LayoutNodeLayoutTest, DotsTakeOneUnitEachUnlessAHeadShowsACount) {
  struct Case {
    const char16_t* head;
    int octave;
    int count;
    int dots;
  };
  // Two dots at a unit of 10 give a room of 20. The count of 4 comes from the head text "*=4", not
  // from the level, and it makes layout reset the dots to 0 and leave no dot room.
  const Case cases[] = {
      {u"5", 0, 0, 2},
      {u"5", 1, 0, 2},  // a higher octave is no count
      {u"5", -1, 0, 2},
      {u"*=4", 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.head) + " " + std::to_string(c.octave));
    LayoutNode& node = event(0, 2, {c.head});
    node.mainPart->level = c.octave;
    node.effectiveDuration = 0;
    layout(node, -1);
    EXPECT_EQ(node.maxPartLevel, c.count);
    EXPECT_EQ(node.dots, c.dots);
    EXPECT_FLOAT_EQ(node.dotRoom, c.dots == 0 ? 0.0f : 20.0f);
  }
}

TEST_F(LayoutNodeLayoutTest, WidthFollowsTheSpacingPercent) {
  struct Case {
    int spacing;
    float extra;  // beyond the head
  };
  // A sixteenth (value code 2) is 32 units long: its proportional room is 10.
  const Case cases[] = {{0, 2.5f}, {-50, 0.0f}};
  for (const Case& c : cases) {
    state_->spacingPercent = c.spacing;
    LayoutNode& node = event(2, 0, {u"5"});
    layout(node, -1);
    EXPECT_FLOAT_EQ(node.width, node.headExtent + c.extra) << c.spacing;
  }
  // At 1000 percent the proportional room of 10 grows to 100. The width is then the larger of that
  // room and the head, not their sum.
  state_->spacingPercent = 1000;
  LayoutNode& wide = event(2, 0, {u"5"});
  layout(wide, -1);
  EXPECT_FLOAT_EQ(wide.width, std::max(wide.headExtent, 100.0f));
}

TEST_F(LayoutNodeLayoutTest, HeadsShowAnAccidentalOnlyWhereItChangesWithinTheBar) {
  struct Case {
    int accidental;
    int shown;
  };
  // The same numbered degree, event after event in one bar.
  const Case cases[] = {{1, 1}, {1, 0}, {0, 3}, {2, 2}, {0, 3}};
  // Layout both reads and updates this table, so one table must serve all events of the bar and
  // the events must be laid out in order. Accidental 1 shows against the initial 0, the repeated 1
  // shows nothing, and the return to 0 shows code 3, as does the return from 2.
  std::vector<int> inForce(100, 0);
  for (const Case& c : cases) {
    LayoutNode& node = event(0, 0, {u"4"});
    node.mainPart->accidental = c.accidental;
    node.layout(100.0f, 0, 36.0f, inForce, u"", 512, u"", u"");
    EXPECT_EQ(node.mainPart->accidentalShown, c.shown) << c.accidental;
  }
  // Without a table, and on rows that show no accidentals, nothing changes.
  LayoutNode& free = event(0, 0, {u"4"});
  free.mainPart->accidental = 1;
  // The preset 2 differs from the event's own accidental, so a write by either layout call would
  // be noticed.
  free.mainPart->accidentalShown = 2;
  layout(free, 0);
  free.layout(100.0f, 1, 36.0f, inForce, u"", 512, u"", u"");
  EXPECT_EQ(free.mainPart->accidentalShown, 2);
}

TEST_F(LayoutNodeLayoutTest, TextMarksFillInTheMainHeadsPitchMovedToTheKey) {
  LayoutNode& node = event(0, 0, {u"1"});
  // Parts are held by pointer, so this reference stays valid through layout. Characters outside
  // the percent-delimited names, such as the >, are kept as written.
  ElementPainter& mark = node.addPart(LayoutNode::kAppend, 4, 0, 0, u"%pitch%>%moved%");
  node.layout(100.0f, 0, 36.0f, {}, u"%from%=C;%to%=D", 512, u"", u"");
  // Digits show as the music font's figures: 1 as written, moved up a tone to 2.
  EXPECT_EQ(mark.glyphText(), u"\uE081>\uE082");
}

TEST_F(LayoutNodeLayoutTest, StemModeOneIsCleared) {
  LayoutNode& node = event(1, 0, {u"5"});
  node.stemMode = 1;
  layout(node);
  EXPECT_EQ(node.stemMode, 0);
}

TEST_F(LayoutNodeLayoutTest, PartsLinkToTheNextHeadAndStaffHeadsAlternate) {
  LayoutNode& node = event(0, 0, {u"a", u"b", u"c"});
  // Going in at index 0, the mark moves the heads a, b and c to indices 1, 2 and 3. Its partner is
  // therefore a, the next head after it.
  ElementPainter& mark = node.addPart(0, 5, 0, 0, u"m");
  layout(node, LayoutNode::kStaffMode);
  EXPECT_EQ(mark.partner(), node.parts[1].get());
  // The main head a comes first; walking back from c, b moves aside.
  EXPECT_EQ(node.parts[3]->displacedBackward(), 0);
  EXPECT_EQ(node.parts[2]->displacedBackward(), 1);
  EXPECT_EQ(node.parts[1]->displacedForward(), 0);
  // One moved head is enough to set the flag for the whole event.
  EXPECT_TRUE(node.displacedHeads);
}

TEST_F(LayoutNodeLayoutTest, KindThreeEventMarksItsStringHead) {
  // The value code starts at 3 so that the reset to 0 by layout can be seen.
  LayoutNode& node = event(3, 0, {u"1", u"2", u"3", u"4"});
  node.eventKind = 3;
  layout(node, -2);
  EXPECT_EQ(node.valueCode, 0);
  EXPECT_EQ(node.parts[0]->nameText, texts::kPlaceholderHeadText);
  EXPECT_EQ(node.parts[1]->nameText, texts::kDecreaseMarker);
}

TEST_F(LayoutNodeLayoutTest, WholeBarEventIsTheFirstOneShowingACount) {
  LayoutNode& high = event(0, 0, {u"1"});
  high.mainPart->level = 1;
  LayoutNode& counted = event(0, 0, {u"*=4"});
  // Both events are laid out before marking because layout is what fills in the count. The first
  // has a raised level but no count, so it is passed over and keeps its value code.
  layout(high);
  layout(counted);
  // Cleared by hand, so that finding it true afterwards shows that marking set it.
  cell_.layoutFlag = false;
  EXPECT_TRUE(cell_.markWholeBarEvent(512, 100.0f, 0));
  EXPECT_EQ(high.valueCode, 0);
  EXPECT_EQ(counted.valueCode, LayoutNode::kDefaultLengthCode);
  EXPECT_TRUE(cell_.layoutFlag);
  // Once marked, marking again changes nothing.
  EXPECT_FALSE(cell_.markWholeBarEvent(512, 100.0f, 0));
}

TEST_F(LayoutNodeLayoutTest, HeadFrameNeedsAHeadWithAPitch) {
  LayoutNode& node = event(0, 0, {u"_"});
  node.setHeadFrame(1);
  // The paint mode is the witness here: it must still be 0 after a call that has no pitched head
  // to frame.
  hub_->setPaintMode(0);
  node.drawHeadFrame(*hub_);
  EXPECT_EQ(hub_->paintMode(), 0);
}

TEST_F(LayoutNodeLayoutTest, ConnectorItemsPairByKeyAndKindOldestFirst) {
  struct Item {
    int event;  // which event's main part holds it
    int kind;
  };
  struct Case {
    const char* name;
    std::vector<int> keys;  // one per event
    std::vector<Item> items;
    std::vector<int> partnerOf;  // index of each item's partner, -1 none
  };
  // A positive kind opens a connector and its negative closes it, provided both lie at the same
  // key. In the fourth case items 0 and 1 are both open when item 2 closes, so item 2 pairs with 0
  // and item 1 keeps no partner.
  const Case cases[] = {
      {"open and close at one onset", {0, 0}, {{0, 3}, {1, -3}}, {1, 0}},
      {"another key stays open", {0, 128}, {{0, 3}, {1, -3}}, {-1, -1}},
      {"another kind stays open", {0, 0}, {{0, 3}, {1, -2}}, {-1, -1}},
      {"the older of two is taken", {0, 0, 0}, {{0, 3}, {1, 3}, {2, -3}}, {2, -1, 0}},
      {"kind 0 does nothing", {0, 0}, {{0, 0}, {1, 0}}, {-1, -1}},
  };
  for (const Case& c : cases) {
    // Events are held by pointer, so the item pointers collected below stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<LayoutNode>> events;
    std::vector<ConnectorSpec*> items;
    for (std::size_t e = 0; e < c.keys.size(); ++e) {
      events.push_back(std::make_unique<LayoutNode>(state_.get(), hub_.get()));
      events.back()->addMainPart(0, 0, u"1");
    }
    for (const Item& item : c.items) {
      ConnectorPainter& list = events[static_cast<std::size_t>(item.event)]->mainPart->editLinks(2);
      list.insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"", u"", u"");
      items.push_back(list.items.back().get());
      items.back()->kind = item.kind;
    }
    // One pairing object sees all events in turn, since an item opened in one event is closed in a
    // later one.
    ConnectorPairing pairing;
    for (std::size_t e = 0; e < events.size(); ++e) pairing.pairNodeParts(c.keys[e], *events[e], true);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int expected = c.partnerOf[i];
      // Partners point at each other, so a pair is checked from both ends.
      EXPECT_EQ(items[i]->partner, expected < 0 ? nullptr : items[static_cast<std::size_t>(expected)])
          << c.name << " item " << i;
      if (expected >= 0) {
        // The items were put in link list 2, counted from 0, and paired items carry the code of
        // that third list.
        EXPECT_EQ(items[i]->alignCode, ConnectorPairing::kThirdListCode) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace vexnor
