// Group bars on a recording surface. Unless a test says otherwise: a staff
// row with no bar shift; items 10 wide over events 100..140 with a fixed stem
// length of 30, so an up stem ends at 70 and a down stem at 170; bars 7 thick
// with levels 14 apart.
#include "layout/group_bar_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "layout/layout_texts.h"
#include "stem_fixture.h"

namespace vexnor {
namespace {

using test_support::DrawnBand;
using test_support::DrawnLine;

// The corners run clockwise on the page: start and end of the upper edge, then end and start of
// the lower edge. Tests rely on this when they index a drawn band: [0] to [1] is the slope, [0] to
// [3] the thickness.
DrawnBand band(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return {PointF{x1, y1}, PointF{x2, y2}, PointF{x3, y3}, PointF{x4, y4}};
}

// The tests put items straight into the painter's own list, so what linkItems, linkGroup or
// drawGroups does to them can be read back there. Changes to row_ last until the test ends, while
// loops over cases call reset to start the painter again.
class GroupBarPainterTest : public test_support::StemTest {
 protected:
  // Appends an item at x with a direction already settled.
  StemItem& add(float x, int valueCode, bool up, float top = 100.0f, float bottom = 140.0f) {
    // Callers use the returned reference before the next add, so no test depends on where the list
    // keeps its elements while it grows.
    StemItem item = makeItem(x, valueCode, top, bottom);
    item.setStemUp(up);
    painter_->items.push_back(item);
    return painter_->items.back();
  }
  // The directions of the items, in order.
  std::vector<bool> directions() const {
    std::vector<bool> ups;
    for (const StemItem& item : painter_->items) ups.push_back(item.up);
    return ups;
  }

  void SetUp() override {
    StemTest::SetUp();
    // The painter takes *state_, so it is built after the base setup. As a member of the derived
    // class it is also destroyed before the base class's members.
    painter_ = std::make_unique<GroupBarPainter>(*state_);
  }

