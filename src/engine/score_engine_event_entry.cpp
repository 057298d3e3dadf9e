// Events entered at the anchor's cell: as a list, running on into the next
// bars as cells fill up; as a rhythm text, one character per event; and as
// characters entered into the selected event.
#include <optional>
#include <string>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/input_record_text.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unicode.h"
#include "layout/element_painter.h"
#include "layout/shape_text_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

constexpr int kKeepOrderSide = 2;
constexpr std::size_t kEventFieldCount = 6;

// None for an item short of fields or with a number field that does not read.
std::optional<ListedEvent> readItem(TextView item) {
  const std::vector<Text> fields = TextHelpers::split(item, texts::kHistoryItemSeparator);
  if (fields.size() < kEventFieldCount) return std::nullopt;
  const std::optional<int> valueCode = TextHelpers::integerValue(fields[0]);
  const std::optional<int> mainValue = TextHelpers::integerValue(fields[1]);
  const std::optional<int> dots = TextHelpers::integerValue(fields[2]);
  const std::optional<int> zero = TextHelpers::integerValue(fields[4]);
  if (!valueCode || !mainValue || !dots || !zero) return std::nullopt;
  return ListedEvent{*valueCode, *mainValue, *dots, *zero != 0 ? 1 : 0, 0, fields[5]};
}

// The font and size items every new event's main part takes.
Text defaultPartText(TextView fontName, TextView fontSize) {
  Text text;
  PropertyItem::append(text, texts::kKeyFont, fontName);
  PropertyItem::append(text, texts::kKeySize, fontSize);
  return text;
}

// One character of a rhythm text.
struct RhythmChar {
  // -1: no event (the tuplet marker).
  int valueCode;
  const char16_t* text;
};

constexpr char32_t kTupletMarker = U'u';
constexpr char32_t kDotMarker = U'.';
constexpr int kRhythmTupletCode = 3;

std::optional<RhythmChar> knownRhythmChar(char32_t c) {
  switch (c) {
    case U'#':
      return RhythmChar{0, texts::kRhythmNoteText};
    case U'$':
      return RhythmChar{1, texts::kRhythmNoteText};
    case U'%':
      return RhythmChar{2, texts::kRhythmNoteText};
    case U'^':
      return RhythmChar{3, texts::kRhythmNoteText};
    case U'-':
      return RhythmChar{0, texts::kRhythmDashText};
    case U'0':
      return RhythmChar{0, texts::kRhythmZeroText};
    default:
      return std::nullopt;
  }
}

// Heads of a rhythm event in a staff (9) or tablature row (4 or 6); 0 for
// any other row.
int rhythmHeadCount(int rowType) {
  switch (rowType) {
    case ItemRecord::kStaffType:
      return 9;
    case -2:
      return 4;
    case -1:
      return 6;
    default:
      return 0;
  }
}

}  // namespace

void ScoreEngine::insertEventList(TextView list) {
  if (list.size() < 2) return;
  std::vector<ListedEvent> events;
  for (const Text& piece : TextHelpers::split(list, texts::kHistoryPieceSeparator)) {
    if (piece.empty()) continue;
    const std::optional<ListedEvent> listed = readItem(piece);
    if (!listed) break;
    events.push_back(*listed);
  }
  insertListedEvents(events, links_.window != nullptr && links_.window->cursorSide() == kKeepOrderSide);
}

bool ScoreEngine::enterInputRecords(TextView text) {
  std::vector<ListedEvent> events;
  for (const InputRecord& record : InputRecordText::read(text)) {
    events.push_back(ListedEvent{.valueCode = record.letterCode,
                                 .dots = record.joined,
                                 .zeroDuration = record.markCode,
                                 .level = record.shift,
                                 .text = record.symbol});
  }
  // Typed symbols read in the order they were typed, whichever side the cursor is on.
  return insertListedEvents(events, true);
}

