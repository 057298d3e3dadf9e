// Deleting a paired mark: the rows that made it stop naming it on its side.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/glyph_painter.h"
#include "model/document_settings.h"
#include "model/document_state_fixture.h"
#include "model/element_builder.h"
#include "model/text_block_list.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

constexpr int kStart = GlyphPainter::kStartSide;
constexpr int kEnd = GlyphPainter::kEndSide;

class GlyphPainterRowsTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override {
    DocumentStateTest::SetUp();
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
    // Four rows, each naming a mark kind 7 on both sides.
    for (int i = 0; i < 4; ++i) {
      ItemRecord& row = *rows_.getItem(rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_));
      row.layoutCodeA = 7;
      row.layoutCodeB = 7;
    }
  }
  void TearDown() override {
    rows_.clear();
    blocks_.clearBlocks();
    DocumentStateTest::TearDown();
  }

  // The start-side and end-side codes of every row.
  std::vector<std::vector<int>> codes() const {
    std::vector<std::vector<int>> all;
    for (int i = 0; i < rows_.itemCount(); ++i) {
      all.push_back({rows_.getItem(i)->layoutCodeA, rows_.getItem(i)->layoutCodeB});
    }
    return all;
  }
  void mark(int row, int side, int kind) {
    const float y = 10.0f * static_cast<float>(row);
    painter_.openOrCloseMark(row, side, kind, 0.0f, y, 5.0f, y + 10.0f, true);
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
  GlyphPainter painter_;
};

TEST_F(GlyphPainterRowsTest, TheOpeningAndClosingRowsForgetTheMarkOnItsSide) {
  mark(0, kStart, 1);  // record 0: rows 0..2 on the start side
  mark(2, kStart, -1);
  mark(1, kEnd, 3);  // record 1: rows 1..3 on the end side
  mark(3, kEnd, -3);
  ASSERT_EQ(painter_.getMarkCount(), 2);

  painter_.clearMarkRows(0, rows_);
  EXPECT_EQ(codes(), (std::vector<std::vector<int>>{{0, 7}, {7, 7}, {0, 7}, {7, 7}}));
  painter_.clearMarkRows(1, rows_);
  EXPECT_EQ(codes(), (std::vector<std::vector<int>>{{0, 7}, {7, 0}, {0, 7}, {7, 0}}));
  // The records stay until the next layout.
  EXPECT_EQ(painter_.getMarkCount(), 2);
}

TEST_F(GlyphPainterRowsTest, AnOpenMarkOrAMissingRecordOrRowChangesOnlyWhatExists) {
  mark(1, kStart, 1);  // still open: no end row
  painter_.clearMarkRows(0, rows_);
  EXPECT_EQ(codes(), (std::vector<std::vector<int>>{{7, 7}, {0, 7}, {7, 7}, {7, 7}}));

  rows_.getItem(1)->layoutCodeA = 7;
  for (int index : {-1, 1, 5}) painter_.clearMarkRows(index, rows_);
  painter_.getMark(0)->startRow = 9;  // a row the list does not have
  painter_.clearMarkRows(0, rows_);
  EXPECT_EQ(codes(), (std::vector<std::vector<int>>(4, {7, 7})));
}

}  // namespace
}  // namespace vexnor
