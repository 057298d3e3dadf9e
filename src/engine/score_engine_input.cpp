// Input edits at the selection: one input text applied to every selected
// object of the kinds a selector names, recorded as one input edit.
#include <algorithm>
#include <array>
#include <optional>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/input_edit_lists.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "engine/selector_words.h"
#include "engine/status_overlay.h"
#include "foundation/text_helpers.h"
#include "layout/layout_line.h"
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

// Sub-part codes choose a link list by thousands: 0-999 the first, ... 3000
// and above the fourth.
constexpr int kSubListSpan = PositionRecord::kConnectorSlotSpan;
constexpr int kLastSubList = PositionRecord::kConnectorSlotCount - 1;

bool subPartExists(const ElementPainter& part, int subPart) {
  if (subPart < 0) return false;
  const int list = std::min(subPart / kSubListSpan, kLastSubList);
  const int index = subPart - list * kSubListSpan;
  return index < part.links(list).size();
}

}  // namespace

struct ScoreEngine::InputPass {
  InputPass(TextView selectorText, TextView inputText, bool record)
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

void ScoreEngine::registerInputHandlers() {
  setHandler(kInsertInputCode, [this](const WorkMessage& message) {
    applyInput(message.value, message.a, true);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
  setHandler(kInputCode, [this](const WorkMessage& message) {
    applyInput(message.value, message.a, false);
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::applyInput(TextView selector, TextView input, bool record) {
  const ModelLock::Hold hold = modelLock.hold();
  // A bar appended when the input fills the last one is undone together
  // with the input; a caller's open group is joined as it is.
  std::optional<EditGroupScope> group;
  if (record && history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  const std::int64_t start = clock_.nowMillis();
  InputPass pass(selector, input, record);
  bool busyShown = false;
  const int barsBefore = root.getPartCount();

  if (words::has(selector, texts::kRefreshWord)) {
    selection.clear();
    applyFonts();
    pass.rebuildAll = true;
  } else {
    for (int i = 0; i < selection.size(); ++i) {
      if (!busyShown && clock_.nowMillis() - start > texts::kBusyAfterMillis) {
        // Posted without the overlay's pause: the model lock is held.
        if (links_.overlay != nullptr) links_.overlay->postBusyText(texts::kBusyText);
        busyShown = true;
      }
      applyInputToEntry(pass, i);
    }
  }
  const int barsAfter = root.getPartCount();

  if (pass.rebuildAll) {
    for (int i = 0; i < root.getPartCount(); ++i) root.getPart(i)->layout(rows);
  } else {
    for (int index : pass.lists.touchedBars()) {
      if (ElementOps* bar = root.getPart(index)) bar->layout(rows);
    }
  }

  if (selection.size() == 1) {
    SelectionPath path = unsetSelectionPath();
    selection.getAnchorPath(path);
    if (pass.advance) advanceIfBarFull(path);
    if (pass.reselect) {
      selection.clear();
      selectPosition(path[0], path[1], path[2], path[3], path[4]);
    }
  }
  if (record) {
    // Older in the group than the input record, so undone after it: the bars
    // and entries are first read back, then the count is set right.
    recordInputAddedOrRemoved(pass.lists, barsBefore, barsAfter);
    history.record(EditKind::kInputEdit, pass.lists.slots(), selection);
  }
  markChanged();
}

void ScoreEngine::recordInputAddedOrRemoved(const InputEditLists& lists, int barsBefore, int barsAfter) {
  if (!lists.createdEntries().empty()) {
    EditSlots created;
    created.entryIndices = lists.createdEntries();
    history.record(EditKind::kEntriesInserted, std::move(created), selection);
  }
  if (barsAfter == barsBefore) return;
  // A time signature poured the events into more or fewer bars. Which bars
  // went or came does not matter: every bar from the first changed one on is
  // recorded (a bar input records every bar from its own on), so only the
  // count is set right here, at the end of the score.
  EditSlots bars;
  if (barsAfter > barsBefore) {
    for (int i = barsBefore; i < barsAfter; ++i) EditSlots::addIndex(bars.barIndices, i);
    history.record(EditKind::kBarsInserted, std::move(bars), selection);
  } else {
    for (int i = barsBefore - 1; i >= barsAfter; --i) {
      EditSlots::addIndex(bars.barIndices, i);
      EditSlots::addItem(bars.barTexts, lists.savedBarText(i));
    }
    history.record(EditKind::kBarsDeleted, std::move(bars), selection);
  }
}

void ScoreEngine::applyInputToEntry(InputPass& pass, int entry) {
  pass.description = selection.describeEntry(entry);
  pass.path = unsetSelectionPath();
  selection.getEntryPath(entry, pass.path);
  pass.entry = selection.get(entry);
  const TextView d = pass.description;
  const TextView s = pass.selector;

  if (words::both(d, s, texts::kSelectedTextBlock)) {
    const int k = pass.entry->textBlockIndex;
    TextBlock* block = textBlocks.at(k);
    if (block != nullptr && pass.lists.addBlock(k, block->toAttributeText())) {
      textBlocks.applyToBlock(k, pass.input);
      const Text setting = block->name + texts::kSettingsKeySeparator + block->templateText;
      if (holds(pass.input, texts::kTypedInputMarker) && !holds(setting, texts::kSettingsExclusionMarker)) {
        applySettingsTextPlain(setting);
      }
    }
    rows.renumberItems();
    pass.reselect = false;
  } else if (words::both(d, s, texts::kSelectedShape)) {
    const int index = pass.entry->shapeIndex;
    if (const ShapeTextPainter* shape = spanShapes.getShape(index)) {
      // Both ends' bars, read before the shape changes them.
      pass.lists.addBar(shape->startPos.barIndex, root);
      pass.lists.addBar(shape->endPos.barIndex, root);
      spanShapes.readFromText(index, pass.input, root);
      pass.reselect = false;
    }
  } else if (words::both(d, s, texts::kSelectedRow)) {
    applyRowInput(pass, pass.path[1]);
  } else if ((words::has(d, texts::kSelectedRow) || words::has(d, texts::kSelectedBar)) &&
             words::has(s, texts::kLineEntryWord)) {
    applyLineEntryInput(pass);
  } else if (words::has(d, texts::kSelectedRow) && words::has(s, texts::kCellWord)) {
    const int bar = pass.path[0];
    const int row = pass.path[1];
    pass.lists.addBar(bar, root);
    ElementOps* target = root.getPart(bar);
    ElementRecord* cell = target != nullptr ? target->getRecord(row) : nullptr;
    if (cell != nullptr && pass.lists.addCell(bar, row)) {
      cell->applyAttributes(pass.input, rows.getItem(row), rows.getItemType(row) != 0);
    }
  } else if (words::both(d, s, texts::kSelectedBar)) {
    int bar = pass.path[0];
    if (words::has(d, texts::kSelectedGroup) && pass.path[1] == PositionRecord::kOpeningGroup && bar > 0) {
      // The opening group of a bar stands for the previous bar's end.
      --bar;
    }
    // Applied once per bar, also without recording (an apply-only message).
    if (root.getPart(bar) != nullptr && pass.lists.addBarInput(bar)) {
      // Every bar the input may reach is recorded before it changes, so that
      // the undo also gives back bars the time signature poured into.
      switch (ElementReader::barPropertiesReach(pass.input)) {
        case ElementReader::BarPropertiesReach::kThisBar:
          break;
        case ElementReader::BarPropertiesReach::kFollowingBars:
          pass.lists.addBarsFrom(bar, root);
          break;
        case ElementReader::BarPropertiesReach::kEveryBar:
          pass.lists.addBarsFrom(0, root);
          break;
      }
      pass.lists.addBar(bar, root);
      root.applyBarPropertiesText(bar, pass.path[1], pass.input);
    }
  } else if (words::has(d, texts::kSelectedGroup) && words::has(s, texts::kGroupTargetWord)) {
    applyGroupInput(pass);
  } else if (words::both(d, s, texts::kSelectedEvent)) {
    applyEventInput(pass);
  }
}

void ScoreEngine::applyRowInput(InputPass& pass, int row) {
  TextView command = pass.input;
  if (command.starts_with(texts::kGroupHeadPrefix)) {
    command.remove_prefix(TextView(texts::kGroupHeadPrefix).size());
    const ItemRecord* item = rows.getItem(row);
    if (item == nullptr) return;
    row = rows.findIndexById(item->groupId > 0 ? item->groupId : item->id);
  }
  if (row < 0 || !pass.lists.addRows(row, rows)) return;
  // A row command reaches the row's cells in every bar.
  if (pass.lists.recording()) pass.lists.addAllBars(root);
  if (rows.applyItemCommand(row, command, root)) pass.rebuildAll = true;
  clearPageLines();
}

void ScoreEngine::applyLineEntryInput(InputPass& pass) {
  const int page = renderer.findPageOfElement(pass.path[0]);
  int key = renderer.findBlockOfPosition(page, pass.path);
  if (holds(pass.input, texts::kPageKeyMarker)) key = -10 - page;
  const std::size_t entries = indexTable.allEntries().size();
  if (indexTable.findOrAdd(paperWidthMm, paperHeightMm, page, key) < 0) return;
  // A new entry is appended to the table; the undo takes it out again.
  if (indexTable.allEntries().size() > entries) pass.lists.addCreatedEntry(static_cast<int>(entries));
  // The entry setEntryAttributes changes, by its place in the whole table
  // (the history reads entries back there).
  const auto& current = indexTable.currentGroup();
  const auto found =
      std::find_if(current.begin(), current.end(), [key](const IndexEntry* e) { return e->lineKey == key; });
  if (found == current.end()) return;
  const auto& all = indexTable.allEntries();
  const auto inTable =
      std::find_if(all.begin(), all.end(), [found](const auto& e) { return e.get() == *found; });
  if (inTable == all.end()) return;
  const int index = static_cast<int>(inTable - all.begin());
  if (!pass.lists.addEntry(index, (*found)->toAttributeText())) return;
  indexTable.setEntryAttributes(paperWidthMm, paperHeightMm, page, key, pass.path[1], pass.input);
  pass.lists.touchBar(pass.path[0]);
}

void ScoreEngine::applyGroupInput(InputPass& pass) {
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
  ElementOps* target = root.getPart(bar);
  if (target == nullptr) return;
  if (row != PositionRecord::kOpeningGroup && row != PositionRecord::kClosingGroup) return;
  pass.lists.addBar(bar, root);
  const bool opening = row == PositionRecord::kOpeningGroup;
  ElementGroup& groupElement = opening ? target->openingGroup : target->closingGroup;
  groupElement.setElementText(element, pass.input, part >= 0 ? target->getRecord(part) : nullptr,
                              rows.getItem(part),
                              opening ? texts::kOpeningGroupMode : texts::kClosingGroupMode);
}

void ScoreEngine::applyEventInput(InputPass& pass) {
  const int barIndex = pass.path[0];
  const int row = pass.path[1];
  const int event = pass.path[2];
  pass.lists.addBar(barIndex, root);
  // Heads of staff and tablature rows keep their signs unless a sub-part is
  // addressed.
  const bool keepSign = !(ItemRecord::isNegativeType(rows.getItemType(row)) && pass.path[4] < 0);
  const ElementOps* bar = root.getPart(barIndex);
  ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
  LayoutNode* node = nullptr;
  if (cell != nullptr) {
    if (event == PositionRecord::kHeaderNode) {
      node = cell->headerNode.get();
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

void ScoreEngine::selectPosition(int bar, int row, int event, int part, int subPart) {
  const ModelLock::Hold hold = modelLock.hold();
  // Each round moves one bar back (event -2 or lower), so the rounds end.
  while (true) {
    const int barCount = root.getPartCount();
    if (barCount == 0) break;
    bool clamped = false;
    if (bar >= barCount) {
      bar = barCount - 1;
      clamped = true;
    }
    bar = std::max(bar, 0);
    if (row >= rows.itemCount()) row = rows.itemCount() - 1;
    if (row < 0) {
      const LayoutLine* line = renderer.findLineOfElement(bar);
      row = line != nullptr && line->firstVisibleRow >= 0 ? line->firstVisibleRow : 0;
    }
    const ElementOps* target = root.getPart(bar);
    const ElementRecord* cell = target->getRecord(row);
    const int events = cell != nullptr ? cell->eventCount() : 0;
    if (event >= events) event = events - 1;
    if (clamped) event = events - 1;
    if (event < 0) {
      if (event == PositionRecord::kUnset || bar == 0) {
        selection.toggle(bar, row, PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset,
                         PositionRecord::kUnset, PositionRecord::kUnset);
        break;
      }
      --bar;
      const ElementRecord* before = root.getPart(bar)->getRecord(row);
      event = (before != nullptr ? before->eventCount() : 0) - 1;
      // The previous bar's cell may be empty: then its cell is selected.
      if (event < 0) event = PositionRecord::kUnset;
      continue;
    }
    LayoutNode* node = cell->getNode(event);
    if (const ElementPainter* kept = node->getPart(part); kept != nullptr) {
      if (!subPartExists(*kept, subPart)) subPart = PositionRecord::kUnset;
    } else {
      part = node->findMainPart();
    }
    selection.toggle(bar, row, event, part, subPart, PositionRecord::kUnset, PositionRecord::kUnset);
    break;
  }
  const ItemRecord* firstRow =
      selection.entries.empty() ? nullptr : rows.getItem(selection.entries.front().rowIndex);
  selection.currentRowType = firstRow != nullptr ? firstRow->type : 0;
}

void ScoreEngine::clearPageLines() {
  const ModelLock::Hold hold = modelLock.hold();
  renderer.invalidateLines();
}

Text ScoreEngine::defaultBarLabel() const {
  const ModelLock::Hold hold = modelLock.hold();
  std::array<Text, 2> items;
  const int count = TextHelpers::splitOnChar(docTexts[texts::kBarDefaultsIndex], texts::kBarDefaultsSeparator,
                                             items, false);
  return count >= 2 ? items[1] : Text(texts::kDefaultFraction);
}

Text ScoreEngine::defaultTimeSignature() const {
  const ModelLock::Hold hold = modelLock.hold();
  return TextHelpers::normalizeFraction(docTexts[texts::kTimeSignatureIndex]);
}

}  // namespace vexnor
