// Pointer hits on a small drawn score whose boxes are set by hand: two bars of
// two rows on one page, bar 0 on line 1 and bar 1 on line 2, at zoom 100 (a
// window pixel is a layout unit). Everything not placed by a case lies far off.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_line.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;

// The five levels of a position that these tests compare. Left out members stay unset, so a list
// of four values describes an event part without a shape and one of two a whole cell. The
// defaulted equality is what EXPECT_EQ uses.
struct Levels {
  int bar = kUnset;
  int row = kUnset;
  int event = kUnset;
  int part = kUnset;
  int shape = kUnset;
  bool operator==(const Levels&) const = default;
};

// Found by gtest through the argument's namespace, so a failed comparison prints the levels and
// not raw bytes.
void PrintTo(const Levels& l, std::ostream* out) {
  *out << "(" << l.bar << ", " << l.row << ", " << l.event << ", " << l.part << ", shape " << l.shape << ")";
}

Levels levelsOf(const PositionRecord& p) {
  return {p.barIndex, p.rowIndex, p.eventIndex, p.partIndex, p.shapeIndex};
}

// A real box, but about 19,000 units from the points asked for, so a part that gets it can never
// win by distance.
void setFar(BoxValue& box) { box.set(20000.0f, 20000.0f, 20010.0f, 20010.0f); }

// Replaces the layout by plain numbers: bar b covers x from 400b to 400b + 400 and row r covers y
// from 100r to 100r + 100. Bar 1, row 0 is therefore the box from (400, 0) to (800, 100). The bars
// stand side by side in these coordinates although they belong to two lines. Tests add events with
// addEvent and then ask with find or select.
class HitTestTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->editView([](ScoreEngine::ViewState& v) {
      v.zoom = 100.0f;
      v.drawnZoom = 100.0f;
      v.viewX = 0.0f;
      v.viewY = 0.0f;
    });
    engine_->change([](ScoreDocument& doc) {
      PageRenderer& renderer = doc.renderer;
      renderer.pages.assign(1, LayoutLineList());
      // One line for each bar, numbered from 1, whose first and last index are both that bar. The
      // rectangle selection depends on the two bars lying on different lines.
      for (int b = 0; b < 2; ++b) {
        auto line = std::make_shared<LayoutLine>(b + 1);
        line->firstIndex = b;
        line->lastIndex = b;
        renderer.pages[0].addLine(line);
      }
      renderer.shownPages = {0};
      renderer.firstDrawnBar = 0;
      renderer.lastDrawnBar = 1;
      // Shapes and text blocks of the starting document are taken out of play, so that a hit can
      // come from the cells, the added events or a shape the test adds itself.
      doc.spanShapes.clear();
      for (int i = 0; i < doc.textBlocks.size(); ++i) doc.textBlocks.at(i)->box.reset();
      for (int b = 0; b < doc.root.getPartCount(); ++b) {
        ElementOps& bar = *doc.root.getPart(b);
        bar.box.reset();
        // Bars past the first two are not on the page: a point box.
        const float left = static_cast<float>(b * 400);
        bar.secondBox.set(left, 0.0f, left + 400.0f, 200.0f);
        for (ElementGroup* group : {&bar.openingGroup, &bar.closingGroup}) {
          setFar(group->box);
          group->glyphs.clear();
          for (int k = 0; k < group->partCount(); ++k) setFar(group->part(k)->bounds);
        }
        for (int r = 0; r < bar.cellCount(); ++r) {
          ElementRecord& cell = *bar.getRecord(r);
          // Emptied so that the first event a test adds to a cell has index 0.
          cell.events.clear();
          const float top = static_cast<float>(r * 100);
          cell.box.set(left, top, left + 400.0f, top + 100.0f);
          // The header node is made first where a cell does not hold one, as its parts need boxes
          // far away like those of the two groups.
          LayoutNode& header = cell.ensureHeaderNode();
          for (int k = 0; k < header.partCount(); ++k) setFar(header.getPart(k)->bounds);
        }
      }
    });
  }

  // An event in the cell whose main part has the box; its levels.
  Levels addEvent(int bar, int row, float x1, float y1, float x2, float y2) {
    // The parts are all sent far away first, and then the main part alone gets the box, so the
    // event can be hit there and nowhere else. findMainPart must run before the box is set, since
    // it fills in mainPart and gives the part index returned in the levels. The event index is
    // that of the last element, as the node was appended.
    return engine_->change([&](ScoreDocument& doc) -> Levels {
      ElementOps& target = *doc.root.getPart(bar);
      LayoutNode* node =
          target.addNodeDefault(row, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
      EXPECT_NE(node, nullptr);
      for (int k = 0; k < node->partCount(); ++k) setFar(node->getPart(k)->bounds);
      const int main = node->findMainPart();
      node->mainPart->bounds.set(x1, y1, x2, y2);
      const int event = static_cast<int>(target.getRecord(row)->events.size()) - 1;
      return {bar, row, event, main};
    });
  }

  // Asking has a side effect the tests use: the side of the element that was hit is left in
  // window_.side.
  std::optional<Levels> find(float x, float y) {
    const std::optional<PositionRecord> hit = engine_->findAt(x, y);
    if (!hit) return std::nullopt;
    return levelsOf(*hit);
  }

  Text modeText() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.modeText; });
  }
  void clearSelection() {
    engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  }
  std::vector<Levels> selected() const {
    return engine_->read([](const ScoreDocument& doc) {
      std::vector<Levels> out;
      for (const PositionRecord& entry : doc.selection.entries) out.push_back(levelsOf(entry));
      return out;
    });
  }
};

