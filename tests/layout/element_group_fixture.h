// A group over a bar of rows with a recording drawing context: each row's cell is given as a
// visible box and a line box, and the drawing's rectangles and discs are read back.
#pragma once

#include <memory>
#include <vector>

#include "layout/bar_edge_cell.h"
#include "layout/element_group.h"
#include "model/document_state_fixture.h"
#include "model/element_builder.h"
#include "model/item_record.h"
#include "model/text_block_list.h"
#include "support/recording_surface.h"

namespace vexnor::test_support {

class ElementGroupTest : public DocumentStateTest {
 protected:
  void SetUp() override {
    DocumentStateTest::SetUp();
    auto surface = std::make_unique<RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
    group_ = std::make_unique<ElementGroup>(state_.get(), hub_.get());
  }
  void TearDown() override {
    group_.reset();
    rows_.clear();
    blocks_.clearBlocks();
    DocumentStateTest::TearDown();
  }

  // A row of the type and kind with its line height; its cell shows the lines from top to
  // top + 40 (visible 10 above and below) and carries the connection code on both sides.
  ItemRecord& addRow(int type, float top, int code = 1, int kind = ItemRecord::kHeadKind) {
    ItemRecord& row = *rows_.getItem(rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_));
    row.type = type;
    row.kind = kind;
    row.lineHeight = 40.0f;
    BarEdgeCell cell;
    cell.visibleBox.set(0.0f, top - 10.0f, 500.0f, top + 50.0f);
    cell.lineBox.set(0.0f, top, 500.0f, top + 40.0f);
    cell.startCode = code;
    cell.endCode = code;
    cells_.push_back(cell);
    return row;
  }

  // The filled rectangles and discs drawn, as (x, y, width, height).
  std::vector<std::vector<double>> shapes(RecordedCall::Kind kind) const {
    std::vector<std::vector<double>> out;
    for (const RecordedCall& call : surface_->calls(kind)) out.push_back(call.args);
    return out;
  }
  std::vector<std::vector<double>> rects() const { return shapes(RecordedCall::Kind::FillRect); }
  std::vector<std::vector<double>> discs() const { return shapes(RecordedCall::Kind::FillOval); }

  TextBlockList blocks_;
  ElementBuilder rows_;
  std::vector<BarEdgeCell> cells_;
  std::unique_ptr<ElementGroup> group_;
  RecordingSurface* surface_ = nullptr;
};

}  // namespace vexnor::test_support
