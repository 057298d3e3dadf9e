// A small score for the edit history: two rows, eight bars whose contents
// differ, the default text blocks, two index entries and a selection. The
// snapshot holds every object's saved text and the selection's levels, so a
// test can tell that an undo put back exactly what was there.
#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/edit_history.h"
#include "engine/edit_record.h"
#include "foundation/text.h"
#include "model/document_root_fixture.h"
#include "model/element_ops.h"
#include "model/index_entry.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/position_record.h"
#include "model/row_list_fixture.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor::test_support {

struct ModelSnapshot {
  std::vector<Text> bars;
  std::vector<Text> rows;
  std::vector<Text> blocks;
  std::vector<Text> entries;
  // The anchor's seven levels first (all -2 without one), then the entries'.
  std::vector<std::array<int, 7>> selection;
  bool operator==(const ModelSnapshot&) const = default;
};

// Names the part that differs, in UTF-8, where a test prints a snapshot.
inline void PrintTo(const ModelSnapshot& s, std::ostream* out) {
  const auto list = [out](const char* name, const std::vector<Text>& texts) {
    *out << "\n" << name << " (" << texts.size() << "):";
    for (const Text& text : texts) *out << "\n  " << toUtf8(text);
  };
  list("bars", s.bars);
  list("rows", s.rows);
  list("blocks", s.blocks);
  list("entries", s.entries);
  *out << "\nselection:";
  for (const auto& levels : s.selection) {
    *out << "\n ";
    for (int level : levels) *out << ' ' << level;
  }
}

class HistoryModelTest : public WithDocumentRoot<RowListTest> {
 protected:
  static constexpr int kBarCount = 8;

  void SetUp() override {
    WithDocumentRoot<RowListTest>::SetUp();
    blocks_.createDefaultBlocks();
    appendRow(0);
    appendRow(0);
    for (int i = 0; i < kBarCount; ++i) {
      root_->insertPart(ElementReader::kAppend, u"4/4");
      // Bar i holds i + 1 quarter events in row 0, so every bar reads differently.
      for (int e = 0; e <= i % 4; ++e) addEvent(i, 0);
    }
    for (int i = 0; i < 2; ++i) {
      IndexEntry& entry = *index_.allEntries()[static_cast<std::size_t>(index_.appendUnreadEntry())];
      entry.count = i + 3;
      // An empty number text would read back as the filler text.
      entry.numberText = u"2.5";
    }
    selection_ = std::make_unique<SelectionList>(*root_, &shapes_, blocks_);
    selection_->togglePath(1, 0, 0, -1, -1);
  }
  void TearDown() override {
    selection_.reset();
    history_.clear();
    history_.setGroupMode(EditHistory::kOwnGroups);
    index_.clear();
    root_->clearParts();
    WithDocumentRoot<RowListTest>::TearDown();
  }

  // As an edit leaves it: the bar laid out again.
  void addEvent(int bar, int row) {
    ElementOps& target = *root_->getPart(bar);
    target.addNodeDefault(row, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), rows_);
    target.layout(rows_);
  }
  Text barText(int bar) const { return root_->getPart(bar)->toPropertyText(); }

  ModelSnapshot snapshot() const {
    ModelSnapshot s;
    for (int i = 0; i < root_->getPartCount(); ++i) s.bars.push_back(barText(i));
    for (int i = 0; i < rows_.itemCount(); ++i) s.rows.push_back(rows_.getItem(i)->toAttributeText());
    for (int i = 0; i < blocks_.size(); ++i) s.blocks.push_back(blocks_.at(i)->toAttributeText());
    for (const auto& entry : index_.allEntries()) s.entries.push_back(entry->toAttributeText());
    std::array<int, 7> levels{-2, -2, -2, -2, -2, -2, -2};
    if (const PositionRecord* anchor = selection_->getAnchor()) anchor->toArray(levels);
    s.selection.push_back(levels);
    for (const PositionRecord& entry : selection_->entries) {
      entry.toArray(levels);
      s.selection.push_back(levels);
    }
    return s;
  }

  void undo() { history_.undo(*root_, rows_, *selection_, blocks_, index_); }

  SpanShapeList shapes_;
  IndexTable index_;
  std::unique_ptr<SelectionList> selection_;
  EditHistory history_;
};

}  // namespace vexnor::test_support
