// A page renderer wired to the shared test score: what the tests of line records, line
// measuring and column placement start from. Lines are fetched through the renderer's line
// cache, as the layout pass does.
#pragma once

#include <memory>

#include "layout/page_renderer.h"
#include "layout/score_builder.h"
#include "model/index_table.h"
#include "model/selection_list.h"

namespace vexnor::test_support {

class LineLayoutTest : public ScoreTest {
 protected:
  void SetUp() override {
    ScoreTest::SetUp();
    selection_ = std::make_unique<SelectionList>(*root_, nullptr, blocks_);
    renderer_ = std::make_unique<PageRenderer>();
    renderer_->reader = root_.get();
    renderer_->rows = &rows_;
    renderer_->textBlocks = &blocks_;
    renderer_->indexTable = &index_;
    renderer_->appState = state_.get();
    renderer_->hub = hub_.get();
    renderer_->selection = selection_.get();
    renderer_->settings = settings_.get();
  }
  void TearDown() override {
    renderer_.reset();
    selection_.reset();
    index_.clear();
    ScoreTest::TearDown();
  }

  // The line of bars first..last at top, measured when the cache hands it out dirty.
  std::shared_ptr<LayoutLine> line(int key, int first, int last, float top = 0.0f,
                                   const LayoutLine* previous = nullptr) {
    std::shared_ptr<LayoutLine> l = renderer_->takeLine(key, first, last, top, previous);
    if (l->dirty) renderer_->measureLine(top, first, last, key, *l, previous);
    return l;
  }
  // Every bar's changed flag cleared, as after a layout pass.
  void settleBars() {
    for (int b = 0; b < root_->getPartCount(); ++b) score_->bar(b).relaidOut = false;
  }

  IndexTable index_;
  std::unique_ptr<SelectionList> selection_;
  std::unique_ptr<PageRenderer> renderer_;
};

}  // namespace vexnor::test_support