  std::unique_ptr<GroupBarPainter> painter_;
};

// ---- Grouping and direction ----------------------------------------------

TEST_F(GroupBarPainterTest, GroupsEndAtBreaksAndAtItemsWithoutBars) {
  // Weights grow along the list with alternating signs, so each group
  // follows its last item's vote: up where that weight is positive.
  struct Case {
    const char* name;
    std::vector<int> valueCodes;
    // A nonzero entry ends the group after that item, not before it.
    std::vector<int> breaks;
    std::vector<bool> ups;
  };
  // The weights are 1, -2, 3, -4. With a break after the third item, the first group's largest
  // magnitude is 3, so it goes up, and the last item follows its own -4 down. With no bars on the
  // third item the groups are {1, -2} down, {3} up and {-4} down.
  const Case cases[] = {
      {"one group", {1, 1, 1, 1}, {0, 0, 0, 0}, {false, false, false, false}},
      {"a break after the third", {1, 1, 1, 1}, {0, 0, 1, 0}, {true, true, true, false}},
      {"a break after the first", {1, 1, 1, 1}, {1, 0, 0, 0}, {true, false, false, false}},
      {"an item without bars stands alone", {1, 1, 0, 1}, {0, 0, 0, 0}, {false, false, true, false}},
      {"no bars at the front", {0, 1, 1, 1}, {0, 0, 0, 0}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    for (std::size_t i = 0; i < c.valueCodes.size(); ++i) {
      // Each item starts with its stem down, so an up in the result can come only from linkItems.
      StemItem& item = add(static_cast<float>(i) * 50.0f, c.valueCodes[i], false);
      item.groupBreak = c.breaks[i];
      const int weight = static_cast<int>(i) + 1;
      item.directionWeight = i % 2 == 0 ? weight : -weight;
    }
    painter_->linkItems(row_);
    EXPECT_EQ(directions(), c.ups) << c.name;
  }
}

// Calls linkGroup with the whole list as a single group, so the splitting rules play no part here.
// The direction comes from the row type and its setting first, and from the weights only on a
// staff row that is not reversed.
TEST_F(GroupBarPainterTest, AGroupTakesOneDirectionFromItsRowAndItsVotes) {
  struct Case {
    const char* name;
    int rowType;
    int directionSetting;
    std::vector<int> weights;
    // One mode per item: 0 follows the group, 1 forces down, 2 forces up. Other values leave the
    // direction the item already had.
    std::vector<int> modes;
    int firstZeroDuration;
    // Applies to the first item only, the others start down. It is chosen to differ from the
    // expected result where a change has to show, and to equal it where the old direction must
    // survive.
    bool firstUpBefore;
    std::vector<bool> ups;
  };
  // In the first case the weights 3, -5, 4 add up to 2, which would mean up; the expected down
  // shows that the largest magnitude counts and not the sum. In the zero-duration case the -5
  // would win the vote, yet the group goes up.
  const Case cases[] = {
      {"staff: the largest weight decides", -3, 0, {3, -5, 4}, {0, 0, 0}, 0, true, {false, false, false}},
      {"staff: a positive largest weight", -3, 0, {3, 5}, {0, 0}, 0, false, {true, true}},
      {"staff: no vote keeps the first item's direction", -3, 0, {0, 0}, {0, 0}, 0, true, {true, true}},
      {"staff: a zero-duration first event goes up", -3, 0, {-5, 2}, {0, 0}, 1, false, {true, true}},
      {"staff reversed: up, weights ignored", -3, 1, {-5, -2}, {0, 0}, 0, false, {true, true}},
      {"tablature: down, weights ignored", -2, 0, {5, 2}, {0, 0}, 0, true, {false, false}},
      {"tablature reversed: up", -1, 1, {-5}, {0}, 0, false, {true}},
      {"forced items keep their own direction", -3, 0, {5, 1, 1}, {1, 2, 0}, 0, false, {false, true, true}},
      {"an unknown mode leaves the item alone", -3, 0, {5, 1}, {0, 7}, 0, false, {true, false}},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    row_.type = c.rowType;
    row_.directionSetting = c.directionSetting;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      StemItem& item = add(static_cast<float>(i) * 50.0f, 1, i == 0 && c.firstUpBefore);
      item.directionWeight = c.weights[i];
      item.directionMode = c.modes[i];
    }
    painter_->items.front().owner->zeroDuration = c.firstZeroDuration;
    // An item with mode 7 was added with its stem down and stays down, although its group goes up
    // on the weight 5.
    painter_->linkGroup(row_, painter_->items);
    EXPECT_EQ(directions(), c.ups) << c.name;
    // The direction has to reach the owning event as well as the item, or the two would disagree
    // about the same stem.
    EXPECT_EQ(painter_->items.front().owner->stemUp, c.ups.front()) << c.name;
  }
}

// ---- Bars and stubs ---------------------------------------------------------

TEST_F(GroupBarPainterTest, TwoItemsShareTheirCommonLevelsAndStubTheRest) {
  struct Case {
    const char* name;
    int firstCode;
    int secondCode;
    bool up;
    std::vector<DrawnBand> bands;
  };
  // Up stems stand on the right edge of an item, x + 10, and down stems on the left edge. Level n
  // counts from 0 and starts 14 * n from the stem end towards the item: up, level 1 covers 70 + 14
  // = 84 to 91; down, level 0 covers 163 to 170 and level 1 covers 149 to 156. A stub points into
  // the group, so it covers 10 to 18 on the first item and 102 to 110 on the second.
  const Case cases[] = {
      {"2 and 1, up: a right stub 8 long on level 1",
       2,
       1,
       true,
       {band(10, 70, 110, 70, 110, 77, 10, 77), band(10, 84, 18, 84, 18, 91, 10, 91)}},
      {"2 and 1, down: the bars hang above the stem ends",
       2,
       1,
       false,
       {band(0, 163, 100, 163, 100, 170, 0, 170), band(0, 149, 8, 149, 8, 156, 0, 156)}},
      {"1 and 2, up: a left stub on the second item",
       1,
       2,
       true,
       {band(10, 70, 110, 70, 110, 77, 10, 77), band(102, 84, 110, 84, 110, 91, 102, 91)}},
      {"3 and 3, up: three full levels",
       3,
       3,
       true,
       {band(10, 70, 110, 70, 110, 77, 10, 77), band(10, 84, 110, 84, 110, 91, 10, 91),
        band(10, 98, 110, 98, 110, 105, 10, 105)}},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    // Drawings pile up on the surface, so without this the bands of the case before would be
    // counted again.
    surface().clear();
    add(0.0f, c.firstCode, c.up);
    add(100.0f, c.secondCode, c.up);
    painter_->drawGroups(hub(), row_);
    // The comparison includes the order: levels shared by both items come before the stubs.
    EXPECT_EQ(bands(), c.bands) << c.name;
  }
}

TEST_F(GroupBarPainterTest, AHugeBarCountDrawsNoMoreThanTheMostLevels) {
  // A value code read from a document can be any int: the bars stop at the
  // most levels a stem can carry instead of drawing for ever.
  constexpr int kMost = GroupBarPainter::kMostBarLevels;
  struct Case {
    const char* name;
    int firstCode;
    int secondCode;
    std::size_t bands;
  };
  // In the mixed cases one level is shared and the other kMost - 1 are stubs, so the total is the
  // same as for two huge counts.
  const Case cases[] = {
      {"both huge: full bars only", 100000, 100000, kMost},
      {"huge then one: right stubs", 100000, 1, kMost},
      {"one then huge: left stubs", 1, 100000, kMost},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    add(0.0f, c.firstCode, true);
    add(100.0f, c.secondCode, true);
    painter_->drawGroups(hub(), row_);
    EXPECT_EQ(bands().size(), c.bands) << c.name;
  }
}

TEST_F(GroupBarPainterTest, EveryStemRunsToTheBarLine) {
  add(0.0f, 1, true);
  // The up stem of this item would end at 150 - 30 = 120. The bar line starts at 70 over x = 10
  // and reaches 70 + 0.15 * 100 = 85 over x = 110, so the second stem is lengthened to 85. Both
  // stems start 8 above the bottom of their item, at 132 and 182.
  add(100.0f, 1, true, 150.0f, 190.0f);
  painter_->drawGroups(hub(), row_);
  // Stem ends 70 and 120 give slope 0.5, limited to 0.15 on staff rows.
  EXPECT_EQ(stems(), (std::vector<DrawnLine>{{10, 132, 10, 70}, {110, 182, 110, 85}}));
  // Drawing consumes the items, so the next row starts with an empty list, and it leaves the hub's
  // paint mode at 0.
  EXPECT_TRUE(painter_->items.empty());
  EXPECT_EQ(hub().paintMode(), 0);
}

TEST_F(GroupBarPainterTest, StaffBarsSlopeAtMostAFifteenthOrAsTheEventFixes) {
  struct Case {
    const char* name;
    int rowType;
    // Where the second stem would end by itself; the first ends at 70.
    float secondEnd;
    // Thousandths of slope: 100 stands for 0.1. A fixed slope replaces the one taken from the stem
    // ends.
    int firstFixedSlope;
    int secondFixedSlope;
    float slope;
  };
  // Zero is a real fixed slope, a flat bar, so "not fixed" needs a marker value of its own.
  const int none = LayoutNode::kUnsetAuxMarker;
  // Positive slopes run down the page. An end at 120 gives (120 - 70) / 100 = 0.5, cut to 0.15 on
  // a staff row but kept on row type 0. An end at 20 gives -0.5, cut to -0.15, and an end at 80
  // gives 0.1, which is within the limit.
  const Case cases[] = {
      {"steep down the page", -3, 120.0f, none, none, 0.15f},
      {"steep up the page", -3, 20.0f, none, none, -0.15f},
      {"gentle", -3, 80.0f, none, none, 0.1f},
      {"a fixed slope of 100", -3, 120.0f, 100, none, 0.1f},
      {"a fixed slope of 0 is flat", -3, 120.0f, 0, none, 0.0f},
      {"only the first event's fixed slope counts", -3, 120.0f, none, -100, 0.15f},
      {"other rows follow the stem ends", 0, 120.0f, none, none, 0.5f},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    row_.type = c.rowType;
    add(0.0f, 1, true).owner->setAuxMarker(c.firstFixedSlope);
    // Turns the wanted stem end back into an item top, as an up stem ends 30 above it: an end at
    // 120 needs a top at 150.
    const float top = c.secondEnd + 30.0f;
    add(100.0f, 1, true, top, top + 40.0f).owner->setAuxMarker(c.secondFixedSlope);
    painter_->drawGroups(hub(), row_);
    const std::vector<DrawnBand> drawn = bands();
    // The checks below index the first band, so a missing one has to stop the test here.
    ASSERT_EQ(drawn.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ((drawn[0][1].y - drawn[0][0].y) / 100.0f, c.slope) << c.name;
  }
}

TEST_F(GroupBarPainterTest, StaffBarsRunThroughTheOutermostStemEndMovedByTheShift) {
  struct Case {
    const char* name;
    bool up;
    int shiftPercent;
    DrawnBand bar;
  };
  // Down: stem ends 170 and 220; the lower one anchors the line, so the first
  // end rises to 220 - 15. Up: ends 70 and 120; the higher one anchors.
  const Case cases[] = {
      {"down, from the lowest end", false, 0, band(0, 198, 100, 213, 100, 220, 0, 205)},
      {"up, from the highest end", true, 0, band(10, 70, 110, 85, 110, 92, 10, 77)},
      {"up, shifted by 50% of a line height of 10, upwards", true, 50,
       band(10, 65, 110, 80, 110, 87, 10, 72)},
      {"down, shifted downwards", false, 50, band(0, 203, 100, 218, 100, 225, 0, 210)},
  };
  // A shift of 50% then moves the line by 5, away from the items: the first up end goes from 70 to
  // 65 and the first down end from 205 to 210. The slope is unchanged, as both ends move alike.
  row_.lineHeight = 10.0f;
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    row_.barShiftPercent = c.shiftPercent;
    add(0.0f, 1, c.up);
    add(100.0f, 1, c.up, 150.0f, 190.0f);
    painter_->drawGroups(hub(), row_);
    EXPECT_EQ(bands(), std::vector<DrawnBand>{c.bar}) << c.name;
  }
}

TEST_F(GroupBarPainterTest, BarsBetweenStemsOfOppositeDirectionsMoveByHalfTheirThickness) {
  // First up (end 70), second down (end 170): slope limited to 0.15 from the
  // first end; the bar rises by 3.5 and ends at the down stem's left edge.
  add(0.0f, 1, true);
  // The ends 70 and 170 are far steeper than the limit allows. The rise of 15 is 0.15 over the 100
  // between the items, so the upper edge runs from 70 - 3.5 = 66.5 to 81.5.
  add(100.0f, 1, false);
  painter_->drawGroups(hub(), row_);
  EXPECT_EQ(bands(), std::vector<DrawnBand>{band(10, 66.5f, 100, 81.5f, 100, 88.5f, 10, 73.5f)});
}

TEST_F(GroupBarPainterTest, SmallItemsHaveThinnerCloserBars) {
  // The size comes from the last argument of reset, so the items themselves are added just as in
  // the other tests.
  painter_->reset(0.0f, 0.0f, true);
  add(0.0f, 2, true);
  add(100.0f, 2, true);
  painter_->drawGroups(hub(), row_);
  // 0.7 x 7 thick, 0.7 x 14 apart.
  const std::vector<DrawnBand> drawn = bands();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0][3].y - drawn[0][0].y, 4.9f);
  EXPECT_FLOAT_EQ(drawn[1][0].y - drawn[0][0].y, 9.8f);
}

