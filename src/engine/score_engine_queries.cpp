// What the controller, the panels and the importers read of the selected
// object, and the row text gathered from the selection and spread back.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/row_text_pieces.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "engine/selector_words.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace words = selector_words;

namespace {

constexpr int kUnset = PositionRecord::kUnset;
// The caret side at which the event under it counts as passed.
constexpr int kCaretAfterSide = 2;

// Levels 0 to 4 of the position, else of the anchor.
SelectionPath pathOf(const PositionRecord* position, const SelectionList& selection) {
  // The callers read levels 0, 1 and 2 as bar, row and event and treat a negative one as not set.
  // A given position wins over the anchor.
  SelectionPath path = unsetSelectionPath();
  if (position == nullptr) {
    selection.getAnchorPath(path);
    return path;
  }
  for (int level = 0; level < SelectionList::kPathDepth; ++level) {
    path[static_cast<std::size_t>(level)] = position->level(level);
  }
  return path;
}

// The bars a row text covers: from the anchor's bar (mode 0 that bar alone,
// 1 on to the last), or every bar (mode 2).
struct BarRange {
  // last is included. With the anchor in bar 3 of 10 bars, mode 0 gives 3 to 3, mode 1 gives 3 to
  // 9 and mode 2 gives 0 to 9; a score without bars gives 0 to -1 in mode 2, so the loops do not
  // run.
  int first;
  int last;
};
BarRange barRange(int mode, int bar, int barCount) {
  if (mode == 0) return {bar, bar};
  if (mode == 2) return {0, barCount - 1};
  return {bar, barCount - 1};
}

const ElementGroup* groupAt(const ElementReader& root, int bar, int row) {
  const ElementOps* owner = root.getPart(bar);
  if (owner == nullptr || !PositionRecord::isGroupRow(row)) return nullptr;
  return row == PositionRecord::kOpeningGroup ? &owner->openingGroup : &owner->closingGroup;
}

// The named value of a group's part. A query leaves the score as it is: a part
// past the group's list answers what a new part would, without being added.
Text groupPartValue(const ElementGroup* group, int index, TextView names) {
  if (group == nullptr) return Text();
  if (const ElementPainter* part = group->part(index)) {
    return part->setGlyphByName(texts::kDefaultNoteText, names, -1);
  }
  // A temporary part built from the group's own state and hub supplies the defaults and is gone
  // when the call returns.
  const ElementPainter fresh(group->appState, group->hub);
  return fresh.setGlyphByName(texts::kDefaultNoteText, names, -1);
}

// Stops at the shorter side; slots past the values keep what they held.
void copyInto(const std::vector<Text>& values, std::span<Text> result) {
  for (std::size_t i = 0; i < values.size() && i < result.size(); ++i) result[i] = values[i];
}

}  // namespace

ItemRecord* ScoreEngine::selectedRecord() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  return anchor != nullptr ? doc_.rows.getItem(anchor->rowIndex) : nullptr;
}

// Adds up the durations of the events before the caret. With durations 4, 4 and 8 and the anchor
// on event 1 the answer is 4, or 8 when the caret is on the after side. A bar, row or event that
// is not set gives 0.
int ScoreEngine::selectionOffset() {
  const int side = links_.window != nullptr ? links_.window->cursorSide() : 0;
  const ModelLock::Hold hold = modelLock_.hold();
  const SelectionPath path = pathOf(nullptr, doc_.selection);
  if (path[0] < 0 || path[1] < 0 || path[2] < 0) return 0;
  const ElementOps* bar = doc_.root.getPart(path[0]);
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(path[1]) : nullptr;
  if (cell == nullptr) return 0;
  const int count = cell->eventCount();
  // Clamped, so that an event index past the cell sums the events there are and getNode stays in
  // range.
  int end = std::min(path[2], count);
  if (side == kCaretAfterSide && path[2] + 1 < count) ++end;
  int offset = 0;
  for (int i = 0; i < end; ++i) offset += cell->getNode(i)->effectiveDuration;
  return offset;
}

