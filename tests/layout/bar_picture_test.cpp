// A bar of two rows laid out and drawn with the shipped fonts, compared with a stored PNG that
// was checked by eye: a five-line staff opening a line (treble clef, a key of one sharp, 3/4)
// with a chord and two quarters, and a tablature row below it. The bar draws its headers and
// bar lines; the test draws what the page renderer would (the lines of the rows and the
// events' heads) at the places the bar layout gave. VEXNOR_UPDATE_GOLDEN=1 writes the
// picture over the stored file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/text_block_list.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

// SMuFL noteheadBlack.
constexpr char16_t kNoteHead[] = u"\uE0A4";
constexpr float kBarLeft = 12.0f;
constexpr float kBarRight = 440.0f;
constexpr float kStaffMiddle = 62.0f;
constexpr float kTabMiddle = 160.0f;

class BarPictureTest : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
  }
  void TearDown() override {
    bar_.reset();
    rows_.clear();
    blocks_.clearBlocks();
    ShippedFontPageTest::TearDown();
  }

  int addRow(int type, TextView clef, float fontSize) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    ItemRecord& row = *rows_.getItem(index);
    row.type = type;
    row.clef = Text(clef);
    row.fontSize = fontSize;
    row.applyFont(hub_.get());
    return index;
  }

  // The cell's boxes as the page layout sets them: its line system centred on middle.
  void place(int row, float middle) {
    ElementRecord& cell = *bar_->getRecord(row);
    const float h = rows_.getItem(row)->lineHeight;
    cell.box.set(kBarLeft, middle - h / 2.0f - 10.0f, kBarRight, middle + h / 2.0f + 10.0f);
    cell.textBox.set(kBarLeft, middle - h / 2.0f, kBarRight, middle + h / 2.0f);
    cell.headerFlag = true;
    // Bar lines on both sides of the row.
    cell.flagValue = 1;
    // The cell shows its row's clef (header item 1), as a document's cells do.
    cell.findHeaderItem(ElementRecord::kClefItem)->nameText = rows_.getItem(row)->clef;
  }

  void drawLines(float middle, int count, float gap, float right) {
    hub_->setStrokeWidth(1.0f);
    const float top = middle - gap * static_cast<float>(count - 1) / 2.0f;
    for (int i = 0; i < count; ++i) {
      hub_->drawLine(kBarLeft, top + gap * static_cast<float>(i), right, top + gap * static_cast<float>(i));
    }
  }

  // Black heads at the staff steps (0 the bottom line) with a stem up from the lowest.
  void drawChord(float x, const std::vector<int>& steps, float space) {
    const float bottom = kStaffMiddle + 2.0f * space;
    hub_->setFont(texts::kFontSymbol);
    hub_->setFontSize(4.0f * space);
    for (int step : steps) hub_->drawText(kNoteHead, x, bottom - space * static_cast<float>(step) / 2.0f);
    const float headWidth = static_cast<float>(hub_->getTextWidth(kNoteHead));
    const float lowest = bottom - space * static_cast<float>(steps.front()) / 2.0f;
    const float highest = bottom - space * static_cast<float>(steps.back()) / 2.0f;
    hub_->setStrokeWidth(1.0f);
    hub_->drawLine(x + headWidth - 1.0f, highest - 3.5f * space, x + headWidth - 1.0f, lowest);
  }

  void drawFret(float x, int string, TextView fret, float gap) {
    const float y = kTabMiddle - 2.5f * gap + gap * static_cast<float>(string - 1);
    hub_->setFont(texts::kFontPlainText);
    hub_->setFontSize(gap * 1.4f);
    const float w = static_cast<float>(hub_->getTextWidth(fret));
    const float fh = static_cast<float>(hub_->getFontHeight());
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(x - 1.0f, y - fh / 2.0f, x + w + 1.0f, y + fh / 2.0f);
    hub_->setColor(0x000000);
    hub_->drawText(fret, x, y + fh / 2.0f);
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
  std::unique_ptr<ElementOps> bar_;
};

TEST_F(BarPictureTest, AStaffWithClefKeyTimeAndAChordOverTablatureLooksAsStored) {
  openPage(120.0f, 60.0f);
  const int staff = addRow(ItemRecord::kStaffType, texts::kClefTreble, 14.0f);
  const int tab = addRow(-2, texts::kRowDefaultClefA, 14.0f);
  bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"3/4");
  bar_->insertRecord(staff);
  bar_->insertRecord(tab);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(
        bar_->addNode(staff, ElementOps::kAppend, 0, 0, 0, 0, 0, u"_;_;o;_;o;_;o;_;_", Text(), rows_, 9),
        nullptr);
    ASSERT_NE(bar_->addNode(tab, ElementOps::kAppend, 0, 0, 0, 0, 0, u"_;_;3;_;2;_", Text(), rows_, 6),
              nullptr);
  }
  bar_->label.readFromText(bar_->cells, u"0,G", bar_->timeSignature.unitLength);
  place(staff, kStaffMiddle);
  place(tab, kTabMiddle);
  bar_->layout(rows_);
  bar_->drawLabel(rows_, u"C", nullptr);

  // What the page layout gives a line's first bar.
  const float h = rows_.getItem(staff)->lineHeight;
  const float space = h / 5.0f;
  bar_->linePosition = 0;
  bar_->nameColumn = rows_.getItem(staff)->headWidth;
  bar_->labelWidth = bar_->label.offset + bar_->label.width;
  bar_->timeSignatureColumn = bar_->timeSignatureWidth;
  bar_->leadGap = bar_->standardLeadGap;
  bar_->openingGroup.effectiveStyle = 1;
  bar_->closingGroup.effectiveStyle = 1;
  bar_->updateWidth();
  bar_->secondBox.set(kBarLeft, kStaffMiddle - h / 2.0f, kBarLeft + bar_->fullWidth(), kTabMiddle + h / 2.0f);
  const float headers = kBarLeft + bar_->tailGap + bar_->nameColumn;
  bar_->label.x = headers + bar_->timeSignatureColumn;
  bar_->label.shown = true;

  drawLines(kStaffMiddle, 5, space, bar_->secondBox.x2);
  drawLines(kTabMiddle, 6, 0.8f * h / 5.0f, bar_->secondBox.x2);
  bar_->drawBar(*hub_, 0, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});

  // The events at the room the layout gave them, after the headers.
  float x = headers + bar_->labelWidth + bar_->timeSignatureColumn + bar_->leadGap;
  const ElementRecord& staffCell = *bar_->getRecord(staff);
  for (const auto& event : staffCell.events) {
    drawChord(x, {2, 4, 6}, space);
    drawFret(x + space * 0.2f, 3, u"3", 0.8f * h / 5.0f);
    drawFret(x + space * 0.2f, 5, u"2", 0.8f * h / 5.0f);
    x += event->width;
  }
  bar_->drawBar(*hub_, 1, rows_, false, 0.0f, 0.0f, BarEdgeFlags{});

  expectAsStored("golden_bar");
}

}  // namespace
}  // namespace vexnor
