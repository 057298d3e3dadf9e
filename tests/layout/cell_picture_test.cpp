// Cells laid out and drawn with the shipped fonts onto a real image, compared with a stored
// PNG that was checked by eye: a chord of three numbered notes, a dotted eighth of a rhythm
// row with its flag stroke, and a tablature cell on its six strings. VEXNOR_UPDATE_GOLDEN=1
// writes the picture over the stored file.
#include <gtest/gtest.h>

#include <array>

#include "graphics/unit_drawing.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_record.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

constexpr float kTop = 60.0f;

class CellPictureTest : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cell_.init(state_.get(), hub_.get());
  }

  // An event of the cell in the plain note font, laid out for the row type.
  LayoutNode& event(int rowType, int valueCode, int dots, TextView pitches, int heads) {
    LayoutNode& node =
        cell_.insertNode(rowType, ElementRecord::kAppend, valueCode, 0, dots, 0, 0, 0, pitches, u"", heads);
    for (const auto& part : node.parts) part->fontSpec = texts::kFontPlainText;
    node.layout(60.0f, rowType, 36.0f, {}, u"", 512, u"", u"");
    return node;
  }

  void drawHead(ElementPainter& head, const LayoutNode& node, float x, float y, int rowType) {
    ElementPainter::NoteDrawing at;
    at.x = x;
    at.y = y;
    at.nextX = x;
    at.dotCount = node.dots;
    at.dotWidth = node.dotRoom;
    at.columnWidth = head.mainWidth;
    at.rowType = rowType;
    at.valueCode = node.valueCode;
    hub_->setPaintMode(0);
    head.drawNotePart(*hub_, at);
  }

  ElementRecord cell_;
};

TEST_F(CellPictureTest, ChordDottedNoteAndTablatureLookAsStored) {
  openPage(100.0f, 30.0f);

  // A chord of 1, 3 and 5: the main head at the bottom, the others stacked above it.
  LayoutNode& chord = event(0, 0, 0, u"1;3;5", 3);
  float y = kTop;
  for (int i = chord.partCount() - 1; i >= 0; --i) {
    ElementPainter& head = *chord.parts[static_cast<std::size_t>(i)];
    drawHead(head, chord, 30.0f, y, 0);
    y = y - 1.2f * head.topExtent;
  }

  // A dotted eighth of a rhythm row: its flag stroke above the digit, the dot in its room.
  LayoutNode& dotted = event(1, 1, 1, u"6", 1);
  dotted.columnWidth = dotted.width;
  std::array<float, 2> previous = {0.0f, 0.0f};
  const float flagTop = kTop - 40.0f;
  hub_->setColor(0x000000);
  dotted.drawStemAndFlags(*hub_, 110.0f, flagTop, previous, 36.0f, 1, true, 0);
  // The stroke ends where the dot's room begins: the dot goes in its middle, half way down the digit.
  const float dotX = previous[0] + dotted.dotRoom * 1.5f;
  UnitDrawing::drawDotRight(*state_, *hub_, dotX, flagTop + dotted.mainPart->fontHeight, 36.0f * 0.6f);

  // A tablature cell: frets 3 and 2 on the third and fifth strings, free strings elsewhere.
  constexpr float kStringGap = 12.0f;
  constexpr float kTabLeft = 210.0f;
  constexpr float kTabTop = 40.0f;
  hub_->setStrokeWidth(1.0f);
  for (int s = 0; s < 6; ++s) {
    hub_->drawLine(kTabLeft, kTabTop + s * kStringGap, kTabLeft + 120.0f, kTabTop + s * kStringGap);
  }
  LayoutNode& tab = event(-2, 0, 0, u"_;_;3;_;2;_", 6);
  // The heads run from the lowest string up: the last part is string 1.
  for (int i = 0; i < tab.partCount(); ++i) {
    ElementPainter& head = *tab.parts[static_cast<std::size_t>(i)];
    if (head.nameText == texts::kPlaceholderHeadText) continue;
    const float stringY = kTabTop + static_cast<float>(tab.partCount() - 1 - i) * kStringGap;
    // The string is broken behind the fret number.
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(kTabLeft + 48.0f, stringY - 2.0f, kTabLeft + 52.0f + head.mainWidth, stringY + 2.0f);
    hub_->setColor(0x000000);
    drawHead(head, tab, kTabLeft + 50.0f, stringY - head.topExtent / 2.0f, -2);
  }

  expectAsStored("golden_cell");
}

}  // namespace
}  // namespace vexnor