// Answers named values of the selected object. The anchor's description and kind together choose
// the branch, the first selected entry says where to read, and the values go into the caller's
// slots, the first of which is also returned. When no branch fits, the slots stay as the caller
// filled them.
Text ScoreEngine::visitSelection(TextView kind, TextView names, std::span<Text> result) {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || result.empty()) return result.empty() ? Text() : result[0];
  const Text d = doc_.selection.describeAnchor();
  // The prefix is cut off so that the tests below see the bare kind. The row branch alone uses the
  // flag, to read the head of the row's group in place of the row.
  const bool groupHead = kind.starts_with(texts::kGroupHeadPrefix);
  if (groupHead) kind.remove_prefix(TextView(texts::kGroupHeadPrefix).size());
  const PositionRecord* first = doc_.selection.get(0);

  // The first match wins, so the order matters: a kind that names the row itself is settled before
  // the index entry and cell kinds, which also need a row in the description.
  if (words::both(d, kind, texts::kSelectedTextBlock)) {
    if (first != nullptr) doc_.textBlocks.getBlockValues(first->textBlockIndex, names, result);
  } else if (words::both(d, kind, texts::kSelectedShape)) {
    // Cleared first, so that a shape without a usable start answers empty text and not the
    // caller's old value.
    result[0].clear();
    const ShapeTextPainter* shape = first != nullptr ? doc_.spanShapes.getShape(first->shapeIndex) : nullptr;
    if (shape != nullptr && shape->startPos.barIndex >= 0) {
      const PositionRecord& start = shape->startPos;
      // A shape is described by the element it starts on. In a group row the event level is the
      // index of the group's part.
      if (PositionRecord::isGroupRow(start.rowIndex) && start.eventIndex >= 0) {
        result[0] =
            groupPartValue(groupAt(doc_.root, start.barIndex, start.rowIndex), start.eventIndex, names);
      } else if (const ElementPainter* part = doc_.root.findElement(start)) {
        result[0] = part->setGlyphByName(texts::kDefaultNoteText, names, -1);
      }
    }
  } else if (words::both(d, kind, texts::kSelectedRow)) {
    const ItemRecord* row = first != nullptr ? doc_.rows.getItem(first->rowIndex) : nullptr;
    if (row != nullptr && groupHead) row = doc_.rows.groupHead(first->rowIndex);
    if (row != nullptr) row->getAttributeValues(names, result);
  } else if (words::has(d, texts::kSelectedRow) && words::has(kind, texts::kIndexEntryKind)) {
    if (first != nullptr) {
      const SelectionPath path = pathOf(first, doc_.selection);
      // The index table is asked by page and by the block in which the entry lies, so both are
      // looked up from the entry's bar and path.
      const int page = doc_.renderer.findPageOfElement(first->barIndex);
      const int key = doc_.renderer.findBlockOfPosition(page, path);
      copyInto(
          doc_.indexTable.getValues(doc_.paperWidthMm, doc_.paperHeightMm, page, key, first->rowIndex, names),
          result);
    }
  } else if (words::has(d, texts::kSelectedRow) && words::has(kind, texts::kCellKind)) {
    const ElementOps* bar = first != nullptr ? doc_.root.getPart(first->barIndex) : nullptr;
    if (ElementRecord* cell = bar != nullptr ? bar->getRecord(first->rowIndex) : nullptr) {
      cell->getAttributeValues(names, result, doc_.rows.getItemType(first->rowIndex) != 0);
    }
  } else if (words::both(d, kind, texts::kSelectedBar)) {
    if (first != nullptr) {
      int barIndex = first->barIndex;
      const bool groupEntry = words::has(d, texts::kSelectedPart) || words::has(d, texts::kSelectedGroup);
      // An entry in the opening group asks the bar before: from bar 5 it reads the values of bar
      // 4, while bar 0 has none before it and answers for itself.
      if (groupEntry && first->rowIndex == PositionRecord::kOpeningGroup && barIndex > 0) --barIndex;
      if (ElementOps* bar = doc_.root.getPart(barIndex)) bar->getPropertyValues(names, result);
    }
  } else if ((words::has(d, texts::kSelectedPart) || words::has(d, texts::kSelectedGroup)) &&
             words::has(kind, texts::kGroupValueKind)) {
    const ElementGroup* group =
        first != nullptr ? groupAt(doc_.root, first->barIndex, first->rowIndex) : nullptr;
    if (group != nullptr && first->eventIndex < 0) {
      group->getAttributeValues(names, result);
    } else if (group != nullptr) {
      result[0] = groupPartValue(group, first->eventIndex, names);
    }
  } else if (words::has(d, texts::kSelectedEvent) && words::has(kind, texts::kNodeKind)) {
    if (first != nullptr) {
      // The levels lead to the node; the part and sub-part levels are passed on so that the node
      // can answer for something inside it.
      std::array<int, PositionRecord::kLevelCount> levels{};
      first->toArray(levels);
      if (const LayoutNode* node = doc_.root.resolveNodeByPath(levels)) {
        node->getPropertyValues(first->partIndex, first->subPartCode, names, result);
      }
    }
  }
  return result[0];
}