TEST_F(GroupBarPainterTest, AGroupWhoseEndsAreNotJoinableIsNotDrawn) {
  // Tries the unjoinable item at each end in turn, because one such end is enough to stop the
  // whole group, stems included.
  for (bool firstJoinable : {false, true}) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    add(0.0f, 1, true).joinable = firstJoinable;
    add(100.0f, 1, true).joinable = !firstJoinable;
    painter_->drawGroups(hub(), row_);
    EXPECT_TRUE(surface().drawings().empty()) << firstJoinable;
  }
}

TEST_F(GroupBarPainterTest, ARowWithoutGroupBarsDrawsNothingAndKeepsItsItems) {
  // This value shares the field with the ordinary shift percentages, so it has to be recognised
  // before the field is used as a shift.
  row_.barShiftPercent = ItemRecord::kNoGroupBars;
  add(0.0f, 1, true);
  add(100.0f, 1, true);
  painter_->drawGroups(hub(), row_);
  EXPECT_TRUE(surface().drawings().empty());
  // Unlike a normal draw, which empties the list, a row of this kind leaves the items in place.
  EXPECT_EQ(painter_->items.size(), 2u);
}

TEST_F(GroupBarPainterTest, AGroupWithNoWidthHasAFlatBar) {
  // Both stems at x = 50 with ends 70 and 120: no slope to take.
  for (int rowType : {-3, 0}) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    row_.type = rowType;
    add(50.0f, 1, true);
    add(50.0f, 1, true, 150.0f, 190.0f);
    painter_->drawGroups(hub(), row_);
    const std::vector<DrawnBand> drawn = bands();
    ASSERT_EQ(drawn.size(), 1u) << rowType;
    // Dividing the difference of 50 by a width of 0 would give an infinite slope, and infinity
    // times 0 is not a number, which would fail these comparisons. The flat bar stays on the
    // higher end, 70.
    EXPECT_EQ(drawn[0][0].y, 70.0f) << rowType;
    EXPECT_EQ(drawn[0][1].y, 70.0f) << rowType;
  }
}

