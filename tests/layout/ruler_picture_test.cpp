// The score view's rulers with a horizontal guide of the handle box, drawn with the shipped
// fonts at screen resolution and compared with a stored PNG that was checked by eye: a tick
// per millimetre from the page origin, a long tick and the centimetre number every tenth, the
// left ruler's numbers turned along it, and the magenta guide labelled with its distance.
// VEXNOR_UPDATE_GOLDEN=1 writes the picture over the stored file.
#include <gtest/gtest.h>

#include "layout/drag_handle.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/selection_list.h"
#include "model/text_block_list.h"
#include "platform/graphics/raster_image.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

class RulerPictureTest : public test_support::ShippedFontPageTest {};

TEST_F(RulerPictureTest, RulersAndAHorizontalGuide) {
  openPage(120.0f, 80.0f);
  state_->viewWidth = hub_->image()->width();
  state_->viewHeight = hub_->image()->height();
  state_->rulerMode = DragHandle::kRulersAlways;
  ElementBuilder rows;
  TextBlockList blocks;
  ElementReader root(*state_, rows, *hub_);
  SelectionList selection(root, nullptr, blocks);

  DragHandle handle(*state_);
  BoxValue handleBox;
  handleBox.set(150.0f, 60.0f, 170.0f, 70.0f);
  handle.beginDrag(texts::kHandleKind, handleBox, nullptr, 100.0f, true, 150.0f, 60.0f);
  handle.setReference(150.0f, 60.0f);
  // 38 px down at 96 dpi: 10.05 mm.
  handle.moveTo(160.0f, 98.0f, u"");
  // The page origin 8 mm right of and 6 mm below the view's corner.
  ASSERT_TRUE(handle.drawDragged(*hub_, selection, 30, 23, 100.0f, 100.0f));
  EXPECT_GT(state_->rulerWidth, 0.0f);
  expectAsStored("golden_rulers");
}

}  // namespace
}  // namespace vexnor
