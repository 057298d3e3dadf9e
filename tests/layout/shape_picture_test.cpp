// Span shapes drawn with the shipped fonts onto a real image, compared with a stored PNG that
// was checked by eye: slurs and a tie, the two halves of a slur that crosses a line end, a
// tuplet bracket, wedges, a bracket over bars, a line with a middle text, a dashed line, a row
// of trill glyphs, a line with an end arrow and a number. VEXNOR_UPDATE_GOLDEN=1 writes the
// picture over the stored file.
#include <gtest/gtest.h>

#include "foundation/common_util.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

class ShapePictureTest : public test_support::ShippedFontPageTest {
 protected:
  // A shape of the span drawing's usual state: outlines at the hair line, labels in the
  // plain text font at size 36.
  void draw(int kind, TextView label, int startBar, int endBar, float x1, float y1, float x2, float bow,
            int direction = 0, int rowType = 0) {
    ShapeDrawing shape;
    shape.kind = kind;
    shape.startBar = startBar;
    shape.endBar = endBar;
    shape.x1 = x1;
    shape.y1 = y1;
    shape.x2 = x2;
    shape.y2 = y1 + bow;
    shape.label = Text(label);
    shape.fontSpec = texts::kFontPlainText;
    shape.size = 36.0f;
    shape.bow = bow;
    shape.direction = direction;
    shape.rowType = rowType;
    hub_->setColor(0x000000);
    hub_->setPaintMode(1);
    hub_->setStrokeWidth(CommonUtil::hairLineWidth(*state_));
    ShapeTextPainter painter(state_.get());
    painter.layoutAndDraw(*hub_, shape);
  }
};

TEST_F(ShapePictureTest, EveryKindLooksAsStored) {
  openPage(120.0f, 80.0f);
  // Curves: a slur over the notes, one under them, a tie, and the two halves of a slur that
  // goes on to the next line.
  draw(1, u"", 1, 2, 20, 20, 130, 14);
  draw(-1, u"", 1, 2, 170, 20, 280, 14, -1);
  draw(1, u"~tie", 1, 2, 320, 24, 420, 10);
  draw(1, u"", 1, -1, 20, 70, 130, 14);
  draw(-1, u"", -1, 2, 170, 70, 280, 14);
  // A tuplet bracket, and one on a special row with straight arms.
  draw(9, u"3", 1, 2, 320, 70, 420, 14);
  draw(9, u"5", 1, 2, 20, 120, 130, 14, 0, -1);
  // Wedges: opening, closing, and an opening wedge begun on an earlier line.
  draw(5, u"", 1, 2, 170, 115, 280, 24);
  draw(6, u"", 1, 2, 320, 115, 420, 24);
  draw(5, u"", -1, 2, 20, 160, 130, 24);
  // A bracket over bars with its two hooks, and one without its end hook.
  draw(7, u"1.//2.", 1, 2, 170, 165, 280, 16);
  draw(-7, u"2.//-", 1, 2, 320, 165, 420, 16);
  // A line with its text in the middle, a dashed line with solid ends, a row of trill glyphs.
  draw(8, u"rit.", 1, 2, 20, 215, 130, 20);
  draw(13, u"|//|", 1, 2, 170, 215, 280, 20);
  draw(14, u"", 1, 2, 320, 210, 420, 30);
  // A line with an arrow at its end, and the same drawn from right to left; a number.
  draw(18, u"//>", 1, 2, 20, 275, 120, 16);
  draw(18, u"//>", 1, 2, 270, 275, 180, 16);
  draw(110, u"7", 1, 2, 320, 260, 420, 24);
  expectAsStored("golden_span_shapes");
}

}  // namespace
}  // namespace vexnor