// ---- Groups of one item -----------------------------------------------------

TEST_F(GroupBarPainterTest, AnItemAloneGetsItsFlagGlyph) {
  struct Case {
    const char* name;
    int rowType;
    int valueCode;
    bool up;
    int shiftPercent;
    // The glyph code follows the number of bars: 65 plus the bars for an up stem (1 is B, 2 is C,
    // 3 is D) and 111 plus the bars for a down stem (1 is p, 2 is q).
    const char16_t* glyph;  // none: no glyph
    const char16_t* fontSpec;
    float glyphX;
    // Serves both as the expected end of the stem and as the height of the glyph, so a shift has
    // to move the two together.
    float end;
  };
  const Case cases[] = {
      {"staff, two bars, up: code 67 on the stem", -3, 2, true, 0, u"C", texts::kStaffFontSpec, 10, 70},
      {"staff, two bars, down: code 113", -3, 2, false, 0, u"q", texts::kStaffFontSpec, 0, 170},
      {"staff, up, shifted up by the bar shift", -3, 1, true, 50, u"B", texts::kStaffFontSpec, 10, 65},
      {"staff, down, shifted down", -3, 1, false, 50, u"p", texts::kStaffFontSpec, 0, 175},
      {"tablature: the small font, no shift", -2, 3, true, 50, u"D", texts::kSmallFontSpec, 5, 70},
      {"no bars: a stem only", -3, 0, true, 0, nullptr, nullptr, 10, 70},
  };
  row_.lineHeight = 10.0f;
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    row_.type = c.rowType;
    row_.barShiftPercent = c.shiftPercent;
    add(0.0f, c.valueCode, c.up);
    painter_->drawGroups(hub(), row_);

    ASSERT_EQ(stems().size(), 1u) << c.name;
    EXPECT_EQ(stems()[0].y2, c.end) << c.name;
    std::vector<VectorPath> paths = fillPaths();
    // The stem is filled before the glyph, so what remains is the glyph alone. For an item without
    // bars nothing may remain.
    paths.erase(paths.begin());  // the stem
    const std::vector<VectorPath> glyph = c.glyph != nullptr
                                              ? textPaths(c.fontSpec, 25.0f, c.glyph, c.glyphX, c.end)
                                              : std::vector<VectorPath>{};
    EXPECT_EQ(paths, glyph) << c.name;
  }
}

