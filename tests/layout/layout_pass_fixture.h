// A page renderer ready for whole layout passes over the shared test score: a page without
// margins, wide and high unless a test says otherwise, and helpers that build bars whose
// width estimate for line breaking is 130 units each and read back the lines of bars.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "layout/area_record.h"
#include "layout/line_layout_fixture.h"
#include "layout/text_block.h"
#include "model/index_entry.h"

namespace vexnor::test_support {

class LayoutPassTest : public LineLayoutTest {
 public:
  // First and last bar of each line of bars, over all pages in order.
  using Ranges = std::vector<std::pair<int, int>>;

 protected:
  void SetUp() override {
    LineLayoutTest::SetUp();
    renderer_->pageArea = &area_;
    renderer_->pageWidth = 5000.0f;
    renderer_->pageHeight = 1000000.0f;
    freeBlocks_ = 0;
  }

  // One numbered row (made with the first bars) and count bars of one quarter each.
  void buildBars(int count) {
    if (rows_.itemCount() == 0) score_->addRow(0);
    const int first = root_->getPartCount();
    score_->addBars(count);
    for (int b = first; b < first + count; ++b) {
      score_->addEvent(b, 0);
      // (100 + 0) x 1.3 for line breaking.
      score_->bar(b).contentWidth = 100.0f;
      score_->bar(b).tailGap = 0.0f;
    }
  }

  Ranges lineRanges() const {
    Ranges out;
    for (const LayoutLineList& page : renderer_->pages) {
      for (const auto& line : page.lines) {
        if (line->isTextLine == 0) out.emplace_back(line->firstIndex, line->lastIndex);
      }
    }
    return out;
  }

  // An entry of the line index for the key with the 1-based count.
  void setIndexCount(int key, int count) {
    const int i = index_.findOrAdd(0, 0, 0, key);
    index_.currentGroup()[static_cast<std::size_t>(i)]->count = count;
  }

  // A free text block 100 wide with 20 below it, after the free blocks added before and
  // ahead of the rows' name blocks.
  TextBlock& addFreeBlock(float height, int alignment, int rowEnd) {
    const int index = blocks_.insertDefaultBlock(freeBlocks_++);
    TextBlock& block = *blocks_.at(index);
    block.anchorId = 0;
    block.width = 100.0f;
    block.height = height;
    block.spacing = 20.0f;
    block.alignment = alignment;
    block.rowEnd = rowEnd;
    return block;
  }

  AreaRecord area_{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  int freeBlocks_ = 0;
};

}  // namespace vexnor::test_support