Text ScoreEngine::querySelection(TextView kind, TextView names) {
  std::array<Text, 2> result;
  return visitSelection(kind, names, result);
}

// This and the anchor queries after it read under the lock and answer by value, so the caller gets
// no pointer into the document; an anchor that does not resolve gives nullopt.
std::optional<AnchorEventValues> ScoreEngine::anchorEvent() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const LayoutNode* event = anchor != nullptr ? doc_.root.resolveNode(*anchor) : nullptr;
  if (event == nullptr) return std::nullopt;
  return AnchorEventValues{.valueCode = event->valueCode,
                           .groupEndMark = event->groupEndMark(),
                           .switchFlag = event->switchFlag(),
                           .zeroDuration = event->zeroDuration};
}

std::optional<AnchorPartValues> ScoreEngine::anchorPart() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  // Found, never made: a group part past its group's list is no part to show.
  const ElementPainter* part = anchor != nullptr ? doc_.root.findElement(*anchor) : nullptr;
  if (part == nullptr) return std::nullopt;
  return AnchorPartValues{.kind = part->kind,
                          .drawFlag = part->drawFlag,
                          .style = part->style,
                          .wholeText = part->wholeText,
                          .accidental = part->accidental,
                          .level = part->level,
                          .glyphText = part->glyphText()};
}

std::optional<AnchorBarValues> ScoreEngine::anchorBar() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  ElementOps* bar = anchor != nullptr ? doc_.root.getPart(anchor->barIndex) : nullptr;
  if (bar == nullptr) return std::nullopt;
  return AnchorBarValues{.keyedNumber = bar->getKeyedNumber(),
                         .showNumber = bar->showNumber,
                         .hideHeader = bar->hideHeader,
                         .markIncomplete = bar->markIncomplete,
                         .countSecond = bar->countSecond,
                         .restCount = bar->restCount};
}

std::optional<AnchorCellValues> ScoreEngine::anchorCell() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const ElementOps* bar = anchor != nullptr ? doc_.root.getPart(anchor->barIndex) : nullptr;
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(anchor->rowIndex) : nullptr;
  if (cell == nullptr) return std::nullopt;
  return AnchorCellValues{.flag = cell->flagValue, .number = cell->number, .keyText = cell->extraText};
}

std::optional<AnchorRowValues> ScoreEngine::anchorRow() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  const ItemRecord* row = anchor != nullptr ? doc_.rows.getItem(anchor->rowIndex) : nullptr;
  if (row == nullptr) return std::nullopt;
  return AnchorRowValues{
      .type = row->type, .syncName = row->syncName, .fontSpec = row->fontSpec, .fontSize = row->fontSize};
}

std::optional<int> ScoreEngine::anchorPageLineCount() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0) return std::nullopt;
  return doc_.indexTable.lookupValue(doc_.renderer.findPageOfElement(anchor->barIndex), texts::kIndexPageKey);
}

Text ScoreEngine::querySelectionDefault() {
  std::array<Text, 1> result;
  return visitSelection(texts::kDefaultQueryKind, texts::kDefaultQueryNames, result);
}

