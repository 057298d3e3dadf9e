// Row groups: four-row groups of a kind inserted beside a row's group or
// appended for the importers, and a row or whole group duplicated.
#include "engine/edits/row_group_edit.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/engine_texts.h"
#include "engine/score_document.h"
#include "foundation/numbers.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

// One row of the kind table. The type, size and both texts are given to all four rows of a group;
// the default name is used when the caller's name is empty. The strings are pointed to, not owned.
struct GroupKind {
  const char16_t* key;
  int sizePoints;
  int type;
  const char16_t* firstText;
  const char16_t* secondText;
  const char16_t* defaultName;
};

constexpr std::array<GroupKind, 4> kGroupKinds{{
    {texts::kNumberedGroupKind, 13, 0, texts::kNumberedGroupGap, texts::kNumberedGroupClef,
     texts::kNumberedGroupName},
    {texts::kStaffGroupKind, 6, -3, texts::kStaffGroupGap, texts::kStaffGroupClef, texts::kStaffGroupName},
    {texts::kSixStringGroupKind, 8, -1, texts::kTablatureGroupGap, texts::kTablatureGroupClef,
     texts::kSixStringGroupName},
    {texts::kFourStringGroupKind, 8, -2, texts::kTablatureGroupGap, texts::kTablatureGroupClef,
     texts::kFourStringGroupName},
}};

// The key must match exactly. The result points into the constant table, so it stays valid for the
// whole program.
const GroupKind* findKind(TextView key) {
  for (const GroupKind& kind : kGroupKinds) {
    if (key == kind.key) return &kind;
  }
  return nullptr;
}

// The kind of a style word and whether it inserts after the group.
const GroupKind* styleKind(TextView style, bool& after) {
  // A style is a prefix followed directly by a kind key. An unknown prefix or key gives null, and
  // insertRowGroup then tests for the duplicate word.
  for (const TextView prefix : {TextView(texts::kGroupBeforePrefix), TextView(texts::kGroupAfterPrefix)}) {
    if (style.starts_with(prefix)) {
      after = prefix == texts::kGroupAfterPrefix;
      return findKind(style.substr(prefix.size()));
    }
  }
  return nullptr;
}

// Lists consecutive indices for an undo record: first 7 with count 4 gives 7, 8, 9 and 10.
Text indexRun(int first, int count) {
  Text out;
  for (int k = 0; k < count; ++k) EditSlots::addIndex(out, first + k);
  return out;
}

}  // namespace

bool RowGroupEdit::isKind(TextView kindKey) { return findKind(kindKey) != nullptr; }

// Records nothing itself, so a caller that wants an undo must record before calling it.
int RowGroupEdit::insertRowWithCells(int position, int type, int kind, TextView name, TextView secondText,
                                     TextView firstText, int sizePoints, std::int64_t groupId, TextView tail,
                                     BarLayout layout) {
  // Sizes are given in points; rows keep layout units.
  const float size = static_cast<float>(sizePoints) * 240.0f / 72.0f;
  // The factor 240/72 turns 6 points into 20 units.
  const int at = doc_.rows.insertItem(position, 0, name, type, firstText, u"", size, doc_.textBlocks);
  Text attributes;
  PropertyItem::append(attributes, texts::kRowKeyKind, numbers::formatInt(kind));
  PropertyItem::append(attributes, texts::kRowKeyClef, secondText);
  PropertyItem::append(attributes, texts::kRowKeyGroup, numbers::formatInt(groupId));
  attributes.append(tail);
  doc_.rows.setItemValue(at, attributes);
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    // A bar with fewer cells gets its cell at the end: row 8 in a bar of 5 cells goes to index 5.
    bar.insertRecord(std::min(at, bar.cellCount()));
    if (layout == BarLayout::now) bar.layout(doc_.rows);
  }
  return at;
}