bool ScoreEngine::insertListedEvents(const std::vector<ListedEvent>& events, bool keepOrder) {
  const ModelLock::Hold hold = modelLock.hold();
  SelectionPath path = unsetSelectionPath();
  if (events.empty() || selection.getAnchorPath(path) < 2) return false;
  const int row = path[1];
  const ItemRecord* item = rows.getItem(row);
  int bar = path[0];
  if (item == nullptr || root.getPart(bar) == nullptr || ItemRecord::isNegativeType(item->type)) return false;
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  const Text partText = defaultPartText(item->fontSpec, numbers::formatFloat(item->fontSize));
  const auto recordBar = [this](int index) {
    Text indices;
    Text barTexts;
    EditSlots::addIndex(indices, index);
    EditSlots::addItem(barTexts, root.getPart(index)->toPropertyText());
    history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);
  };
  // Recorded before the first event goes in: a list that enters nothing
  // records nothing.
  bool recorded = false;

  int event = path[2];
  for (const ListedEvent& listed : events) {
    // The room left in a bar is counted from laid-out durations.
    const auto add = [&] {
      if (!recorded) recordBar(bar);
      recorded = true;
      ElementOps& target = *root.getPart(bar);
      LayoutNode* added =
          target.addNodeDefault(row, std::max(event, 0), listed.valueCode, listed.mainValue, listed.dots, 0,
                                listed.zeroDuration, listed.text, partText, rows);
      if (added != nullptr && added->mainPart != nullptr) added->mainPart->level = listed.level;
      target.layout(rows);
      return added != nullptr;
    };
    if (keepOrder) ++event;
    if (add()) continue;
    if (!isFullAtEvent(bar, row, event)) continue;
    if (bar + 1 < root.getPartCount()) {
      // The next bar's events change too: undo must find its text from before.
      recordBar(bar + 1);
      selection.clearEntries(true);
      selectPosition(bar + 1, row, PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset);
    } else {
      insertBar(1);
    }
    ++bar;
    event = PositionRecord::kUnset;
    if (keepOrder) ++event;
    add();
  }
  if (!recorded) return false;
  root.getPart(bar)->layout(rows);
  selection.clear();
  selectPosition(bar, row, event, path[3], path[4]);
  markChanged();
  return true;
}

