// Input edits at the selection: one input text applied to every selected
// object of the kinds a selector names, recorded as one input edit.
#include "engine/edits/input_edit.h"

#include <algorithm>
#include <optional>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/input_edit_lists.h"
#include "engine/score_document.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "engine/selector_words.h"
#include "engine/status_overlay.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace words = selector_words;

namespace {

bool holds(TextView text, TextView marker) { return text.find(marker) != TextView::npos; }

}  // namespace

struct InputEdit::Pass {
  Pass(TextView selectorText, TextView inputText, bool record)
      : selector(selectorText), input(inputText), lists(record) {}

  TextView selector;
  TextView input;
  InputEditLists lists;
  Text description;
  SelectionPath path = unsetSelectionPath();
  const PositionRecord* entry = nullptr;
  bool rebuildAll = false;
  bool advance = false;
  bool reselect = true;
};

void InputEdit::run(TextView selector, TextView input, bool record) {
  // A bar appended when the input fills the last one is undone together
  // with the input; a caller's open group is joined as it is.
  std::optional<EditGroupScope> group;
  if (record && doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  const std::int64_t start = engine_.clock_.nowMillis();
  Pass pass(selector, input, record);
  bool busyShown = false;
  const int barsBefore = doc_.root.getPartCount();

  if (words::has(selector, texts::kRefreshWord)) {
    doc_.selection.clear();
    engine_.applyFonts();
    pass.rebuildAll = true;
  } else {
    for (int i = 0; i < doc_.selection.size(); ++i) {
      if (!busyShown && engine_.clock_.nowMillis() - start > texts::kBusyAfterMillis) {
        // Posted without the overlay's pause: the model lock is held.
        if (engine_.links_.overlay != nullptr) engine_.links_.overlay->postBusyText(texts::kBusyText);
        busyShown = true;
      }
      applyToEntry(pass, i);
    }
  }
  const int barsAfter = doc_.root.getPartCount();

  layoutTouchedBars(pass);

  if (doc_.selection.size() == 1) {
    SelectionPath path = unsetSelectionPath();
    doc_.selection.getAnchorPath(path);
    if (pass.advance) engine_.advanceIfBarFull(path);
    if (pass.reselect) {
      doc_.selection.clear();
      engine_.selectPosition(path[0], path[1], path[2], path[3], path[4]);
    }
  }
  if (record) {
    // Older in the group than the input record, so undone after it: the bars
    // and entries are first read back, then the count is set right.
    recordAddedOrRemoved(pass.lists, barsBefore, barsAfter);
    doc_.history.record(EditKind::kInputEdit, pass.lists.slots(), doc_.selection);
  }
  engine_.markChanged();
}

void InputEdit::layoutTouchedBars(const Pass& pass) {
  if (pass.rebuildAll) {
    for (int i = 0; i < doc_.root.getPartCount(); ++i) doc_.root.getPart(i)->layout(doc_.rows);
  } else {
    for (int index : pass.lists.touchedBars()) {
      if (ElementOps* bar = doc_.root.getPart(index)) bar->layout(doc_.rows);
    }
  }
}

void InputEdit::recordAddedOrRemoved(const InputEditLists& lists, int barsBefore, int barsAfter) {
  if (!lists.createdEntries().empty()) {
    EditSlots created;
    created.entryIndices = lists.createdEntries();
    doc_.history.record(EditKind::kEntriesInserted, std::move(created), doc_.selection);
  }
  if (barsAfter == barsBefore) return;
  // A time signature poured the events into more or fewer bars. Which bars
  // went or came does not matter: every bar from the first changed one on is
  // recorded (a bar input records every bar from its own on), so only the
  // count is set right here, at the end of the score.
  EditSlots bars;
  if (barsAfter > barsBefore) {
    for (int i = barsBefore; i < barsAfter; ++i) EditSlots::addIndex(bars.barIndices, i);
    doc_.history.record(EditKind::kBarsInserted, std::move(bars), doc_.selection);
  } else {
    for (int i = barsBefore - 1; i >= barsAfter; --i) {
      EditSlots::addIndex(bars.barIndices, i);
      EditSlots::addItem(bars.barTexts, lists.savedBarText(i));
    }
    doc_.history.record(EditKind::kBarsDeleted, std::move(bars), doc_.selection);
  }
}

void InputEdit::applyToEntry(Pass& pass, int entry) {
  pass.description = doc_.selection.describeEntry(entry);
  pass.path = unsetSelectionPath();
  doc_.selection.getEntryPath(entry, pass.path);
  pass.entry = doc_.selection.get(entry);
  const TextView d = pass.description;
  const TextView s = pass.selector;

  if (words::both(d, s, texts::kSelectedTextBlock)) {
    const int k = pass.entry->textBlockIndex;
    TextBlock* block = doc_.textBlocks.at(k);
    if (block != nullptr && pass.lists.addBlock(k, block->toAttributeText())) {
      doc_.textBlocks.applyToBlock(k, pass.input);
      const Text setting = block->name + texts::kSettingsKeySeparator + block->templateText;
      if (holds(pass.input, texts::kTypedInputMarker) && !holds(setting, texts::kSettingsExclusionMarker)) {
        engine_.applySettingsTextPlain(setting);
      }
    }
    doc_.rows.renumberItems();
    pass.reselect = false;
  } else if (words::both(d, s, texts::kSelectedShape)) {
    const int index = pass.entry->shapeIndex;
    if (const ShapeTextPainter* shape = doc_.spanShapes.getShape(index)) {
      // Both ends' bars, read before the shape changes them.
      pass.lists.addBar(shape->startPos.barIndex, doc_.root);
      pass.lists.addBar(shape->endPos.barIndex, doc_.root);
      doc_.spanShapes.readFromText(index, pass.input, doc_.root);
      pass.reselect = false;
    }
  } else if (words::both(d, s, texts::kSelectedRow)) {
    applyRowInput(pass, pass.path[1]);
  } else if ((words::has(d, texts::kSelectedRow) || words::has(d, texts::kSelectedBar)) &&
             words::has(s, texts::kLineEntryWord)) {
    applyLineEntryInput(pass);
  } else if (words::has(d, texts::kSelectedRow) && words::has(s, texts::kCellWord)) {
    applyCellInput(pass);
  } else if (words::both(d, s, texts::kSelectedBar)) {
    applyBarInput(pass);
  } else if (words::has(d, texts::kSelectedGroup) && words::has(s, texts::kGroupTargetWord)) {
    applyGroupInput(pass);
  } else if (words::both(d, s, texts::kSelectedEvent)) {
    applyEventInput(pass);
  }
}

void InputEdit::applyCellInput(Pass& pass) {
  const int bar = pass.path[0];
  const int row = pass.path[1];
  pass.lists.addBar(bar, doc_.root);
  ElementOps* target = doc_.root.getPart(bar);
  ElementRecord* cell = target != nullptr ? target->getRecord(row) : nullptr;
  if (cell != nullptr && pass.lists.addCell(bar, row)) {
    cell->applyAttributes(pass.input, doc_.rows.getItem(row), doc_.rows.getItemType(row) != 0);
  }
}

void InputEdit::applyBarInput(Pass& pass) {
  const TextView d = pass.description;
  int bar = pass.path[0];
  if (words::has(d, texts::kSelectedGroup) && pass.path[1] == PositionRecord::kOpeningGroup && bar > 0) {
    // The opening group of a bar stands for the previous bar's end.
    --bar;
  }
  // Applied once per bar, also without recording (an apply-only message).
  if (doc_.root.getPart(bar) != nullptr && pass.lists.addBarInput(bar)) {
    // Every bar the input may reach is recorded before it changes, so that
    // the undo also gives back bars the time signature poured into.
    switch (ElementReader::barPropertiesReach(pass.input)) {
      case ElementReader::BarPropertiesReach::kThisBar:
        break;
      case ElementReader::BarPropertiesReach::kFollowingBars:
        pass.lists.addBarsFrom(bar, doc_.root);
        break;
      case ElementReader::BarPropertiesReach::kEveryBar:
        pass.lists.addBarsFrom(0, doc_.root);
        break;
    }
    pass.lists.addBar(bar, doc_.root);
    doc_.root.applyBarPropertiesText(bar, pass.path[1], pass.input);
  }
}

void InputEdit::applyRowInput(Pass& pass, int row) {
  TextView command = pass.input;
  if (command.starts_with(texts::kGroupHeadPrefix)) {
    command.remove_prefix(TextView(texts::kGroupHeadPrefix).size());
    const ItemRecord* item = doc_.rows.getItem(row);
    if (item == nullptr) return;
    row = doc_.rows.findIndexById(item->groupId > 0 ? item->groupId : item->id);
  }
  if (row < 0 || !pass.lists.addRows(row, doc_.rows)) return;
  // A row command reaches the row's cells in every bar.
  if (pass.lists.recording()) pass.lists.addAllBars(doc_.root);
  if (doc_.rows.applyItemCommand(row, command, doc_.root)) pass.rebuildAll = true;
  engine_.clearPageLines();
}

void InputEdit::applyLineEntryInput(Pass& pass) {
  const int page = doc_.renderer.findPageOfElement(pass.path[0]);
  int key = doc_.renderer.findBlockOfPosition(page, pass.path);
  if (holds(pass.input, texts::kPageKeyMarker)) key = -10 - page;
  const std::size_t entries = doc_.indexTable.allEntries().size();
  if (doc_.indexTable.findOrAdd(doc_.paperWidthMm, doc_.paperHeightMm, page, key) < 0) return;
  // A new entry is appended to the table; the undo takes it out again.
  if (doc_.indexTable.allEntries().size() > entries) pass.lists.addCreatedEntry(static_cast<int>(entries));
  // The entry setEntryAttributes changes, by its place in the whole table
  // (the history reads entries back there).
  const auto& current = doc_.indexTable.currentGroup();
  const auto found =
      std::find_if(current.begin(), current.end(), [key](const IndexEntry* e) { return e->lineKey == key; });
  if (found == current.end()) return;
  const auto& all = doc_.indexTable.allEntries();
  const auto inTable =
      std::find_if(all.begin(), all.end(), [found](const auto& e) { return e.get() == *found; });
  if (inTable == all.end()) return;
  const int index = static_cast<int>(inTable - all.begin());
  if (!pass.lists.addEntry(index, (*found)->toAttributeText())) return;
  doc_.indexTable.setEntryAttributes(doc_.paperWidthMm, doc_.paperHeightMm, page, key, pass.path[1],
                                     pass.input);
  pass.lists.touchBar(pass.path[0]);
}

void InputEdit::applyGroupInput(Pass& pass) {
  int bar = pass.path[0];
  int row = pass.path[1];
  int part = pass.path[3];
  const int element = pass.path[2];
  if (element == PositionRecord::kHeaderNode) {
    if (part == 3) row = PositionRecord::kOpeningGroup;
    if (part == 4) row = PositionRecord::kClosingGroup;
    part = PositionRecord::kUnset;
  }
  if (words::has(pass.selector, texts::kNextBarWord) && row == PositionRecord::kClosingGroup) {
    ++bar;
    row = PositionRecord::kOpeningGroup;
  } else if (words::has(pass.selector, texts::kPreviousBarWord) && row == PositionRecord::kOpeningGroup) {
    --bar;
    row = PositionRecord::kClosingGroup;
  }
  pass.reselect = false;
  ElementOps* target = doc_.root.getPart(bar);
  if (target == nullptr) return;
  if (row != PositionRecord::kOpeningGroup && row != PositionRecord::kClosingGroup) return;
  pass.lists.addBar(bar, doc_.root);
  const bool opening = row == PositionRecord::kOpeningGroup;
  ElementGroup& groupElement = opening ? target->openingGroup : target->closingGroup;
  groupElement.setElementText(element, pass.input, part >= 0 ? target->getRecord(part) : nullptr,
                              doc_.rows.getItem(part),
                              opening ? texts::kOpeningGroupMode : texts::kClosingGroupMode);
}

void InputEdit::applyEventInput(Pass& pass) {
  const int barIndex = pass.path[0];
  const int row = pass.path[1];
  const int event = pass.path[2];
  pass.lists.addBar(barIndex, doc_.root);
  // Heads of staff and tablature rows keep their signs unless a sub-part is
  // addressed.
  const bool keepSign = !(ItemRecord::isNegativeType(doc_.rows.getItemType(row)) && pass.path[4] < 0);
  const ElementOps* bar = doc_.root.getPart(barIndex);
  ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
  LayoutNode* node = nullptr;
  if (cell != nullptr) {
    if (event == PositionRecord::kHeaderNode) {
      node = &cell->ensureHeaderNode();
      pass.reselect = false;
    } else if (!cell->isEmpty) {
      node = cell->getNode(event);
    }
  }
  if (node != nullptr) node->applyProperties(pass.path[3], pass.path[4], pass.input, keepSign ? 1 : 0);
  if (holds(pass.input, texts::kAdvanceMarker) || holds(pass.input, texts::kAdvanceWhenFullMarker)) {
    pass.advance = true;
  }
}

}  // namespace vexnor
