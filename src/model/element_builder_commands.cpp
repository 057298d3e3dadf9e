// Row commands of the row list: a property text addressed to one row that
// sets its attributes or changes its group: moves rows with their cells in
// every bar, spreads font changes over the group and converts the group's
// notation. Cell i of every bar belongs to row i, so every move makes the same
// change in each bar's cell list.
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/model_texts.h"
#include "model/tablature_text.h"

namespace vexnor {

namespace {

// Top gap percents of converted rows: about the same gap under the line
// height of a staff row and of a numbered row.
constexpr float kStaffTopGapPercent = 20.0f;
constexpr float kNumberedTopGapPercent = 130.0f / 3.0f;

Text convertedRowText(float topGapPercent) {
  return Text(texts::kConvertedRowKey) + u'=' + numbers::formatFloat(topGapPercent);
}

// Moves an entry as if a placeholder were inserted at slot, the entry taken
// out and put in the placeholder's place.
template <typename T>
void moveEntry(std::vector<std::unique_ptr<T>>& list, std::size_t from, std::size_t slot) {
  if (from >= list.size()) return;
  slot = std::min(slot, list.size());
  auto entry = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  const std::size_t to = from < slot ? slot - 1 : slot;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(entry));
}

// Calls visit(bar, cell) with the row's cell in each bar that has one, in bar
// order.
template <typename Visit>
void forEachCell(const ElementReader& root, int row, Visit visit) {
  for (int b = 0; b < root.getPartCount(); ++b) {
    ElementOps& bar = *root.getPart(b);
    if (ElementRecord* cell = bar.getRecord(row)) visit(bar, *cell);
  }
}

// The key of the row's cell in the bar: its piece of the bar's keys, or the
// whole text when the bar has fewer pieces.
Text rowKeyText(const ElementOps& bar, int index) {
  const std::vector<Text> pieces = TextHelpers::split(bar.label.keys, texts::kKeyRowSeparator);
  if (index < static_cast<int>(pieces.size())) return pieces[static_cast<std::size_t>(index)];
  return bar.label.keys;
}

// The clef item's box is drawn anew for the row's new notation.
void resetClefBox(ElementRecord& cell) { cell.resetHeaderItemBox(ElementRecord::kClefItem); }

bool isHeadPart(const ElementPainter& part) { return part.kind == 2 || part.kind == 3 || part.kind == 17; }

// The command text without the items that change the row again on every
// application.
Text repeatableItems(const std::vector<Text>& items) {
  Text text;
  for (const Text& item : items) {
    const std::size_t equals = item.find(u'=');
    if (equals != Text::npos &&
        ItemRecord::changesOnEachApply(TextView(item).substr(0, equals), TextView(item).substr(equals + 1))) {
      continue;
    }
    text.append(item).append(texts::kPropertyItemSeparator);
  }
  return text;
}

}  // namespace

bool ElementBuilder::applyItemCommand(int index, TextView text, ElementReader& root) {
  const std::vector<Text> items = TextHelpers::split(text, texts::kPropertyItemSeparator);
  if (index < 0 || items.empty()) return false;
  // The row is followed by identity: a move changes its index, and the text
  // belongs to the row, not to whichever row takes its old place.
  ItemRecord* row = getItem(index);
  const Text repeatText = repeatableItems(items);
  std::unordered_set<const ItemRecord*> applied;
  bool result = false;
  for (const Text& item : items) {
    if (row == nullptr) break;
    if (item.empty()) continue;
    const std::size_t equals = item.find(u'=');
    const TextView key = TextView(item).substr(0, equals);
    const TextView value = equals == Text::npos ? TextView() : TextView(item).substr(equals + 1);
    if (!value.empty()) {
      if (key == texts::kRowKeyTopGap) {
        row = findItemById(row->getGroupId());
        if (row == nullptr) break;
      } else if (key == texts::kRowKeyFontSize || key == texts::kRowKeyFont) {
        applyToGroup(indexOfItem(row), item, root);
      } else if (key == texts::kRowCommandMoveKey) {
        const int count = TextHelpers::integerValue(value).value_or(0);
        if (count != 0 && row->kind == ItemRecord::kAttachedKind) {
          moveAttachedRow(root, *row, count);
        } else if (count != 0) {
          moveGroup(root, *row, count);
        }
      } else if (key == texts::kRowCommandConvertKey) {
        runConversion(root, value, indexOfItem(row));
      }
    }
    // A toggle or a relative value applied once per item would flip or add
    // again; the row takes it once.
    const bool first = applied.insert(row).second;
    result = applyToRow(indexOfItem(row), first ? text : TextView(repeatText), &root);
    renumberItems();
  }
  return result;
}