void RowGroupEdit::insertFourRowGroup(int position, int type, TextView name, TextView secondText,
                                      TextView firstText, int sizePoints, BarLayout layout) {
  const int head = insertRowWithCells(position, type, ItemRecord::kHeadKind, name, secondText, firstText,
                                      sizePoints, 0, texts::kHeadRowTail, layout);
  // The head has to be inserted first, because its id exists only then and the three sub rows need
  // it as their group id. With the head at 4 they go to 5, 6 and 7.
  const std::int64_t headId = doc_.rows.getItem(head)->id;
  const std::array<const char16_t*, 3> tails{texts::kFirstSubRowTail, texts::kSecondSubRowTail,
                                             texts::kFirstSubRowTail};
  for (int k = 0; k < 3; ++k) {
    insertRowWithCells(head + 1 + k, type, ItemRecord::kSubRowKind, name, secondText, firstText, sizePoints,
                       headId, tails[static_cast<std::size_t>(k)], layout);
  }
}

int RowGroupEdit::insertRowGroup(int row, TextView style, TextView name) {
  bool after = false;
  if (const GroupKind* kind = styleKind(style, after)) {
    // For a group in rows 4 to 7, after gives 8 and before gives 4. The result is then held to the
    // row count, so the group goes at the end at the latest.
    int position = after ? doc_.rows.groupBoundary(1, row) + 1 : doc_.rows.groupBoundary(0, row);
    position = std::min(position, doc_.rows.itemCount());
    // The four indices are recorded before the rows exist, so position must not change between
    // here and the insertion.
    doc_.history.recordWithAllBars(EditKind::kRowsInserted, doc_.root, indexRun(position, 4), u"", u"", u"",
                                   doc_.selection);
    insertFourRowGroup(position, kind->type, name.empty() ? TextView(kind->defaultName) : name,
                       kind->secondText, kind->firstText, kind->sizePoints);
    return position;
  }
  if (style != texts::kDuplicateGroupWord) return row;
  return duplicate(row);
}

ItemRecord* RowGroupEdit::appendGroup(TextView kindKey, TextView name, BarLayout layout) {
  const GroupKind* kind = findKind(kindKey);
  if (kind == nullptr) return nullptr;
  // The row count before the insertion is the index the head will have, which is how the head is
  // found again below.
  const int position = doc_.rows.itemCount();
  insertFourRowGroup(position, kind->type, name.empty() ? TextView(kind->defaultName) : name,
                     kind->secondText, kind->firstText, kind->sizePoints, layout);
  return doc_.rows.getItem(position);
}

int RowGroupEdit::duplicate(int row) {
  const ItemRecord* source = doc_.rows.getItem(row);
  if (source == nullptr) return row;
  // An attached row is copied alone, directly below itself, and not with a group.
  if (source->kind == ItemRecord::kAttachedKind) {
    doc_.history.recordWithAllBars(EditKind::kRowsInserted, doc_.root, indexRun(row + 1, 1), u"", u"", u"",
                                   doc_.selection);
    doc_.rows.copyRow(row, row, doc_.root, doc_.textBlocks, 0);
    return row;
  }
  // A row for which no group head is found serves as its own head, and the maximum below then
  // keeps the count at 1 or more.
  const int head = doc_.rows.groupHeadIndex(row) >= 0 ? doc_.rows.groupHeadIndex(row) : row;
  const int last = std::max(head, doc_.rows.groupBoundary(1, head));
  // The group as it stands, whatever its size: a fixed four rows would copy
  // rows of the next group into this one, or rows past the end.
  const int count = last - head + 1;
  doc_.history.recordWithAllBars(EditKind::kRowsInserted, doc_.root, indexRun(last + 1, count), u"", u"", u"",
                                 doc_.selection);
  // The head's copy comes first because its returned id becomes the group of the other copies. All
  // copies go below last, so the source indices head + k do not shift: with rows 4 to 7, the copy
  // of 4 lands at 8 and row 5 is then copied after 8.
  const std::int64_t newHead = doc_.rows.copyRow(head, last, doc_.root, doc_.textBlocks, 0);
  for (int k = 1; k < count; ++k) doc_.rows.copyRow(head + k, last + k, doc_.root, doc_.textBlocks, newHead);
  doc_.rows.renumberItems();
  return head + 1;
}

}  // namespace vexnor
