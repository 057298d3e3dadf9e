// Adding, removing and copying the events of a bar's cells, in step with the
// member rows of a row group: a head row's member rows (types 1 and 3) carry
// one rhythm event for each of the head's events.
#include <array>

#include "foundation/common_util.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// A quarter: imported durations from here up are split into quarters.
constexpr int kQuarterLength = 128;
// The value code an event that takes no time is given.
constexpr int kZeroDurationValueCode = 2;

// Reads the effective durations stored by the last layout, where tuplets are already scaled. An
// empty cell counts as 0 even when it holds filler events, so filler never takes room from a new
// event.
int usedLength(const ElementRecord& cell) {
  int used = 0;
  if (cell.isEmpty) return used;
  for (const auto& event : cell.events) used += event->effectiveDuration;
  return used;
}

}  // namespace

// Only a head row (groupId 0) has members; a member row or an unknown row gives an empty list.
// Members are matched by the head's id over the whole row list, so they need not stand next to
// their head.
std::vector<int> ElementOps::memberRows(int row, const ElementBuilder& rowList) const {
  std::vector<int> members;
  const ItemRecord* item = rowList.getItem(row);
  if (item == nullptr || item->groupId != 0) return members;
  for (int i = 0; i < rowList.itemCount(); ++i) {
    if (i != row && rowList.getItem(i)->isGroupMember(item->id)) members.push_back(i);
  }
  return members;
}

// The two values come back in the order of the names, font first and then size. The row must
// exist, since its item is used unchecked: callers pass a row from memberRows or one they have
// range-checked.
Text ElementOps::memberProperties(const ElementBuilder& rowList, int memberRow) {
  std::array<Text, 2> values;
  const Text names = Text(texts::kRowKeyFont) + texts::kPropertyItemSeparator + texts::kRowKeyFontSize;
  rowList.getItem(memberRow)->getAttributeValues(names, values);
  return Text(texts::kKeyFont) + u'=' + values[0] + texts::kPropertyItemSeparator + texts::kKeySize + u'=' +
         values[1];
}

LayoutNode& ElementOps::insertMemberEvent(ElementRecord& cell, int position, int valueCode, int dots,
                                          int tupletCode, int stemMode, int zeroDuration,
                                          TextView properties) {
  LayoutNode& event = cell.insertEvent(position, valueCode, dots, tupletCode, stemMode, zeroDuration);
  event.addMainPart(0, 0, texts::kDefaultGlyphText);
  event.applyPropertiesDefault(-1, properties);
  return event;
}

LayoutNode* ElementOps::addNode(int row, int position, int valueCode, int partValue, int dots, int stemMode,
                                int zeroKind, TextView mainText, TextView partAttributes,
                                const ElementBuilder& rowList, int headCount) {
  return addNode(row, position, valueCode, partValue, dots, stemMode, zeroKind, mainText,
                 ElementRecord::PartStyle{.attributeText = partAttributes}, rowList, headCount);
}

LayoutNode* ElementOps::addNode(int row, int position, int valueCode, int partValue, int dots, int stemMode,
                                int zeroKind, TextView mainText, const ElementRecord::PartStyle& partStyle,
                                const ElementBuilder& rowList, int headCount) {
  if (row < 0 || row >= rowList.itemCount()) return nullptr;
  const ItemRecord& item = *rowList.getItem(row);
  ElementRecord* cell = getRecord(row);
  if (cell == nullptr) return nullptr;

  // An event that does not fit is cut to what is left: with a bar of 512 and 448 used, a request
  // of 128 gets a room of 64. A bar length below 1 sets no limit.
  const int requested = LayoutNode::durationOf(measureLength, valueCode, dots, zeroKind != 0);
  const int left = measureLength - usedLength(*cell);
  const int room = measureLength < 1 || left >= requested ? requested : left;
  // A row of type 1 or 3 takes no event directly while its cell is empty; its first events come
  // through its head row, in the member loop below.
  if (ItemRecord::isTypeOneOrThree(item.type) && cell->isEmpty) return nullptr;
  if (appState.freeDuration.load() == 0) {
    // A full bar refuses an event that takes time in a row that holds notes.
    if (zeroKind == 0 && measureLength >= 1 && room < 1 && item.type < 1) return nullptr;
    // The code is worked out again from the room, so a cut event gets a shorter value. Negative
    // codes are kept as they are, and a non-zero freeDuration turns off both this and the refusal
    // above.
    if (valueCode >= 0) valueCode = CommonUtil::durationLevel(room);
  }
  if (zeroKind != 0) valueCode = kZeroDurationValueCode;

  // An event inserted inside a tuplet run joins it.
  int tupletCode = 0;
  // Only a position between two existing events can join a run: with 3 events that is 1 or 2. The
  // new event also takes over the end mark of the event it pushes back.
  int groupEndMark = 0;
  if (position >= 1 && position < cell->eventCount()) {
    const LayoutNode& at = *cell->getNode(position);
    if (cell->getNode(position - 1)->tupletCode == at.tupletCode) {
      tupletCode = at.tupletCode;
      groupEndMark = at.groupEndMark();
    }
  }

  // Members are handled before the head because the head's empty state and event count must still
  // be the old ones. With 3 events in both, both end at 4, while a member that already has 4 is
  // left alone. Were the head filled first, that member would wrongly get a fifth.
  for (int member : memberRows(row, rowList)) {
    ElementRecord* memberCell = getRecord(member);
    if (memberCell == nullptr) continue;
    if (cell->isEmpty) memberCell->events.clear();
    if (cell->eventCount() >= memberCell->eventCount()) {
      // The group end mark is not passed on here; followHeadRows copies it from the head at the
      // next layout.
      insertMemberEvent(*memberCell, position, valueCode, dots, tupletCode, stemMode, zeroKind,
                        memberProperties(rowList, member));
    }
  }

  LayoutNode& event = cell->insertNode(item.type, position, valueCode, partValue, dots, tupletCode, stemMode,
                                       zeroKind, mainText, partStyle, headCount);
  event.setGroupEndMark(groupEndMark);
  return &event;
}