int ElementBuilder::applyToGroup(int index, TextView item, ElementReader& root) {
  const ItemRecord* row = getItem(index);
  if (row == nullptr) return 0;
  const int type = row->type;
  const std::int64_t key = row->getGroupId();
  int count = 0;
  for (int i = 0; i < itemCount(); ++i) {
    const ItemRecord& member = *getItem(i);
    if (member.groupId != key && member.id != key) continue;
    const bool sameHead = member.type == type && member.kind == ItemRecord::kHeadKind;
    if (!sameHead && member.kind != ItemRecord::kSubRowKind) break;
    applyToRow(i, item, &root);
    ++count;
  }
  return count;
}

// ---- Moves ---------------------------------------------------------------------------

ItemRecord* ElementBuilder::moveRow(bool before, ElementReader& root, ItemRecord* row,
                                    const ItemRecord* anchor) {
  const int from = indexOfItem(row);
  if (from < 0) return row;
  const int anchorIndex = std::max(indexOfItem(anchor), 0);
  // After an anchor at 0 the slot stays 0: the row goes in front of it.
  const auto slot = static_cast<std::size_t>(!before && anchorIndex > 0 ? anchorIndex + 1 : anchorIndex);
  moveEntry(items_, static_cast<std::size_t>(from), slot);
  forEachCell(root, from, [&](ElementOps& bar, ElementRecord&) {
    moveEntry(bar.cells, static_cast<std::size_t>(from), slot);
  });
  return row;
}

int ElementBuilder::moveRows(bool before, ElementReader& root, std::span<ItemRecord* const> rows,
                             const ItemRecord* anchor) {
  for (ItemRecord* row : rows) anchor = moveRow(before, root, row, anchor);
  return static_cast<int>(rows.size());
}

void ElementBuilder::moveAttachedRow(ElementReader& root, ItemRecord& row, int count) {
  const std::int64_t key = row.getGroupId();
  const int from = indexOfItem(&row);
  const auto isCandidate = [](const ItemRecord& other) {
    return other.kind == ItemRecord::kHeadKind || other.kind == ItemRecord::kAttachedKind;
  };
  ItemRecord* anchor = nullptr;
  if (count < 0) {
    // Up past the group's rows of the head and attached kinds, never out of
    // the group: the row above that belongs to another group ends the walk.
    bool leftGroup = false;
    for (int i = from - 1; i >= 0; --i) {
      ItemRecord* other = getItem(i);
      if (other->getGroupId() != key) {
        leftGroup = true;
        break;
      }
      if (!isCandidate(*other)) continue;
      anchor = other;
      if (++count == 0) break;
    }
    if (anchor != nullptr || !leftGroup) moveRow(true, root, &row, anchor);
    return;
  }
  for (int i = from + 1; i < itemCount(); ++i) {
    ItemRecord* other = getItem(i);
    if (other->getGroupId() != key) break;
    if (!isCandidate(*other)) continue;
    anchor = other;
    if (--count == 0) break;
  }
  if (anchor != nullptr) moveRow(false, root, &row, anchor);
}

void ElementBuilder::moveGroup(ElementReader& root, const ItemRecord& row, int count) {
  const int from = indexOfItem(&row);
  std::vector<ItemRecord*> members;
  for (int i : groupRows(from)) members.push_back(getItem(i));
  if (count < 0) {
    // Group by group upwards; the first group stops the walk.
    // Each step passes at least one row in a list that keeps its groups
    // together: more steps than rows cannot go further.
    int s = groupBoundary(0, from);
    for (int step = 0; step < itemCount(); ++step) {
      s = groupBoundary(0, s - 1);
      if (s == 0 || ++count == 0) break;
    }
    // Moved last first, before the anchor and then before each other, the
    // group keeps its order.
    std::reverse(members.begin(), members.end());
    moveRows(true, root, members, getItem(s));
    return;
  }
  int e = groupBoundary(1, from);
  const int steps = std::min(count, itemCount());
  for (int step = 0; step < steps && e + 1 < itemCount(); ++step) e = groupBoundary(1, e + 1);
  if (const ItemRecord* anchor = getItem(e)) moveRows(false, root, members, anchor);
}

// ---- Conversions -----------------------------------------------------------------------

void ElementBuilder::runConversion(ElementReader& root, TextView value, int index) {
  const std::size_t separator = value.find(texts::kRowConvertSeparator);
  const TextView word = value.substr(0, separator);
  TextView argument = separator == TextView::npos ? TextView() : value.substr(separator + 1);
  if (argument.empty()) argument = texts::kRowDefaultClefB;
  if (word == texts::kConvertToStaff) {
    numberedRowsToStaff(root, argument, index);
  } else if (word == texts::kConvertToNumbered) {
    staffRowsToNumbered(root, index);
  } else if (word == texts::kConvertDigitsToLetters) {
    convertDigitParts(root, texts::kLetterSystem, argument, index);
  } else if (word == texts::kConvertDigitsToSolfege) {
    convertDigitParts(root, texts::kSolfegeSystem, argument, index);
  } else if (word == texts::kConvertTablature) {
    tablatureRowsToNumbered(root, index);
  }
}

