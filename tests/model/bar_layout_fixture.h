// A bar on a recording drawing context, with rows appended one by one: what
// the tests of the bar layout and the bar drawing start from.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "foundation/foundation_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/row_list_fixture.h"
#include "support/recording_surface.h"

namespace vexnor::test_support {

// Bars laid out on a recording drawing context at a size unit that makes an
// event's unit (twice its main part's font-relative size) 10 for size 36.
class BarLayoutTest : public RowListTest {
 protected:
  void SetUp() override {
    RowListTest::SetUp();
    state_->zoom = 5.0f;
    auto surface = std::make_unique<RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    bar_ = std::make_unique<ElementOps>(*state_, *hub_, u"4/4");
  }
  void TearDown() override {
    bar_.reset();
    RowListTest::TearDown();
  }

  // Appends a row of the type (a member of the last head row for types 1
  // and 3) with a cell in the bar.
  int appendRow(int type) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    ItemRecord& row = *rows_.getItem(index);
    row.type = type;
    if (ItemRecord::isTypeOneOrThree(type)) {
      row.groupId = headId_;
      row.kind = ItemRecord::kAttachedKind;
    } else {
      headId_ = row.id;
    }
    bar_->insertRecord(index);
    return index;
  }

  void fill(int row, const std::vector<int>& codes, int zeroKind = 0) {
    for (int code : codes) {
      ASSERT_NE(bar_->addNodeDefault(row, ElementOps::kAppend, code, 0, 0, 0, zeroKind, u"5", Text(), rows_),
                nullptr);
    }
  }

  ElementRecord& cell(int row) const { return *bar_->getRecord(row); }
  LayoutNode& event(int row, int index) const { return *cell(row).events[static_cast<std::size_t>(index)]; }

  std::vector<float> widths(int row) const {
    std::vector<float> out;
    for (const auto& event : cell(row).events) out.push_back(event->width);
    return out;
  }
  // Where each event of the row starts, in the widths the layout gave.
  std::vector<float> starts(int row) const {
    std::vector<float> out;
    float x = 0.0f;
    for (const auto& event : cell(row).events) {
      out.push_back(x);
      x += event->width;
    }
    return out;
  }

  // Each event's start in time (its onset) and in the room the layout gave,
  // the cell's end included.
  std::map<int, float> onsets(int row) const {
    std::map<int, float> out;
    int t = 0;
    float x = 0.0f;
    for (const auto& event : cell(row).events) {
      out[t] = x;
      t += event->effectiveDuration;
      x += event->width;
    }
    out[t] = x;
    return out;
  }

  std::int64_t headId_ = 0;
  std::unique_ptr<ElementOps> bar_;
  RecordingSurface* surface_ = nullptr;
};

}  // namespace vexnor::test_support