// Answers just for the sub-row key and a selected row. A row that is already in a group gives -1,
// and any other gives what nextSubRow finds.
Text ScoreEngine::subRowOfSelection(TextView key, TextView kind) {
  const ModelLock::Hold hold = modelLock_.hold();
  if (key != texts::kSubRowKey || !words::both(doc_.selection.describeAnchor(), kind, texts::kSelectedRow)) {
    return Text();
  }
  const int row = doc_.selection.getAnchor()->rowIndex;
  const ItemRecord* item = doc_.rows.getItem(row);
  if (item == nullptr) return Text();
  if (item->groupId != 0) return numbers::formatInt(-1);
  return numbers::formatInt(doc_.rows.nextSubRow(row));
}

Text ScoreEngine::collectRowTextAt(int offset, int mode, const PositionRecord* position) {
  const ModelLock::Hold hold = modelLock_.hold();
  const SelectionPath path = pathOf(position, doc_.selection);
  const int anchorBar = path[0];
  const int row = path[1];
  if (anchorBar < 0 || row < 0) return Text();
  // The flag is off for numbered rows. distributeRowText works it out in the same way, and the two
  // must agree for a text read here to spread back there.
  const bool tokenizerFlag = doc_.rows.getItemType(row) != ItemRecord::kNumberedType;
  const BarRange range = barRange(mode, anchorBar, doc_.root.getPartCount());
  Text text;
  for (int b = range.first; b <= range.last; ++b) {
    const ElementOps* bar = doc_.root.getPart(b);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
    if (cell == nullptr) continue;
    // The offset counts from the anchor's event, in the anchor's bar only.
    const int start = b == anchorBar ? std::max(offset + path[2], 0) : 0;
    // start does not go below 0: offset -2 with the anchor on event 1 starts at event 0, while
    // offset 1 with the anchor on event 3 starts at event 4.
    cell->appendCellText(text, tokenizerFlag, start);
    text += texts::kRowTextBarSeparator;
  }
  // Just the tail is trimmed; marks further in stay, as dropping them would shift the tokens after
  // them.
  while (!text.empty() && (text.back() == texts::kRowTextBlankMark || text.back() == texts::kBlankText[0])) {
    text.pop_back();
  }
  return text;
}

Text ScoreEngine::rowTextOfSelection(RowTextPieces& kept) {
  const ModelLock::Hold hold = modelLock_.hold();
  // Taken whatever is selected, so that the pieces never miss a change.
  kept.forget(doc_.root.takeRowTextChanges());
  const SelectionPath path = pathOf(nullptr, doc_.selection);
  const int row = path[1];
  if (path[0] < 0 || row < 0) return Text();
  const ItemRecord* item = doc_.rows.getItem(row);
  const RowTextPieces::Source source{
      .row = row,
      .rowId = item != nullptr ? item->id : -1,
      .tokenizerFlag = doc_.rows.getItemType(row) != ItemRecord::kNumberedType};
  return kept.textFrom(doc_.root, source, path[0], path[2]);
}

// Spreads a text over the row's cells, the counterpart of collectRowTextAt. The undo entry is
// recorded before the first cell changes, each cell takes what it can and hands on the rest, and
// the selection advances after the text is placed.
void ScoreEngine::distributeRowText(const PositionRecord* position, int mode, TextView text, int advance) {
  const ModelLock::Hold hold = modelLock_.hold();
  const SelectionPath path = pathOf(position, doc_.selection);
  const int anchorBar = path[0];
  const int row = path[1];
  if (anchorBar < 0 || row < 0) return;
  // Mode 0 fills the anchor's bar: the bar collectRowTextAt reads in mode 0.
  const BarRange range = barRange(mode, anchorBar, doc_.root.getPartCount());
  EditSlots slots;
  EditSlots::addIndex(slots.rowIndices, row);
  EditSlots::addItem(slots.rowTexts, doc_.root.collectRowText(row));
  // The row text alone does not spread back onto every cell it was read from (a bar's filler
  // rest takes no token): the bars it may reach are saved whole for the undo.
  for (int b = range.first; b <= range.last; ++b) {
    if (const ElementOps* bar = doc_.root.getPart(b)) {
      EditSlots::addIndex(slots.barIndices, b);
      EditSlots::addItem(slots.barTexts, bar->toPropertyText());
    }
  }
  doc_.history.record(EditKind::kRowTextChanged, std::move(slots), doc_.selection);

  const bool tokenizerFlag = doc_.rows.getItemType(row) != ItemRecord::kNumberedType;
  Text rest(text);
  // The loop ends as soon as just blanks are left, so bars the text does not reach keep their
  // contents and layout.
  for (int b = range.first; b <= range.last && !TextHelpers::trim(rest).empty(); ++b) {
    ElementOps* bar = doc_.root.getPart(b);
    ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
    if (cell == nullptr) continue;
    rest = cell->assignTokens(rest, b == anchorBar ? std::max(path[2], 0) : 0, tokenizerFlag);
    bar->layout(doc_.rows);
  }
  // New bars are added when the range ends with the score. If it ends earlier, as mode 0 does in
  // the middle of a score, leftover text is dropped.
  if (range.last == doc_.root.getPartCount() - 1) appendBarsForText(row, rest, tokenizerFlag);
  advanceSelection(advance);
  markChanged();
}