int ElementBuilder::numberedRowsToStaff(ElementReader& root, TextView clef, int index) {
  int count = 0;
  for (int i : groupRows(index)) {
    ItemRecord& row = *getItem(i);
    if (row.type != ItemRecord::kNumberedType) continue;
    row.type = ItemRecord::kStaffType;
    row.clef = clef;
    row.applyAttributes(convertedRowText(kStaffTopGapPercent), drawingContext);
    forEachCell(root, i, [&](const ElementOps& bar, ElementRecord& cell) {
      cell.mergeContinuations(row.clef, rowKeyText(bar, i), row.fontSpec, row.fontSize);
    });
    ++count;
  }
  return count;
}

int ElementBuilder::staffRowsToNumbered(ElementReader& root, int index) {
  int count = 0;
  for (int i : groupRows(index)) {
    ItemRecord& row = *getItem(i);
    if (row.type != ItemRecord::kStaffType) continue;
    row.type = ItemRecord::kNumberedType;
    row.applyAttributes(convertedRowText(kNumberedTopGapPercent), drawingContext);
    forEachCell(root, i, [&](const ElementOps& bar, ElementRecord& cell) {
      cell.splitLongEventsPlain(row.clef, bar.label.keys, row.fontSpec, row.fontSize);
      resetClefBox(cell);
    });
    row.clef.clear();
    ++count;
  }
  return count;
}

int ElementBuilder::tablatureRowsToNumbered(ElementReader& root, int index) {
  int count = 0;
  for (int i : groupRows(index)) {
    ItemRecord& row = *getItem(i);
    if (!ItemRecord::isTablatureType(row.type)) continue;
    std::array<int, TablatureText::kStringCount> pitches{};
    TablatureText::parseTuning(row.effectiveTuning(), pitches);
    // The frets that chord diagrams give keyword heads; a diagram holds for
    // the events after it, bar after bar.
    std::array<int, TablatureText::kStringCount> diagramFrets{};
    const int oldType = row.type;
    row.type = ItemRecord::kNumberedType;
    row.applyAttributes(convertedRowText(kNumberedTopGapPercent), drawingContext);
    forEachCell(root, i, [&](const ElementOps&, ElementRecord& cell) {
      cell.splitLongEvents(oldType, pitches, diagramFrets, row.fontSpec, row.fontSize);
      resetClefBox(cell);
    });
    row.clef.clear();
    ++count;
  }
  return count;
}

int ElementBuilder::convertDigitParts(ElementReader& root, TextView selector, TextView listName, int index) {
  int count = 0;
  for (int i : groupRows(index)) {
    ItemRecord& row = *getItem(i);
    if (row.type != ItemRecord::kNumberedType) continue;
    row.applyAttributes(convertedRowText(kNumberedTopGapPercent), drawingContext);
    forEachCell(root, i, [&](const ElementOps&, ElementRecord& cell) {
      if (cell.isEmpty) return;
      for (const auto& event : cell.events) {
        for (int p = 0; p < event->partCount(); ++p) {
          ElementPainter& part = *event->getPart(p);
          if (!isHeadPart(part) || part.nameText.empty() || !TextHelpers::isNumber(part.nameText)) continue;
          if (!part.translateName(listName, selector)) continue;
          part.fontSpec = row.fontSpec;
          part.size = row.fontSize;
        }
      }
    });
    ++count;
  }
  return count;
}

// ---- Helpers -----------------------------------------------------------------------------

std::vector<int> ElementBuilder::groupRows(int index) const {
  std::vector<int> members;
  const ItemRecord* row = getItem(index);
  if (row == nullptr) return members;
  const std::int64_t key = row->getGroupId();
  for (int i = 0; i < itemCount(); ++i) {
    if (getItem(i)->getGroupId() == key) members.push_back(i);
  }
  return members;
}

bool ElementBuilder::applyToRow(int index, TextView text, ElementReader* root) {
  ItemRecord* row = getItem(index);
  if (row == nullptr) return false;
  const Text eventProperties = row->applyAttributes(text, drawingContext);
  if (eventProperties.empty() || root == nullptr) return false;
  std::vector<ItemRecord::BarCell> cells;
  forEachCell(*root, index, [&](const ElementOps& bar, ElementRecord& cell) {
    cells.push_back({&cell, bar.measureLength});
  });
  row->applyToCells(eventProperties, cells);
  return true;
}

}  // namespace vexnor