// ---- Tuplet numbers ---------------------------------------------------------

class TupletNumberTest : public GroupBarPainterTest {
 protected:
  // A run of three items (x 0, 50, 100) of tuplet 2003 whose first event
  // carries the numbered mark and whose last closes the run with its mark.
  void addRun(bool up) {
    for (int i = 0; i < 3; ++i) {
      LayoutNode& event = *add(static_cast<float>(i) * 50.0f, 1, up).owner;
      event.tupletCode = 2003;
    }
    LayoutNode& first = *painter_->items.front().owner;
    mark_ = &first.addPart(LayoutNode::kAppend, 9, 0, 0, u"");
    mark_->fontSpec = texts::kTextFontSpec;
    // The width 2 and height 3 at scale 1 are the offsets by which the number moves from its place
    // at the bars.
    mark_->naturalWidth = 2.0f;
    mark_->scaleX = 1.0f;
    mark_->setNaturalHeight(3.0f);
    mark_->scaleY = 1.0f;
    LayoutNode& last = *painter_->items.back().owner;
    last.setGroupEndMark(LayoutNode::kClosesTupletRun);
    closing_ = &last.addPart(LayoutNode::kAppend, -9, 0, 0, u"");
    // The closing mark gets a box beforehand so that a test can see drawing clear it.
    closing_->bounds.set(1.0f, 2.0f, 3.0f, 4.0f);
  }
  // The number's font: the setting -70 is 70% of the mark's size 36.
  static constexpr float kNumberSize = 25.2f;
  struct Metrics {
    float height;
    float width;
  };
  Metrics numberMetrics(TextView text) const {
    // Measures on a hub of its own, so the font pushed here does not touch the hub the painter
    // draws with.
    test_support::RecordingHub reference;
    reference.hub().pushFont(texts::kTextFontSpec, kNumberSize);
    return {static_cast<float>(reference.hub().getFontHeight()),
            static_cast<float>(reference.hub().getTextWidth(text))};
  }
  // The last n fill paths drawn.
  std::vector<VectorPath> lastPaths(std::size_t n) {
    std::vector<VectorPath> paths = fillPaths();
    // With fewer than n paths they are all returned, and the comparison in the test then fails on
    // the length.
    if (paths.size() > n) paths.erase(paths.begin(), paths.end() - static_cast<std::ptrdiff_t>(n));
    return paths;
  }
  // Three stems and two bars.
  static constexpr std::size_t kRunDrawings = 5;

