// Test scores built through the model: rows first, then bars (a bar gets one cell per row
// that exists when it is added), events in a cell, and parts of an event by kind. Boxes
// are laid out on a plain grid (placeBoxes) so that the page layout's results can be read
// as numbers. Shared by the layout tests and the tests of the line, page and export
// passes above them.
//
// Use it through ScoreTest (a document root on a recording drawing context), or make a
// ScoreBuilder over a root, row list and block list of your own:
//
//   const int row = score_.addRow(0);
//   score_.addBars(2);
//   LayoutNode& note = score_.addEvent(0, row);
//   const PositionRecord slur = score_.addPart(0, row, 0, 5, u"~bow");  // above the main part
//   score_.placeBoxes();
#pragma once

#include <memory>

#include "foundation/text.h"
#include "layout/element_painter.h"
#include "model/document_root_fixture.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"
#include "model/row_list_fixture.h"
#include "model/text_block_list.h"
#include "support/recording_surface.h"

namespace vexnor::test_support {

class ScoreBuilder {
 public:
  // Where a new part goes: above the event's main part (before it in the part list) or
  // below it (after it).
  enum class Side { kAbove, kBelow };

  static constexpr float kBarWidth = 400.0f;
  static constexpr float kEventWidth = 50.0f;
  static constexpr float kRowHeight = 100.0f;

  ScoreBuilder(ElementReader& root, ElementBuilder& rows, TextBlockList& blocks)
      : root_(root), rows_(rows), blocks_(blocks) {}

  // A row of the type; returns its index. Add rows before bars.
  int addRow(int type) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    rows_.getItem(index)->type = type;
    rows_.renumberItems();
    return index;
  }
  // Appends count bars of the time signature.
  void addBars(int count, TextView timeSignature = u"4/4") {
    for (int i = 0; i < count; ++i) root_.insertPart(ElementReader::kAppend, timeSignature);
  }
  ElementOps& bar(int index) const { return *root_.getPart(index); }
  ElementRecord& cell(int barIndex, int row) const { return *bar(barIndex).getRecord(row); }
  LayoutNode& event(int barIndex, int row, int index) const {
    return *cell(barIndex, row).events[static_cast<std::size_t>(index)];
  }

  // Appends an event of the value code (0 a quarter) to the cell, laid out with its bar.
  LayoutNode& addEvent(int barIndex, int row, int valueCode = 0) {
    ElementOps& b = bar(barIndex);
    LayoutNode* node = b.addNodeDefault(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, u"5", Text(), rows_);
    b.layout(rows_);
    return node != nullptr ? *node : *cell(barIndex, row).events.back();
  }

  // A part of the kind on the event, above or below its main part; its position.
  PositionRecord addPart(int barIndex, int row, int eventIndex, int kind, TextView text = {},
                         Side side = Side::kAbove) {
    LayoutNode& node = event(barIndex, row, eventIndex);
    const int position = side == Side::kAbove ? LayoutNode::kFront : LayoutNode::kAppend;
    node.addPart(position, kind, 0, 0, text);
    node.mainPart = nullptr;
    node.findMainPart();
    const int index = side == Side::kAbove ? 0 : node.partCount() - 1;
    return at(barIndex, row, eventIndex, index);
  }

  ElementPainter& part(const PositionRecord& position) const {
    return *event(position.barIndex, position.rowIndex, position.eventIndex).getPart(position.partIndex);
  }

  // Gives every part of every event the height (its extent below its top) and width.
  void setPartSizes(float height, float width) const {
    forEachEvent([&](LayoutNode& node) {
      for (const auto& p : node.parts) {
        p->bottomExtent = height;
        p->mainWidth = width;
      }
    });
  }

  // Bars side by side, kBarWidth wide; rows kRowHeight apart; events kEventWidth apart
  // from their cell's left edge, each event's start column its index in the line.
  void placeBoxes() const {
    int column = 0;
    for (int b = 0; b < root_.getPartCount(); ++b) {
      ElementOps& current = bar(b);
      const float left = kBarWidth * static_cast<float>(b);
      current.box.set(left, 0.0f, left + kBarWidth, kRowHeight * static_cast<float>(rows_.itemCount()));
      for (int r = 0; r < static_cast<int>(current.cells.size()); ++r) {
        ElementRecord& c = *current.cells[static_cast<std::size_t>(r)];
        const float top = kRowHeight * static_cast<float>(r);
        c.box.set(left, top, left + kBarWidth, top + kRowHeight);
        for (std::size_t k = 0; k < c.events.size(); ++k) {
          LayoutNode& node = *c.events[k];
          const float x = left + kEventWidth * static_cast<float>(k);
          node.box.set(x, top, x + kEventWidth, top + kRowHeight);
          node.width = kEventWidth;
          node.startColumn = column + static_cast<int>(k);
        }
      }
      column += 100;
    }
  }

  static PositionRecord at(int barIndex, int row, int eventIndex, int part) {
    PositionRecord position;
    position.barIndex = barIndex;
    position.rowIndex = row;
    position.eventIndex = eventIndex;
    position.partIndex = part;
    return position;
  }

 private:
  template <typename F>
  void forEachEvent(F f) const {
    for (int b = 0; b < root_.getPartCount(); ++b) {
      for (const auto& c : bar(b).cells) {
        for (const auto& node : c->events) f(*node);
      }
    }
  }

  ElementReader& root_;
  ElementBuilder& rows_;
  TextBlockList& blocks_;
};

// A document root on a recording drawing context with a score builder over it.
class ScoreTest : public WithDocumentRoot<RowListTest> {
 protected:
  void SetUp() override {
    WithDocumentRoot::SetUp();
    state_->zoom = 5.0f;
    auto surface = std::make_unique<RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    score_ = std::make_unique<ScoreBuilder>(*root_, rows_, blocks_);
  }
  void TearDown() override {
    score_.reset();
    WithDocumentRoot::TearDown();
  }

  // A fresh, empty document: for tables of cases that each build their own score.
  void startOver() {
    TearDown();
    SetUp();
  }

  std::unique_ptr<ScoreBuilder> score_;
  RecordingSurface* surface_ = nullptr;
};

}  // namespace vexnor::test_support
