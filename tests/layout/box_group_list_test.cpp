/*
 * Checks how horizontal line extents are gathered into numbered groups, cut apart and drawn. The
 * first tests call addBox and cutBox directly and compare the boxes left in a group. The later
 * ones build a one-bar score, let a line's drawContent fill the box groups of its slot, and check
 * which groups are visible and where their lines break around the events.
 */
#include "layout/box_group_list.h"

#include <gtest/gtest.h>

#include "layout/line_layout_fixture.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

struct Extent {
  float x1, y1, x2, y2;
};

// A missing group (null from getGroupBoxes) and an empty one both come out as an empty vector, so
// tests that must tell them apart ask getGroupBoxes itself.
std::vector<Extent> extentsOf(const BoxGroupList& list, int index) {
  std::vector<Extent> out;
  if (const auto* boxes = list.getGroupBoxes(index)) {
    for (const BoxValue& b : *boxes) out.push_back({b.x1, b.y1, b.x2, b.y2});
  }
  return out;
}

// Exact comparison is enough here because the expected coordinates are whole numbers that are
// passed through, not computed with rounding.
bool operator==(const Extent& a, const Extent& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Extent; failures then show coordinates instead of raw bytes.
void PrintTo(const Extent& e, std::ostream* os) {
  *os << "(" << e.x1 << ", " << e.y1 << ", " << e.x2 << ", " << e.y2 << ")";
}

TEST(BoxGroupListTest, AddAndCut) {
  struct Step {
    bool cut;
    Extent extent;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Extent> result;
  };
  // A merge takes the right end of the newer extent, not the larger of the two: 0 to 40 followed
  // by 10 to 30 leaves 0 to 30. A cut works only inside a single extent: 10 to 20 splits 0 to 40
  // in two, but one that starts at -5 lies in no extent and has no effect.
  const Case cases[] = {
      {"touching extents at one height merge",
       {{false, {0, 10, 20, 14}}, {false, {20, 10, 40, 14}}},
       {{0, 10, 40, 14}}},
      {"one step higher and apart starts a new extent",
       {{false, {0, 10, 20, 14}}, {false, {20, 4, 40, 8}}},
       {{0, 10, 20, 14}, {20, 4, 40, 8}}},
      {"a merged extent ends where the new one ends",
       {{false, {0, 10, 40, 14}}, {false, {10, 10, 30, 14}}},
       {{0, 10, 30, 14}}},
      {"a cut splits the extent that holds it",
       {{false, {0, 10, 40, 14}}, {true, {10, 10, 20, 14}}},
       {{0, 10, 10, 14}, {20, 10, 40, 14}}},
      {"a cut wider than every extent changes nothing",
       {{false, {0, 10, 40, 14}}, {true, {-5, 10, 20, 14}}},
       {{0, 10, 40, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxGroupList list;
    for (const Step& s : c.steps) {
      const Extent& e = s.extent;
      if (s.cut) {
        list.cutBox(1, e.x1, e.y1, e.x2, e.y2);
      } else {
        list.addBox(1, e.x1, e.y1, e.x2, e.y2);
      }
    }
    EXPECT_EQ(extentsOf(list, 1), c.result);
  }
}

TEST(BoxGroupListTest, IndexesOutOfRange) {
  BoxGroupList list;
  // Adding to group 3 of an empty list also creates groups 0 to 2, which stay hidden and without
  // boxes.
  list.addBox(3, 0, 0, 10, 10);
  ASSERT_EQ(list.groupCount(), 4);
  for (int g = 0; g < 3; ++g) {
    EXPECT_FALSE(list.groups[static_cast<std::size_t>(g)].visible);
    EXPECT_TRUE(list.groups[static_cast<std::size_t>(g)].boxes.empty());
  }
  // Negative indexes are ignored, and unlike an add, a cut beyond the end does not make the list
  // grow.
  list.addBox(-1, 0, 0, 10, 10);
  list.cutBox(-1, 0, 0, 10, 10);
  list.cutBox(9, 0, 0, 10, 10);
  EXPECT_EQ(list.groupCount(), 4);
  EXPECT_EQ(list.getGroupBoxes(-1), nullptr);
  EXPECT_EQ(list.getGroupBoxes(4), nullptr);
  EXPECT_NE(list.getGroupBoxes(3), nullptr);
}

class GroupLineDrawingTest : public test_support::LineLayoutTest {};

TEST_F(GroupLineDrawingTest, OnlyVisibleGroupsInRangeAreDrawn) {
  BoxGroupList list;
  list.addBox(1, 0, 10, 40, 14);
  list.addBox(2, 0, 20, 40, 24);
  list.groups[1].visible = true;
  // -1 and 3 lie outside the three groups, 0 has no boxes, and 2 has a box but was not made
  // visible.
  for (const int index : {-1, 0, 2, 3}) list.drawGroupLines(*hub_, index);
  EXPECT_TRUE(surface_->drawings().empty());
  list.drawGroupLines(*hub_, 1);
  EXPECT_EQ(surface_->drawings().size(), 1u);
}

TEST_F(GroupLineDrawingTest, StaffRowsShowEveryOtherNoteNameGroup) {
  struct Case {
    int type;
    std::vector<bool> visible;  // groups 1 to 4
  };
  // On the -3 row groups 1 and 3 show and 2 and 4 are hidden, on the -1 row all four show, and
  // type 0 gets no groups at all.
  for (const Case& c :
       {Case{-3, {true, false, true, false}}, Case{-1, {true, true, true, true}}, Case{0, {}}}) {
    SCOPED_TRACE(c.type);
    startOver();
    const int row = score_->addRow(c.type);
    score_->addBars(1);
    score_->addEvent(0, row);
    LayoutNode& node = score_->event(0, row, 0);
    // The event's own parts are replaced by four known ones. mainPart is cleared along with them
    // so that it can't refer to a removed part, and findMainPart chooses again once the new parts
    // are in.
    node.parts.clear();
    node.mainPart = nullptr;
    for (int i = 0; i < 4; ++i) node.addPart(LayoutNode::kAppend, i == 0 ? 3 : 2, 0, 0, u"1");
    node.findMainPart();
    for (const auto& p : node.parts) p->bounds.set(10.0f, 10.0f, 20.0f, 14.0f);
    auto l = line(1, 0, 0);
    l->drawContent(*root_, rows_, *state_, row, false);
    const BoxGroupList& groups = l->slots[0].boxGroups;
    EXPECT_GT(groups.strokeWidth, 0.0f);
    // Four parts give five groups because numbering starts at 1 and group 0 is still counted.
    ASSERT_EQ(groups.groupCount(), c.visible.empty() ? 0 : 5);
    for (std::size_t g = 0; g < c.visible.size(); ++g)
      EXPECT_EQ(groups.groups[g + 1].visible, c.visible[g]) << g + 1;
  }
}

// One tablature event of two strings standing at x 10 to 20 in a bar from 0 to 40: a string
// runs on through an event without a fret and stops only behind a fret, an open one too.
TEST_F(GroupLineDrawingTest, TablatureStringsStopOnlyBehindFrets) {
  struct Case {
    const char16_t* name;
    std::vector<std::pair<float, float>> string;  // the second string's extents
  };
  // With the event at 10 to 20, a fret leaves 0 to 10 and 20 to 40 of the string; "_" leaves it
  // whole from 0 to 40.
  for (const Case& c : {Case{u"_", {{0.0f, 40.0f}}}, Case{u"3", {{0.0f, 10.0f}, {20.0f, 40.0f}}},
                        Case{u"0", {{0.0f, 10.0f}, {20.0f, 40.0f}}}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.name[0])));
    startOver();
    const int row = score_->addRow(-1);
    score_->addBars(1);
    score_->addEvent(0, row);
    LayoutNode& node = score_->event(0, row, 0);
    node.parts.clear();
    node.mainPart = nullptr;
    node.addPart(LayoutNode::kAppend, 3, 0, 0, u"_");
    node.addPart(LayoutNode::kAppend, 2, 0, 0, c.name);
    node.findMainPart();
    // The parts are stacked without a gap, 10 to 14 and 14 to 18, so each string has a height of
    // its own and a break in one can be told from the other.
    float y = 10.0f;
    for (const auto& p : node.parts) {
      p->bounds.set(10.0f, y, 20.0f, y + 4.0f);
      y += 4.0f;
    }
    auto l = line(1, 0, 0);
    ElementOps& bar = score_->bar(0);
    // The opening group's box has no width and the bar spans 0 to 40, which fixes the ends of the
    // expected strings.
    bar.openingGroup.lastLineBox.set(0.0f, 0.0f, 0.0f, 0.0f);
    bar.secondBox.set(0.0f, 0.0f, 40.0f, 40.0f);
    l->drawContent(*root_, rows_, *state_, row, false);
    const BoxGroupList& groups = l->slots[0].boxGroups;
    ASSERT_EQ(groups.groupCount(), 3);
    const auto extents = [&](int n) {
      std::vector<std::pair<float, float>> out;
      for (const BoxValue& b : groups.groups[static_cast<std::size_t>(n)].boxes) out.emplace_back(b.x1, b.x2);
      return out;
    };
    // The first string holds "_" in each case, so it must stay whole even when the second one is
    // broken at the same x.
    EXPECT_EQ(extents(1), (std::vector<std::pair<float, float>>{{0.0f, 40.0f}}));
    EXPECT_EQ(extents(2), c.string);
  }
}

}  // namespace
}  // namespace vexnor
