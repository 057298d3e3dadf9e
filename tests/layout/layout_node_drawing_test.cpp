// What an event draws as a whole, on a recording surface with fixed font metrics.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "element_drawing_fixture.h"
#include "layout/connector_painter.h"
#include "layout/group_bar_painter.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

class LayoutNodeDrawingTest : public test_support::ElementDrawingTest {
 protected:
  void SetUp() override {
    ElementDrawingTest::SetUp();
    cell_.init(state_.get(), hub_.get());
  }

  LayoutNode& event(int valueCode, int dots, TextView pitches, int heads) {
    LayoutNode& node =
        cell_.insertNode(1, ElementRecord::kAppend, valueCode, 0, dots, 0, 0, 0, pitches, u"", heads);
    node.layout(100.0f, 1, 36.0f, {}, u"", 512, u"", u"");
    node.columnWidth = node.width;
    surface_->clear();
    return node;
  }

  std::vector<test_support::RecordedCall> rects() const { return surface_->calls(Call::Kind::FillRect); }

  ElementRecord cell_;
};

TEST_F(LayoutNodeDrawingTest, RhythmStrokesOnePerFlagAndJoinedToThePreviousEvent) {
  LayoutNode& first = event(2, 0, u"5", 1);
  std::array<float, 2> previous = {0.0f, 0.0f};
  first.drawStemAndFlags(*hub_, 0.0f, 0.0f, previous, 36.0f, 1, false, 2);
  EXPECT_EQ(rects().size(), 2u);
  EXPECT_GT(previous[0], 0.0f);
  EXPECT_EQ(previous[1], 2.0f);
  const float firstEnd = previous[0];

  LayoutNode& second = event(1, 0, u"6", 1);
  surface_->clear();
  second.drawStemAndFlags(*hub_, 200.0f, 0.0f, previous, 36.0f, 2, true, 0);
  // Its own stroke and one that joins it to the first event's end.
  const auto drawn = rects();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NEAR(drawn[1].args[0], firstEnd, 1.0);

  // Too short a pair draws nothing.
  surface_->clear();
  std::array<float, 1> shortPair = {0.0f};
  second.drawStemAndFlags(*hub_, 0.0f, 0.0f, shortPair, 36.0f, 1, true, 0);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(LayoutNodeDrawingTest, SubTextsShowUnlessSuppressedOrInAnotherMode) {
  LayoutNode& node = event(0, 0, u"5", 1);
  EXPECT_FALSE(node.hasFirstSubText());
  node.setSubObjectOneValues(0, 1.0f, 0.0f);
  node.setSubObjectTwoValues(1, 1.0f, 0.0f);
  EXPECT_TRUE(node.hasFirstSubText());
  EXPECT_TRUE(node.hasSecondSubText());

  hub_->setPaintMode(0);
  node.drawFirstSubText(*hub_, 10.0f, 10.0f);
  EXPECT_EQ(surface_->calls(Call::Kind::FillPath).size(), 1u);
  surface_->clear();
  node.drawSecondSubText(*hub_, 10.0f, 10.0f);  // suppressed
  hub_->setPaintMode(2);
  node.drawFirstSubText(*hub_, 10.0f, 10.0f);
  EXPECT_TRUE(drawings().empty());
}

TEST_F(LayoutNodeDrawingTest, HeadFrameSpansTheHeadsWithPitches) {
  LayoutNode& node = event(0, 0, u"1;_;5", 3);
  node.setHeadFrame(1);
  node.parts[0]->bounds.set(10.0f, 0.0f, 20.0f, 10.0f);
  node.parts[1]->bounds.set(0.0f, 10.0f, 50.0f, 20.0f);  // a free head: not framed
  node.parts[2]->bounds.set(12.0f, 20.0f, 30.0f, 30.0f);
  node.drawHeadFrame(*hub_);
  const auto frames = surface_->calls(Call::Kind::StrokeRect);
  ASSERT_EQ(frames.size(), 1u);
  // d is half the span from the first head's left to the last head's right.
  EXPECT_EQ(frames[0].args, (std::vector<double>{0.0, 0.0, 40.0, 30.0}));
}

TEST_F(LayoutNodeDrawingTest, StemRecordRunsBetweenTheOuterHeads) {
  GroupBarPainter collector(*state_);
  LayoutNode& chord = event(1, 0, u"1;_;5", 3);
  chord.buildStemRecord(false, 1, 20.0f, 5.0f, 0, collector);
  ASSERT_EQ(collector.items.size(), 1u);
  EXPECT_EQ(collector.items[0].upperHead, 0);
  EXPECT_EQ(collector.items[0].lowerHead, 2);

  // A free run of one head between them is within the run limit: no mark.
  EXPECT_EQ(chord.parts[1]->glyphText(), u"");
  state_->runLimit = 0;
  chord.buildStemRecord(false, 1, 20.0f, 5.0f, 0, collector);
  EXPECT_EQ(chord.parts[1]->glyphText(), texts::kStemRunGlyph);
  collector.items.pop_back();

  LayoutNode& rest = event(0, 0, u"0", 1);
  rest.stemMode = LayoutNode::kNoStemMode;
  rest.buildStemRecord(false, 1, 20.0f, 5.0f, 0, collector);
  chord.buildStemRecord(false, 0, 20.0f, 5.0f, 0, collector);
  EXPECT_EQ(collector.items.size(), 1u);
}

TEST_F(LayoutNodeDrawingTest, FreeHeadsNextToASlideOrBendShowAStemGlyph) {
  struct Case {
    const char16_t* heads;     // the event's head texts, main head first (it ends the list)
    std::vector<Text> glyphs;  // in list order
  };
  const Text first(texts::kFirstStemGlyph);
  const Text second(texts::kSecondStemGlyph);
  // A free head before a slide's end or a held note's end takes a stem
  // glyph, and so does one after a slide's or a bend's start.
  const Case cases[] = {
      {u"5;slideend;_;1", {u"1", first, u"slideend", u"5"}},
      {u"5;holdend;_;1", {u"1", second, u"holdend", u"5"}},
      {u"5;1;_;slide", {u"slide", first, u"1", u"5"}},
      {u"5;1;_;bend", {u"bend", second, u"1", u"5"}},
      {u"5;play;_;1", {u"1", u"", u"play", u"5"}},
  };
  for (const Case& c : cases) {
    GroupBarPainter collector(*state_);
    LayoutNode& node = event(1, 0, c.heads, 4);
    for (int pass = 0; pass < 2; ++pass) {  // the same at every paint
      node.buildStemRecord(false, 1, 20.0f, 5.0f, 0, collector);
      std::vector<Text> glyphs;
      for (const auto& part : node.parts) glyphs.push_back(part->glyphText());
      EXPECT_EQ(glyphs, c.glyphs) << toUtf8(c.heads) << " pass " << pass;
    }
    EXPECT_EQ(collector.items[0].upperHead, 0);
    EXPECT_EQ(collector.items[0].lowerHead, 3);
  }
}

}  // namespace
}  // namespace vexnor