  // Both pointers refer to parts held by the events and are set anew by each addRun.
  ElementPainter* mark_ = nullptr;
  ElementPainter* closing_ = nullptr;
};

TEST_F(TupletNumberTest, TheActualCountStandsMidwayOverTheBars) {
  // Stem ends 70 (up) or 170 (down), flat. Up: the text ends midway; down it
  // starts there. Both move by the mark's scaled width 2 and height 3.
  for (bool up : {true, false}) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    addRun(up);
    const Metrics metrics = numberMetrics(u"3");
    // For a text 10 wide this gives 55 with stems up and 45 with stems down, so after the mark's
    // offset of 2 the text is drawn from x = 57 or 47.
    const float middle = (100.0f - metrics.width) / 2.0f + (up ? metrics.width : 0.0f);
    const float x = middle + 2.0f;
    const float y = (up ? 70.0f : 170.0f) + 3.0f;
    // Text is placed by its baseline. With stems up the baseline is 73 and the number stands above
    // it; with stems down 173 is the top of the number, so the baseline lies one font height
    // lower.
    const float baseline = up ? y : y + metrics.height;

    painter_->drawGroups(hub(), row_);
    const std::vector<VectorPath> number = textPaths(texts::kTextFontSpec, kNumberSize, u"3", x, baseline);
    // Without this an empty glyph outline would match an empty list of last paths, and the test
    // would pass with no number drawn.
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(fillPaths().size(), kRunDrawings + number.size()) << up;
    EXPECT_EQ(lastPaths(number.size()), number) << up;
    ASSERT_TRUE(mark_->bounds.isSet);
    EXPECT_FLOAT_EQ(mark_->bounds.x1, x);
    EXPECT_FLOAT_EQ(mark_->bounds.x2, x + metrics.width);
    EXPECT_FLOAT_EQ(mark_->bounds.y1, baseline - metrics.height);
    EXPECT_FLOAT_EQ(mark_->bounds.y2, baseline);
    // The number's box is kept on the opening mark only; the closing mark loses the box it was
    // given in addRun.
    EXPECT_FALSE(closing_->bounds.isSet);
    EXPECT_EQ(closing_->bounds.x1, BoxValue::kUnsetEdge);
  }
}

