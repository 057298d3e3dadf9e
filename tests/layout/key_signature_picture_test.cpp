// Key signatures drawn with the shipped fonts onto a real image, compared with a stored PNG
// that was checked by eye: treble, bass and alto staves and a numbered row over three bars in
// A, E flat and C sharp, so each change shows its naturals first. VEXNOR_UPDATE_GOLDEN=1
// writes the picture over the stored file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/foundation_texts.h"
#include "layout/staff_geometry.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/label_block.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

// Rows whose staff space is 11: accidentals and clefs at 44.
constexpr float kFontSize = 10.0f;
constexpr float kLineHeight = 55.0f;
constexpr float kLeft = 20.0f;

struct RowShape {
  int type;
  const char16_t* clef;
  const char16_t* clefGlyph;  // SMuFL gClef, fClef, cClef
  int clefPosition;           // the staff position its origin stands on
  float y;                    // the middle of the row's line, handed to the key drawing
};
const RowShape kRows[] = {
    {ItemRecord::kStaffType, texts::kClefTreble, u"\uE050", 2, 70.0f},
    {ItemRecord::kStaffType, texts::kClefBass, u"\uE062", 6, 180.0f},
    {ItemRecord::kStaffType, texts::kClefAlto, u"\uE05C", 4, 290.0f},
    {ItemRecord::kNumberedType, u"", u"", 0, 380.0f},
};
const char16_t* const kKeys[] = {u"0,A", u"0,Eb", u"0,C#"};

class KeySignaturePicture : public test_support::ShippedFontPageTest {
 protected:
  void SetUp() override {
    ShippedFontPageTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
    for (const RowShape& shape : kRows) {
      ItemRecord& row = *rows_.getItem(rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_));
      row.type = shape.type;
      row.fontSize = kFontSize;
      row.lineHeight = kLineHeight;
    }
    for (std::size_t bar = 0; bar < std::size(kKeys); ++bar) {
      bars_.emplace_back();
      for (const RowShape& shape : kRows) {
        auto cell = std::make_unique<ElementRecord>();
        cell->init(state_.get(), hub_.get());
        cell->headerText = shape.clef;
        bars_.back().push_back(std::move(cell));
      }
    }
  }
  void TearDown() override {
    rows_.clear();
    blocks_.clearBlocks();
    ShippedFontPageTest::TearDown();
  }

  // The staff a row's key is drawn on.
  static StaffGeometry staffOf(const RowShape& shape) { return StaffGeometry::around(shape.y, kLineHeight); }
  float staffY(const RowShape& shape, int p) { return staffOf(shape).positionY(p); }

  void drawStaff(const RowShape& shape, float right) {
    hub_->setStrokeWidth(1.0f);
    for (int p = 0; p <= 8; p += 2) hub_->drawLine(kLeft, staffY(shape, p), right, staffY(shape, p));
    hub_->drawLine(right, staffY(shape, 0), right, staffY(shape, 8));
    hub_->pushFont(texts::kKeySymbolFontSpec, staffOf(shape).glyphSize());
    hub_->drawText(shape.clefGlyph, kLeft + 6.0f, staffY(shape, shape.clefPosition));
    hub_->popFont();
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
  std::vector<std::vector<std::unique_ptr<ElementRecord>>> bars_;
};

TEST_F(KeySignaturePicture, KeyChangesLookAsStored) {
  openPage(120.0f, 120.0f);
  std::vector<LabelBlock> labels(std::size(kKeys));
  float x = kLeft + 50.0f;
  std::vector<float> barLines;
  for (std::size_t bar = 0; bar < labels.size(); ++bar) {
    LabelBlock& label = labels[bar];
    label.readFromText(bars_[bar], kKeys[bar], 128);
    const LabelBlock::BarBefore before{bar > 0 ? bars_[bar - 1] : bars_[bar],
                                       bar > 0 ? labels[bar - 1] : label};
    label.layoutKeys(*hub_, rows_, 128, 1.0f, u"C", bar > 0 ? &before : nullptr, bars_[bar]);
    label.shown = true;
    label.x = x;
    const std::vector<Text> oldKeys = CommonUtil::split(label.oldKeys, texts::kKeyRowSeparator);
    const std::vector<Text> newKeys = CommonUtil::split(label.keys, texts::kKeyRowSeparator);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
      label.drawStaffKey(*hub_, *rows_.getItem(static_cast<int>(i)), *bars_[bar][i], newKeys[i], oldKeys[i],
                         x, kRows[i].y);
    }
    x = x + label.width + 40.0f;
    barLines.push_back(x - 15.0f);
  }
  for (const RowShape& shape : kRows) {
    if (shape.type != ItemRecord::kStaffType) continue;
    drawStaff(shape, barLines.back());
    for (float line : barLines) hub_->drawLine(line, staffY(shape, 0), line, staffY(shape, 8));
  }
  expectAsStored("golden_key_signatures");
}

}  // namespace
}  // namespace vexnor