void ScoreEngine::enterRhythm(TextView rhythm, TextView fontName, TextView fontSize) {
  const ModelLock::Hold hold = modelLock.hold();
  SelectionPath path = unsetSelectionPath();
  if (selection.getAnchorPath(path) < 2 || path[0] < 0 || path[1] < 0) return;
  const int barIndex = path[0];
  const int row = path[1];
  ElementOps* bar = root.getPart(barIndex);
  const ItemRecord* item = rows.getItem(row);
  if (bar == nullptr || item == nullptr) return;
  // A special word edits the selected event instead of entering events.
  if (rhythm == texts::kRhythmDottedWord || rhythm == texts::kRhythmPlainWord) {
    postEdit(Text(texts::kEventSelector),
             Text(rhythm == texts::kRhythmDottedWord ? texts::kRhythmDottedInput : texts::kRhythmPlainInput),
             true);
    return;
  }
  const std::u32string chars = unicode::codePoints(rhythm);
  if (chars.empty()) return;
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  // Recorded once an event went in: a rhythm the cell refuses records nothing.
  const Text barBefore = bar->toPropertyText();

  const Text partText =
      defaultPartText(fontName.empty() ? TextView(item->fontSpec) : fontName,
                      fontSize.empty() ? numbers::formatFloat(item->fontSize) : Text(fontSize));
  const int headCount = rhythmHeadCount(item->type);
  int event = std::max(path[2] + 1, 0);
  int valueCode = 0;
  bool tuplet = false;
  LayoutNode* firstInRun = nullptr;
  LayoutNode* last = nullptr;
  int runLength = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == kTupletMarker) {
      tuplet = true;
      continue;
    }
    const std::optional<RhythmChar> known = knownRhythmChar(chars[i]);
    if (known) valueCode = known->valueCode;
    const bool dotted = i + 1 < chars.size() && chars[i + 1] == kDotMarker;
    if (dotted) ++i;
    const TextView text = headCount > 0 ? TextView(texts::kRhythmHeadsText)
                                        : TextView(known ? known->text : texts::kRhythmNoteText);
    LayoutNode* added = bar->addNode(row, event, valueCode, 0, dotted ? 1 : 0, 0, 0, text, partText, rows,
                                     headCount > 0 ? headCount : 1);
    // A full bar takes no more: the rest of the rhythm is dropped.
    if (added == nullptr) continue;
    // The room left for the next event is counted from laid-out durations.
    bar->layout(rows);
    if (tuplet) {
      added->tupletCode = kRhythmTupletCode;
      if (firstInRun == nullptr) firstInRun = added;
      ++runLength;
    }
    last = added;
    ++event;
  }
  if (last == nullptr) return;
  Text indices;
  Text barTexts;
  EditSlots::addIndex(indices, barIndex);
  EditSlots::addItem(barTexts, barBefore);
  history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);
  last->groupEndMark = 1;
  if (runLength >= 2) {
    firstInRun->addPart(LayoutNode::kAppend, ShapeTextPainter::kTupletKind, 0, 0, texts::kRhythmBracketText)
        .size = texts::kRhythmBracketSize;
    last->addPart(LayoutNode::kAppend, -ShapeTextPainter::kTupletKind, 0, 0, texts::kRhythmBracketEndText)
        .size = texts::kRhythmBracketSize;
  }
  bar->layout(rows);
  SelectionPath step{barIndex, row, event - 1, path[3], path[4]};
  advanceIfBarFull(step);
  selection.clear();
  if (step[0] != barIndex) {
    selectPosition(step[0], row, PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset);
  } else {
    // On the last new event, so that the next rhythm follows it rather than
    // the event after it.
    selectPosition(barIndex, row, event - 1, path[3], path[4]);
  }
}

void ScoreEngine::enterEventChars(TextView text) {
  const ModelLock::Hold hold = modelLock.hold();
  SelectionPath path = unsetSelectionPath();
  if (selection.getAnchorPath(path) < 2 || path[0] < 0 || path[1] < 0) return;
  if (path[2] < 0) {
    path[2] = 0;
    selection.clear();
    selectPosition(path[0], path[1], 0, PositionRecord::kUnset, PositionRecord::kUnset);
  }
  std::optional<EditGroupScope> group;
  if (history.groupMode() == EditHistory::kOwnGroups) group.emplace(history);
  int octave = 0;
  for (const char32_t c : unicode::codePoints(text)) {
    switch (c) {
      case U'(':
        octave = -1;
        continue;
      case U')':
        octave = -2;
        continue;
      case U'8':
        octave = 1;
        continue;
      case U'9':
        octave = 2;
        continue;
      default:
        break;
    }
    // The property item separator would cut the item short.
    if (unicode::fromCodePoint(c) == texts::kPropertyItemSeparator) continue;
    Text input;
    PropertyItem::append(input, texts::kEventKeyChar,
                         numbers::formatInt(octave) + texts::kEventCharSeparator + unicode::fromCodePoint(c));
    applyInput(texts::kEventSelector, input, true);
  }
  ElementOps* bar = root.getPart(path[0]);
  if (bar != nullptr) bar->layout(rows);
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(path[1]) : nullptr;
  int nextBar = path[0];
  int nextEvent = path[2] + 1;
  if (cell == nullptr || nextEvent >= cell->eventCount()) {
    ++nextBar;
    nextEvent = PositionRecord::kUnset;
  }
  selection.clear();
  selectPosition(nextBar, path[1], nextEvent, PositionRecord::kUnset, PositionRecord::kUnset);
  markChanged();
}

}  // namespace vexnor
