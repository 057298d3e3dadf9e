// A document state with a row list and the text block list its rows link to:
// what cells and bars need of their rows.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document_state_fixture.h"
#include "model/element_builder.h"
#include "model/item_record.h"
#include "model/text_block_list.h"

namespace vexnor::test_support {

class RowListTest : public DocumentStateTest {
 protected:
  void SetUp() override {
    DocumentStateTest::SetUp();
    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
  }
  // Appends default rows of the kinds; a kind-2 or kind-1 row joins the group
  // of the last kind-0 row before it.
  void appendRows(const std::vector<int>& kinds) {
    std::int64_t headId = 0;
    for (int kind : kinds) {
      ItemRecord& row = *rows_.getItem(rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_));
      row.kind = kind;
      if (kind == 0) headId = row.id;
      if (kind != 0 && headId > 0) row.groupId = headId;
    }
    rows_.renumberItems();
  }

  void TearDown() override {
    rows_.clear();
    blocks_.clearBlocks();
    DocumentStateTest::TearDown();
  }

  // A default row of the type, appended; returns its index.
  int appendRow(int type) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    rows_.getItem(index)->type = type;
    return index;
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
};

}  // namespace vexnor::test_support
