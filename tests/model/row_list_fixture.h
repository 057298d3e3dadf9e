// A document state with an empty row list and the text block list its rows
// link their name blocks into; both are emptied before the state goes.
#pragma once

#include "model/document_state_fixture.h"
#include "model/element_builder.h"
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
  void TearDown() override {
    rows_.clear();
    blocks_.clearBlocks();
    DocumentStateTest::TearDown();
  }

  TextBlockList blocks_;
  ElementBuilder rows_;
};

}  // namespace vexnor::test_support