// Text left over at the score's end goes into new bars like the last one, each recorded so
// that the edit's undo takes them away again. The typed row's new cell goes on in the rhythm of
// the row's last bar that holds real events (a copy of its cell's events takes the text), when
// that bar is as long as the new one; the other rows keep their fillers. A new cell that keeps
// none of the text (a row without such a rhythm whose one whole-bar rest stays a placeholder)
// would lose it: that bar goes again and the text stops.
void ScoreEngine::appendBarsForText(int row, Text& rest, bool tokenizerFlag) {
  // Looked up once: new bars go in at the end, so this index keeps pointing at the same bar, and
  // each added bar follows its rhythm and not that of the one added before.
  const int rhythmBar = lastBarWithContent(row);
  while (!TextHelpers::trim(rest).empty()) {
    const int index = doc_.root.insertPartLike(doc_.root.getPartCount());
    ElementOps* bar = doc_.root.getPart(index);
    ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
    const ElementOps* rhythm = doc_.root.getPart(rhythmBar);
    if (cell != nullptr && rhythm != nullptr && rhythm->measureLength == bar->measureLength) {
      // The row's cell exists in this bar, because lastBarWithContent answers with a bar where it
      // found one with events.
      cell->copyEventsOf(*rhythm->getRecord(row));
    }
    if (cell == nullptr || cell->events.empty()) {
      doc_.root.removePart(index);
      return;
    }
    // Measures progress. If 12 characters go in and 12 or more come back, the cell took nothing,
    // and without this test the loop would add bars without end.
    const std::size_t before = TextHelpers::trim(rest).size();
    Text left = cell->assignTokens(rest, 0, tokenizerFlag);
    // Brought up to date before eventCount is asked, which gives 0 for a cell that is still a
    // placeholder.
    cell->updateEmptyFlag();
    if (cell->eventCount() == 0 || TextHelpers::trim(left).size() >= before) {
      // This bar has not been recorded yet, so removing it leaves nothing behind in the undo
      // history.
      doc_.root.removePart(index);
      return;
    }
    rest = std::move(left);
    bar->layout(doc_.rows);
    EditSlots slots;
    // The index is enough here: undoing an inserted bar means removing it, so no earlier text is
    // kept.
    EditSlots::addIndex(slots.barIndices, index);
    doc_.history.record(EditKind::kBarsInserted, std::move(slots), doc_.selection);
  }
}

// Goes back from the last bar; cells with just fillers count 0 events and are passed over. An
// answer of -1 means the row has no real events.
int ScoreEngine::lastBarWithContent(int row) const {
  for (int b = doc_.root.getPartCount() - 1; b >= 0; --b) {
    const ElementRecord* cell = doc_.root.getPart(b)->getRecord(row);
    if (cell != nullptr && cell->eventCount() > 0) return b;
  }
  return -1;
}

void ScoreEngine::applyInputWithSuffix(TextView text) {
  applyInput(texts::kTypedInputSelector, Text(text) + texts::kTypedInputSuffix, true);
}

}  // namespace vexnor