TEST_F(TupletNumberTest, AFixedNumberSizeIsTakenAsItStands) {
  // A positive value is the font size itself, while a negative one is a percentage of the mark's
  // own size, as with -70 and 36 giving 25.2.
  state_->groupBarSlope = 30.0f;
  addRun(true);
  painter_->drawGroups(hub(), row_);
  test_support::RecordingHub reference;
  reference.hub().pushFont(texts::kTextFontSpec, 30.0f);
  const float height = static_cast<float>(reference.hub().getFontHeight());
  EXPECT_FLOAT_EQ(mark_->bounds.y2 - mark_->bounds.y1, height);
}

TEST_F(TupletNumberTest, NoNumberWithoutBothMarksOrWithTheSilentPlacement) {
  struct Case {
    const char* name;
    int closingKind;
    // Written to the mark's accidental field; with the value 3 the number is left out even though
    // both marks are present.
    int placement;
  };
  const Case cases[] = {
      {"no closing mark", 5, 0},
      // The lowest kind has no magnitude that fits an int: it is no mark either.
      {"a closing part of the lowest kind", std::numeric_limits<int>::min(), 0},
      {"placement 3", -9, 3},
  };
  for (const Case& c : cases) {
    painter_->reset(0.0f, 0.0f, false);
    surface().clear();
    addRun(true);
    mark_->accidental = c.placement;
    // The closing part is found by its kind, so changing the kind is enough to leave the run
    // without its closing mark, while the event still ends the run.
    closing_->kind = c.closingKind;
    // A second run on the same line still gets its number: the first one closed.
    add(200.0f, 1, true).owner->tupletCode = 2003;
    add(250.0f, 1, true).owner->setGroupEndMark(LayoutNode::kClosesTupletRun);
    // addRun filled places 0 to 2, so the second run is items 3 and 4. If the first run stayed
    // open after failing to show its number, this mark would not get a box of its own.
    ElementPainter& secondMark = painter_->items[3].owner->addPart(LayoutNode::kAppend, 9, 0, 0, u"");
    painter_->items[4].owner->addPart(LayoutNode::kAppend, -9, 0, 0, u"");
    painter_->drawGroups(hub(), row_);
    EXPECT_FALSE(mark_->bounds.isSet) << c.name;
    EXPECT_TRUE(secondMark.bounds.isSet) << c.name;
  }
}

TEST_F(TupletNumberTest, ARunWithinOneEventKeepsItsNumbersBox) {
  // One item: the run opens and closes on it, at one x, and both marks are the same part.
  LayoutNode& event = *add(40.0f, 1, true).owner;
  event.tupletCode = 3;
  event.setGroupEndMark(LayoutNode::kClosesTupletRun);
  // The same part serves as the mark that receives the number's box and as the closing mark whose
  // box is normally cleared. The clearing must not wipe out the box just set.
  ElementPainter& mark = event.addPart(LayoutNode::kAppend, -9, 0, 0, u"");
  mark.fontSpec = texts::kTextFontSpec;
  painter_->drawGroups(hub(), row_);
  ASSERT_TRUE(mark.bounds.isSet);
  // The run has no width, so a slope or midpoint worked out by dividing by that width would show
  // up here as an infinite edge or one that is not a number.
  for (float edge : {mark.bounds.x1, mark.bounds.y1, mark.bounds.x2, mark.bounds.y2}) {
    EXPECT_TRUE(std::isfinite(edge));
  }
  EXPECT_FLOAT_EQ(mark.bounds.y2, 70.0f);
}

TEST_F(TupletNumberTest, ARunThatNeverClosesShowsNoNumber) {
  addRun(true);
  // Only the event's end mark is removed; the closing part stays. The part alone therefore does
  // not close a run.
  painter_->items.back().owner->setGroupEndMark(0);
  painter_->drawGroups(hub(), row_);
  EXPECT_FALSE(mark_->bounds.isSet);
  // The three stems and two bars are still drawn, so an open run costs only its number.
  EXPECT_EQ(fillPaths().size(), kRunDrawings);
}

}  // namespace
}  // namespace vexnor
