// The bar-line styles on a system of two staves and a tablature row, with bar numbers and a
// rehearsal letter, drawn with the shipped
// fonts onto a real image and compared with a stored PNG that was checked by eye;
// VEXNOR_UPDATE_GOLDEN=1 writes the picture over the stored file instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_hub.h"
#include "layout/element_group.h"
#include "model/element_builder.h"
#include "model/item_record.h"
#include "model/text_block_list.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

const std::string kGolden = std::string(VEXNOR_TEST_DATA) + "/layout/golden_bar_lines.png";

constexpr float kScale = 1.0f;
constexpr float kLeft = 40.0f;
constexpr float kBarWidth = 110.0f;
constexpr int kBarCount = 5;

// A staff of five lines 21 apart and a tablature row of six lines 15 apart; the row heights
// put the repeat dots in the middle spaces.
struct RowShape {
  int type;
  float top;
  int lines;
  float spacing;
  float rowHeight;
  int startMark;
};
const RowShape kRows[] = {
    {-3, 90.0f, 5, 21.0f, 84.0f / 2.24f, GlyphPainter::kBraceKind},
    {-3, 220.0f, 5, 21.0f, 84.0f / 2.24f, -GlyphPainter::kBraceKind},
    {-1, 350.0f, 6, 15.0f, 4.5f * 15.0f, 0},
};

// Each bar's start and end style: the first bar opens with a repeat at the line start, the
// fourth ends with a repeat that meets the repeat start of the last.
struct BarStyles {
  int start;
  int end;
};
const BarStyles kBars[kBarCount] = {{4, 2}, {0, 6}, {1, 7}, {1, 5}, {4, 3}};

class BarLinePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts_ = std::make_unique<test_support::ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    blocks_.setContext(nullptr, hub_.get());
    rows_.drawingContext = hub_.get();
    for (const RowShape& shape : kRows) {
      ItemRecord& row = *rows_.getItem(rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_));
      row.type = shape.type;
      row.kind = ItemRecord::kHeadKind;
      row.lineHeight = shape.rowHeight;
      row.layoutCodeA = shape.startMark;
      const float bottom = shape.top + static_cast<float>(shape.lines - 1) * shape.spacing;
      BarEdgeCell cell;
      cell.visibleBox.set(0.0f, shape.top - 10.0f, 1.0f, bottom + 10.0f);
      cell.lineBox.set(0.0f, shape.top, 1.0f, bottom);
      cell.startCode = 1;
      cell.endCode = 1;
      cells_.push_back(cell);
    }
  }
  void TearDown() override {
    rows_.clear();
    blocks_.clearBlocks();
  }

  void drawStaffLines() {
    const float right = kLeft + kBarWidth * kBarCount;
    for (const RowShape& shape : kRows) {
      for (int i = 0; i < shape.lines; ++i) {
        const float y = shape.top + static_cast<float>(i) * shape.spacing;
        hub_->drawRect(kLeft, y, right, y + 1.0f);
      }
    }
  }

  void drawBars() {
    std::vector<std::unique_ptr<ElementGroup>> groups;
    for (int bar = 0; bar < kBarCount; ++bar) {
      const float x = kLeft + kBarWidth * static_cast<float>(bar);
      auto start = std::make_unique<ElementGroup>(nullptr, hub_.get());
      auto end = std::make_unique<ElementGroup>(nullptr, hub_.get());
      for (ElementGroup* group : {start.get(), end.get()}) {
        group->through = 1;
        group->barStyle = group == start.get() ? kBars[bar].start : kBars[bar].end;
        group->effectiveStyle = group->barStyle;
        group->measureStyle(kScale);
      }
      const bool joinedBefore = bar > 0 && ElementGroup::isRepeatJoin(kBars[bar - 1].end, kBars[bar].start);
      const bool joinedAfter =
          bar + 1 < kBarCount && ElementGroup::isRepeatJoin(kBars[bar].end, kBars[bar + 1].start);
      start->layoutAndDraw(x, *hub_, cells_, false, bar, rows_, false, bar == 0, joinedBefore, kScale);
      // Bar numbers from the second bar on, a rehearsal letter at the third.
      start->numberPart.size = 20.0f;
      start->letterPart.size = 24.0f;
      start->prepareParts(*hub_, kScale, nullptr);
      if (bar > 0) start->drawNumberPart(*hub_, x, bar + 1, kScale, false);
      if (bar == 2) start->drawLetterPart(*hub_, x, 1, kScale, false);
      end->layoutAndDraw(x + kBarWidth - end->width, *hub_, cells_, true, bar, rows_, false, false,
                         joinedAfter, kScale);
      groups.push_back(std::move(start));
      groups.push_back(std::move(end));
    }
  }

  std::unique_ptr<test_support::ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;
  TextBlockList blocks_;
  ElementBuilder rows_;
  std::vector<BarEdgeCell> cells_;
};

TEST_F(BarLinePicture, StylesOnASystem) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  ASSERT_TRUE(hub_->setSize(166.0f, 120.0f));
  hub_->setColor(0xFFFFFF);
  hub_->drawRect(0, 0, static_cast<float>(hub_->image()->width()),
                 static_cast<float>(hub_->image()->height()));
  hub_->setColor(0x000000);
  drawStaffLines();
  drawBars();
  test_support::expectLikeGolden(*hub_->image(), kGolden);
}

}  // namespace
}  // namespace vexnor
