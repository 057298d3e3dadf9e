#include "model/bar_grace_groups.h"

#include <gtest/gtest.h>

#include "layout/element_painter.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// An event of the zero-duration kind (0 main, 1 grace before, 2 grace after)
// as its measuring left it.
LayoutNode& addEvent(ElementRecord& cell, int zeroDuration, float width, TextView text) {
  LayoutNode& event = cell.insertEvent(ElementRecord::kAppend, 1, 0, 0, 0, zeroDuration);
  event.addMainPart(0, 0, text);
  event.width = width;
  event.headExtent2 = 1.0f;
  event.flagStackHeight = 10.0f;
  event.stemBase = 20.0f;
  return event;
}

TEST(BarGraceGroupsTest, GraceRunsGiveTheirRoomToTheirMainEvent) {
  ElementRecord cell;
  addEvent(cell, 1, 4.0f, u"5");
  addEvent(cell, 1, 6.0f, u"6");
  LayoutNode& first = addEvent(cell, 0, 30.0f, u"1");
  addEvent(cell, 2, 5.0f, u"2");
  LayoutNode& second = addEvent(cell, 0, 30.0f, u"3");
  BarGraceGroups::place(cell, 100.0f);

  // The two graces before: their widths and head extents; raised by their flags at 0.7.
  const ConnectorPainter& before = first.mainPart->links(0);
  EXPECT_FLOAT_EQ(before.showValue, 12.0f);
  EXPECT_FLOAT_EQ(before.positionValue, 20.0f + 7.0f);
  EXPECT_EQ(before.suppressFlag, 0);
  // The grace after the first note belongs to it, not to the note it precedes.
  EXPECT_FLOAT_EQ(first.mainPart->links(1).showValue, 6.0f);
  EXPECT_FLOAT_EQ(second.mainPart->links(0).showValue, 0.0f);
  EXPECT_FLOAT_EQ(second.mainPart->links(1).showValue, 0.0f);
}

TEST(BarGraceGroupsTest, GracesOfTheDefaultTextSuppressTheFixedSymbol) {
  ElementRecord cell;
  addEvent(cell, 1, 4.0f, texts::kDefaultGlyphText);
  LayoutNode& main = addEvent(cell, 0, 30.0f, u"1");
  addEvent(cell, 2, 4.0f, texts::kDefaultGlyphText);
  BarGraceGroups::place(cell, 100.0f);
  EXPECT_EQ(main.mainPart->links(0).suppressFlag, 1);
  EXPECT_EQ(main.mainPart->links(1).suppressFlag, 1);
  // The run after the last note closes at the cell's end.
  EXPECT_FLOAT_EQ(main.mainPart->links(1).showValue, 5.0f);
}

}  // namespace
}  // namespace vexnor