TEST_F(HitTestTest, AnImpliedHeaderItemIsHitAsAHeldOne) {
  // A cell whose header is implied offers its header parts as a held node does.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "implied");
    engine_->change([&](ScoreDocument& doc) {
      ElementRecord& cell = *doc.root.getPart(0)->getRecord(0);
      cell.headerNode.reset();
      cell.implied = ImpliedHeader();
      for (int item = ElementRecord::kClefItem; item <= ElementRecord::kKeyAnchorItem; ++item)
        setFar(cell.headerItemBox(item));
      cell.headerItemBox(ElementRecord::kKeyAnchorItem).set(50.0f, 20.0f, 60.0f, 30.0f);
      // Called after the boxes are set on the implied header, so the held node has to take them
      // over. If it did not, the box around (55, 25) would be lost and the second round would find
      // something else.
      if (held) cell.ensureHeaderNode();
    });
    // The part index of the hit is the header item's number, the same for both forms of the
    // header.
    EXPECT_EQ(find(55.0f, 25.0f), (Levels{0, 0, PositionRecord::kHeaderNode, ElementRecord::kKeyAnchorItem}));
  }
}

TEST_F(HitTestTest, FindAtWeighsPriorityThenDistance) {
  const Levels a = addEvent(0, 0, 100, 20, 200, 80);    // centre (150, 50)
  const Levels b = addEvent(0, 0, 100, 20, 260, 80);    // centre (180, 50), over a
  const Levels d = addEvent(0, 0, 300, -30, 310, -20);  // above the cells, centre (305, -25)
  addEvent(0, 0, 290, 85, 300, 95);                     // inside row 0's cell, near row 1
  const Levels rowOneCell{0, 1, kUnset, kUnset, kUnset};
  struct Case {
    const char* name;
    float x;
    float y;
    std::optional<Levels> expected;
    int side;
  };
  // With the centres at x 150 and 180, the point 150 is 0 from a and 30 from b, 165 is 15 from
  // both, and 170 is 20 from a and 10 from b. The point (310, -10) is 10 below the bottom of d and
  // still a hit, while (305, -80) is 50 above its top and no hit, so the tolerance lies between
  // those two distances.
  const std::vector<Case> cases = {
      {"both hold the point, a nearer", 150, 50, a, 0},
      {"equal distance keeps the earlier", 165, 50, a, 0},
      {"b nearer", 170, 50, b, 0},
      // Parts of row 0 lie nearer but were offered before the point's cell was reached.
      {"a point in a cell beats earlier rows", 300, 150, rowOneCell, 2},
      {"outside every cell, within the tolerance", 310, -10, d, 4},  // below it: its bottom handle
      {"far from everything", 305, -80, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to -1 first, so a search that finds nothing can be seen to leave the side alone.
    window_.side = -1;
    EXPECT_EQ(find(c.x, c.y), c.expected);
    EXPECT_EQ(window_.side.load(), c.side);
  }
}

TEST_F(HitTestTest, AShapeOfKindTwoOrThreeEndsTheShapeSearch) {
  PositionRecord start;
  start.barIndex = 1;
  start.rowIndex = 0;
  start.eventIndex = 0;
  start.partIndex = 0;
  PositionRecord end = start;
  end.eventIndex = 1;
  struct Case {
    int middleKind;
    std::optional<Levels> expected;
  };
  // Shapes 1 and 2 both have their centre on the point (600, -50), so with an ordinary kind the
  // earlier one, index 1, wins the tie. With kind 2 or -3 in the middle neither is found: the
  // search stops there and does not go on to shape 2. The sign of the kind makes no difference. A
  // hit carries the position where the shape starts as well as its index.
  const std::vector<Case> cases = {
      {5, Levels{1, 0, 0, 0, 1}},
      {2, std::nullopt},
      {-3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middleKind);
    engine_->change([&](ScoreDocument& doc) {
      doc.spanShapes.clear();
      ASSERT_NE(doc.spanShapes.addShape(doc.root, 5, start, end, 0, -100, 100, -90), nullptr);
      ASSERT_NE(doc.spanShapes.addShape(doc.root, c.middleKind, start, end, 550, -60, 650, -40), nullptr);
      ASSERT_NE(doc.spanShapes.addShape(doc.root, 5, start, end, 560, -70, 640, -30), nullptr);
    });
    // An ASSERT inside the lambda leaves the lambda only, so the loop has to ask whether one
    // failed.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(find(600, -50), c.expected);
  }
}

TEST_F(HitTestTest, AClickOnTheOnlySelectedElementKeepsIt) {
  const Levels a = addEvent(0, 0, 100, 20, 200, 80);
  struct Case {
    int side;
    float x;
    float y;
    bool selectedAnew;
    std::vector<Levels> after;
  };
  // The first and the third case both return false, once because the selection is kept and once
  // because nothing was hit. The entries left afterwards tell the two apart.
  const std::vector<Case> cases = {
      {0, 150, 50, false, {a}},  // on it, no handle: kept for a drag
      {2, 150, 50, true, {a}},   // its right handle is grabbed: selected again
      {0, 305, -80, false, {}},  // on nothing: cleared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    engine_->change([&a](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(a.bar, a.row, a.event, a.part, kUnset, kUnset, kUnset);
      // The entry needs its box, since toggle was given indices alone and the click is judged
      // against where the element lies.
      doc.selection.entries.front().resolveBox(&doc.root, &doc.spanShapes, &doc.textBlocks);
    });
    window_.side = c.side;
    EXPECT_EQ(engine_->clickAt(c.x, c.y), c.selectedAnew);
    EXPECT_EQ(selected(), c.after);
  }
}