LayoutNode* ElementOps::addImportedNode(int row, int valueCode, int dots, int partValue, TextView text,
                                        TextView partAttributes, const ElementBuilder& rowList) {
  return addImportedNode(row, valueCode, dots, partValue, text,
                         ElementRecord::PartStyle{.attributeText = partAttributes}, rowList);
}

// Splits a long duration into a chain of quarters and returns its first event, or null when not
// even one piece was accepted. A length of 320 becomes a quarter of 128, and the 192 left over
// becomes one dotted quarter.
LayoutNode* ElementOps::addImportedNode(int row, int valueCode, int dots, int partValue, TextView text,
                                        const ElementRecord::PartStyle& partStyle,
                                        const ElementBuilder& rowList) {
  int remaining = LayoutNode::durationOf(measureLength, valueCode, dots, false);
  Text pieceText(text);
  LayoutNode* first = nullptr;
  while (remaining > 0) {
    const int code = remaining >= kQuarterLength ? 0 : CommonUtil::durationLevel(remaining);
    const int pieceDots = remaining >= kQuarterLength ? 0 : dots;
    LayoutNode* piece =
        addNode(row, kAppend, code, partValue, pieceDots, 0, 0, pieceText, partStyle, rowList, 1);
    // A refused piece ends the chain: the bar is full or the row takes no
    // events, and the rest of the duration has nowhere to go.
    if (piece == nullptr) break;
    if (first == nullptr) first = piece;
    const int length = LayoutNode::durationOf(measureLength, code, pieceDots, false);
    // A piece without length would leave the remainder unchanged and the loop would never end.
    if (length < 1) break;
    // One dot adds half the length, so a remainder of exactly one and a half pieces ends the chain
    // here. The dot is set on the head's event only; member rows take it over at the next layout.
    if (length + length / 2 == remaining) {
      piece->dots = 1;
      break;
    }
    remaining -= length;
    // Later pieces continue the first one, so they show the continuation text, except in a rest,
    // which stays a rest. The dots and part value belong to the first piece alone.
    if (pieceText != texts::kRestText) pieceText = texts::kContinuationText;
    dots = 0;
    partValue = 0;
  }
  return first;
}

// Puts back the default text, which the layout counts as filler in rows other than head rows. A
// missing cell, event or main part leaves everything unchanged.
void ElementOps::resetNodeText(int row, int index) {
  ElementRecord* cell = getRecord(row);
  LayoutNode* event = cell != nullptr ? cell->getNode(index) : nullptr;
  if (event == nullptr) return;
  event->findMainPart();
  if (event->mainPart != nullptr) event->mainPart->nameText = texts::kDefaultGlyphText;
}

void ElementOps::removeNodeInGroup(int row, int index, const ElementBuilder& rowList) {
  if (row < 0 || row >= rowList.itemCount()) return;
  ElementRecord* cell = getRecord(row);
  if (cell == nullptr) return;
  for (int member : memberRows(row, rowList)) {
    ElementRecord* memberCell = getRecord(member);
    if (memberCell == nullptr) continue;
    // Counts are compared before the head loses its event, so only a member still in step is
    // shortened. An index outside the events removes nothing from either row.
    if (cell->eventCount() == memberCell->eventCount() && index >= 0 && index < memberCell->eventCount()) {
      memberCell->events.erase(memberCell->events.begin() + index);
    }
  }
  if (index >= 0 && index < static_cast<int>(cell->events.size())) {
    cell->events.erase(cell->events.begin() + index);
  }
}

// Builds a cell with the rhythm of the source but default texts, so that a new member row starts
// in step with its head. The row's item must already be in the list at this index, because the
// font properties are read from there.
int ElementOps::insertMatchingCell(int row, const ElementRecord& source, const ElementBuilder& rowList) {
  auto cell = std::make_unique<ElementRecord>();
  cell->width = source.width;
  cell->height = source.height;
  cell->lowerHeight = source.lowerHeight;
  cell->init(&appState, &graphics);
  const Text properties = row >= 0 && row < rowList.itemCount() ? memberProperties(rowList, row) : Text();
  // Each event goes in at the front, so walking backwards keeps the source's order: C, then B C,
  // then A B C.
  for (auto it = source.events.rbegin(); it != source.events.rend(); ++it) {
    const LayoutNode& from = **it;
    LayoutNode& event = insertMemberEvent(*cell, kFront, from.valueCode, from.dots, from.tupletCode,
                                          from.stemMode, from.zeroDuration, properties);
    event.setGroupEndMark(from.groupEndMark());
  }
  // The row is limited to the existing cells: with 4 cells, 9 becomes 4 and -2 becomes 0. The
  // caller gets the index really used.
  const int at = row > cellCount() ? cellCount() : std::max(row, 0);
  cells.insert(cells.begin() + at, std::move(cell));
  return at;
}

}  // namespace vexnor