TEST_F(HitTestTest, ARectangleSelectsATextLikeRunOfEvents) {
  const Levels p = addEvent(0, 0, 100, 40, 120, 60);
  const Levels q = addEvent(0, 0, 200, 40, 220, 60);
  const Levels r = addEvent(1, 0, 500, 40, 520, 60);
  // The rectangle selects whole events, so the part index that addEvent returned is taken off the
  // expected levels.
  auto events = [](std::vector<Levels> list) {
    for (Levels& l : list) l.part = kUnset;
    return list;
  };
  struct Case {
    const char* name;
    float x1;
    float x2;
    std::vector<Levels> expected;
  };
  // The centres are at x 110, 210 and 510. From 150 to 530 over two lines, p is left out because
  // it lies before 150 on the first line, q follows the start and r comes before the end on the
  // second line. The span from 125 to 195 falls in the gap between p and q and selects nothing.
  const std::vector<Case> cases = {
      {"one line, one centre", 90, 150, events({p})},
      // Only p's centre lies inside, but on one line every main part the rectangle meets counts.
      {"one line, boxes met", 90, 210, events({p, q})},
      // From the start x on the first line to the end x on the last.
      {"two lines", 150, 530, events({q, r})},
      {"no centre covered", 125, 195, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_->selectInArea(c.x1, 30, c.x2, 70, c.x1, c.x2);
    EXPECT_EQ(selected(), c.expected);
  }
}

TEST_F(HitTestTest, OverlappingSelectsCoveredPartsOfAnEmptySelection) {
  const Levels p = addEvent(0, 0, 100, 40, 120, 60);
  const Levels q = addEvent(0, 0, 200, 40, 220, 60);
  engine_->selectOverlapping(90, 30, 150, 70);
  // The entry keeps its part index here, unlike a selection made by selectInArea.
  EXPECT_EQ(selected(), std::vector<Levels>{p});
  EXPECT_EQ(modeText(), texts::kAreaModeText);
  // Only into an empty selection.
  engine_->selectOverlapping(190, 30, 230, 70);
  EXPECT_EQ(selected(), std::vector<Levels>{p});
  clearSelection();
  engine_->selectOverlapping(190, 30, 230, 70);
  EXPECT_EQ(selected(), std::vector<Levels>{q});
  clearSelection();
  engine_->selectOverlapping(300, 30, 330, 70);
  EXPECT_TRUE(selected().empty());
  // The mode text of the earlier selection went with clearSelection, and a rectangle that covers
  // nothing does not set it again.
  EXPECT_TRUE(modeText().empty());
}

}  // namespace
}  // namespace vexnor
