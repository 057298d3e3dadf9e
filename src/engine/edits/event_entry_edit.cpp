/*
 * Enters a run of events at the selection's anchor from a text in one of four notations. Event
 * lists and input records are turned into the same listed events and share one path, which goes on
 * into the next bar, or a newly inserted one, when a bar is full. A rhythm stays in its bar and
 * drops what does not fit, while single characters go through the engine's input for the selected
 * event. The steps of one entry are joined in an undo group, unless the history is already
 * grouping. The engine's entry points take the model lock and build a fresh object for each call.
 */
#include "engine/edits/event_entry_edit.h"

#include <algorithm>
#include <optional>

#include "engine/edit_group_scope.h"
#include "engine/edits/changed_bars.h"
#include "engine/engine_texts.h"
#include "engine/input_record_text.h"
#include "engine/score_engine.h"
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
  // Fields 0 to 2 and 4 must be integers, field 3 is not read, and field 5 is the text. Fields
  // after the sixth are ignored.
  const std::vector<Text> fields = TextHelpers::split(item, texts::kHistoryItemSeparator);
  if (fields.size() < kEventFieldCount) return std::nullopt;
  const std::optional<int> valueCode = TextHelpers::integerValue(fields[0]);
  const std::optional<int> mainValue = TextHelpers::integerValue(fields[1]);
  const std::optional<int> dots = TextHelpers::integerValue(fields[2]);
  const std::optional<int> zero = TextHelpers::integerValue(fields[4]);
  if (!valueCode || !mainValue || !dots || !zero) return std::nullopt;
  // Every nonzero zero-duration field is brought down to 1, and the level starts at 0.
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

// No result does not mean a bad character: the caller still enters an event for it, with the value
// code used last.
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
  // A nonzero count also makes the caller use the common heads text instead of the character's
  // own.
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

// The octave the character sets for the characters after it; none for a
// character that enters something.
std::optional<int> octaveOf(char32_t c) {
  // The digits 8 and 9 are used up as octave marks here, so they are never entered as characters.
  switch (c) {
    case U'(':
      return -1;
    case U')':
      return -2;
    case U'8':
      return 1;
    case U'9':
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

void EventEntryEdit::insertEventList(TextView list) {
  if (list.size() < 2) return;
  std::vector<ListedEvent> events;
  for (const Text& piece : TextHelpers::split(list, texts::kHistoryPieceSeparator)) {
    // A doubled or trailing separator leaves an empty piece, which is skipped. A piece that cannot
    // be read ends the list, but the events before it are still entered.
    if (piece.empty()) continue;
    const std::optional<ListedEvent> listed = readItem(piece);
    if (!listed) break;
    events.push_back(*listed);
  }
  insertListedEvents(events, engine_.windowCursorSide() == kKeepOrderSide);
}

bool EventEntryEdit::enterInputRecords(TextView text) {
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

bool EventEntryEdit::insertListedEvents(const std::vector<ListedEvent>& events, bool keepOrder) {
  SelectionPath path = unsetSelectionPath();
  // The anchor must name at least a bar and a row; the event may be unset.
  if (events.empty() || doc_.selection.getAnchorPath(path) < 2) return false;
  row_ = path[1];
  bar_ = path[0];
  const ItemRecord* item = doc_.rows.getItem(row_);
  if (item == nullptr || doc_.root.getPart(bar_) == nullptr || ItemRecord::isNegativeType(item->type)) {
    return false;
  }
  std::optional<EditGroupScope> group;
  // A group is opened only if none is running. One entry can write a record for each bar it
  // reaches, and they have to be undone together.
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  partText_ = defaultPartText(item->fontSpec, numbers::formatFloat(item->fontSize));
  event_ = path[2];
  for (const ListedEvent& listed : events) enterListed(listed, keepOrder);
  if (!recorded_) return false;
  // Only the bar reached last is laid out here; bars filled on the way were laid out as their
  // events went in.
  doc_.root.getPart(bar_)->layout(doc_.rows);
  doc_.selection.clear();
  engine_.selectPosition(bar_, row_, event_, path[3], path[4]);
  engine_.markChanged();
  return true;
}

void EventEntryEdit::enterListed(const ListedEvent& listed, bool keepOrder) {
  // Keeping order moves on before each insertion: from event 4, two events land at 5 and 6.
  // Otherwise both go in at 4, the second pushes the first back, and the list ends up reversed in
  // front of the old event.
  if (keepOrder) ++event_;
  if (addListed(listed)) return;
  // A refusal in a bar that is not full has another cause that a new bar would not cure, so the
  // event is dropped.
  if (!engine_.isFullAtEvent(bar_, row_, event_)) return;
  if (bar_ + 1 < doc_.root.getPartCount()) {
    // The next bar's events change too: undo must find its text from before.
    recordBar(bar_ + 1);
    doc_.selection.clearEntries(true);
    engine_.selectPosition(bar_ + 1, row_, PositionRecord::kUnset, PositionRecord::kUnset,
                           PositionRecord::kUnset);
  } else {
    // The bar goes in after the anchor's: a shifting insertion leaves the
    // anchor where it was, on a bar filled earlier.
    const PositionRecord* anchor = doc_.selection.getAnchor();
    if (anchor == nullptr || anchor->barIndex != bar_) {
      doc_.selection.clearEntries(true);
      engine_.selectPosition(bar_, row_, PositionRecord::kUnset, PositionRecord::kUnset,
                             PositionRecord::kUnset);
    }
    engine_.insertBar(1);
  }
  // Positions start afresh in the bar moved to. The event is tried once more there, and a second
  // refusal drops it.
  ++bar_;
  event_ = PositionRecord::kUnset;
  if (keepOrder) ++event_;
  addListed(listed);
}

bool EventEntryEdit::addListed(const ListedEvent& listed) {
  // The first bar is recorded before its first change and only once. Bars reached later are
  // recorded by the step that moves into them.
  if (!recorded_) recordBar(bar_);
  recorded_ = true;
  ElementOps& target = *doc_.root.getPart(bar_);
  LayoutNode* added =
      target.addNodeDefault(row_, std::max(event_, 0), listed.valueCode, listed.mainValue, listed.dots, 0,
                            listed.zeroDuration, listed.text, partText_, doc_.rows);
  // The node is created without a level, so it is set on the main part afterwards.
  if (added != nullptr && added->mainPart != nullptr) added->mainPart->level = listed.level;
  // The room left in a bar is counted from laid-out durations.
  target.layout(doc_.rows);
  return added != nullptr;
}

// Writes a record for this one bar from its present state, so it has to run before the bar
// changes.
void EventEntryEdit::recordBar(int index) {
  ChangedBars bar;
  bar.add(doc_.root, index);
  bar.record(doc_.history, doc_.selection);
}

void EventEntryEdit::enterRhythm(TextView rhythm, TextView fontName, TextView fontSize) {
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2 || path[0] < 0 || path[1] < 0) return;
  ElementOps* bar = doc_.root.getPart(path[0]);
  const ItemRecord* item = doc_.rows.getItem(path[1]);
  if (bar == nullptr || item == nullptr) return;
  // A special word edits the selected event instead of entering events.
  if (rhythm == texts::kRhythmDottedWord || rhythm == texts::kRhythmPlainWord) {
    // This path returns before a group is opened or a bar noted, since the posted edit does the
    // whole work.
    engine_.postEdit(
        Text(texts::kEventSelector),
        Text(rhythm == texts::kRhythmDottedWord ? texts::kRhythmDottedInput : texts::kRhythmPlainInput),
        true);
    return;
  }
  const std::u32string chars = unicode::codePoints(rhythm);
  if (chars.empty()) return;
  std::optional<EditGroupScope> group;
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  // Recorded once an event went in: a rhythm the cell refuses records nothing.
  ChangedBars before;
  // The bar's earlier state is taken now, before events go in, although the record is written only
  // later.
  before.add(doc_.root, path[0]);
  const Text partText =
      defaultPartText(fontName.empty() ? TextView(item->fontSpec) : fontName,
                      fontSize.empty() ? numbers::formatFloat(item->fontSize) : Text(fontSize));
  const RhythmRun run = addRhythmEvents(*bar, path, chars, partText, rhythmHeadCount(item->type));
  if (run.last == nullptr) return;
  before.record(doc_.history, doc_.selection);
  // The marks go in before the layout so that it covers them too.
  closeRhythm(run);
  bar->layout(doc_.rows);
  selectAfterRhythm(path, run.event);
}

EventEntryEdit::RhythmRun EventEntryEdit::addRhythmEvents(ElementOps& bar, const SelectionPath& path,
                                                          const std::u32string& chars, TextView partText,
                                                          int headCount) {
  RhythmRun run;
  // The rhythm starts behind the anchor's event, or at 0 when none is addressed.
  run.event = std::max(path[2] + 1, 0);
  int valueCode = 0;
  bool tuplet = false;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // The marker enters nothing itself and stays on to the end of the text: in "#u%%%" the first
    // event is plain and the other three form the tuplet.
    if (chars[i] == kTupletMarker) {
      tuplet = true;
      continue;
    }
    const std::optional<RhythmChar> known = knownRhythmChar(chars[i]);
    // An unknown character repeats the last value code, so "%x" gives two events of code 2. Before
    // any known character the code is 0.
    if (known) valueCode = known->valueCode;
    // The dot is read ahead together with its character and then passed over, so "#." is one
    // dotted event and not two.
    const bool dotted = i + 1 < chars.size() && chars[i + 1] == kDotMarker;
    if (dotted) ++i;
    const TextView text = headCount > 0 ? TextView(texts::kRhythmHeadsText)
                                        : TextView(known ? known->text : texts::kRhythmNoteText);
    LayoutNode* added = bar.addNode(path[1], run.event, valueCode, 0, dotted ? 1 : 0, 0, 0, text, partText,
                                    doc_.rows, headCount > 0 ? headCount : 1);
    // A full bar takes no more: the rest of the rhythm is dropped.
    if (added == nullptr) continue;
    // The room left for the next event is counted from laid-out durations.
    bar.layout(doc_.rows);
    // Counted only after the event went in, so the bracket spans events that exist.
    if (tuplet) {
      added->tupletCode = kRhythmTupletCode;
      if (run.firstTriplet == nullptr) run.firstTriplet = added;
      ++run.tripletCount;
    }
    run.last = added;
    ++run.event;
  }
  return run;
}

// Needs a run with at least one event. A bracket has to open and close on different events, so a
// single tuplet event gets none. The last event can close it unchecked, because the tuplet marker
// is never switched off within a rhythm.
void EventEntryEdit::closeRhythm(const RhythmRun& run) {
  run.last->setGroupEndMark(1);
  if (run.tripletCount < 2) return;
  run.firstTriplet
      ->addPart(LayoutNode::kAppend, ShapeTextPainter::kTupletKind, 0, 0, texts::kRhythmBracketText)
      .size = texts::kRhythmBracketSize;
  run.last->addPart(LayoutNode::kAppend, -ShapeTextPainter::kTupletKind, 0, 0, texts::kRhythmBracketEndText)
      .size = texts::kRhythmBracketSize;
}

void EventEntryEdit::selectAfterRhythm(const SelectionPath& path, int event) {
  // The index passed in is one past the last new event, hence the step back. The engine moves this
  // copy to another bar if the bar is full, and comparing the bars below shows whether it did.
  SelectionPath step{path[0], path[1], event - 1, path[3], path[4]};
  engine_.advanceIfBarFull(step);
  doc_.selection.clear();
  if (step[0] != path[0]) {
    engine_.selectPosition(step[0], path[1], PositionRecord::kUnset, PositionRecord::kUnset,
                           PositionRecord::kUnset);
  } else {
    // On the last new event, so that the next rhythm follows it rather than
    // the event after it.
    engine_.selectPosition(path[0], path[1], event - 1, path[3], path[4]);
  }
}

void EventEntryEdit::enterEventChars(TextView text) {
  SelectionPath path = unsetSelectionPath();
  if (doc_.selection.getAnchorPath(path) < 2 || path[0] < 0 || path[1] < 0) return;
  // The input goes to the selected event, so without one the first event of the cell is selected
  // before typing.
  if (path[2] < 0) {
    path[2] = 0;
    doc_.selection.clear();
    engine_.selectPosition(path[0], path[1], 0, PositionRecord::kUnset, PositionRecord::kUnset);
  }
  std::optional<EditGroupScope> group;
  if (doc_.history.groupMode() == EditHistory::kOwnGroups) group.emplace(doc_.history);
  int octave = 0;
  for (const char32_t c : unicode::codePoints(text)) {
    // An octave holds until the next mark: in "a8b" the a is entered with 0 and the b with 1.
    if (const std::optional<int> set = octaveOf(c)) {
      octave = *set;
      continue;
    }
    // The property item separator would cut the item short.
    if (unicode::fromCodePoint(c) == texts::kPropertyItemSeparator) continue;
    Text input;
    // The octave travels inside the item's value, in front of the character, so every input is
    // complete in itself.
    PropertyItem::append(input, texts::kEventKeyChar,
                         numbers::formatInt(octave) + texts::kEventCharSeparator + unicode::fromCodePoint(c));
    engine_.applyInput(texts::kEventSelector, input, true);
  }
  ElementOps* bar = doc_.root.getPart(path[0]);
  if (bar != nullptr) bar->layout(doc_.rows);
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(path[1]) : nullptr;
  int nextBar = path[0];
  int nextEvent = path[2] + 1;
  // Behind the last event, or without a cell, the selection goes to the next bar with no event
  // set.
  if (cell == nullptr || nextEvent >= cell->eventCount()) {
    ++nextBar;
    nextEvent = PositionRecord::kUnset;
  }
  doc_.selection.clear();
  engine_.selectPosition(nextBar, path[1], nextEvent, PositionRecord::kUnset, PositionRecord::kUnset);
  engine_.markChanged();
}

// The object remembers its bar, event and whether it has recorded. Reusing one for a second entry
// would leave that entry's first bar out of undo.
void ScoreEngine::insertEventList(TextView list) {
  const ModelLock::Hold hold = modelLock_.hold();
  EventEntryEdit(*this, doc_).insertEventList(list);
}

// The result tells whether the events were accepted for entry; it is false for text without
// records or an anchor row that takes none.
bool ScoreEngine::enterInputRecords(TextView text) {
  const ModelLock::Hold hold = modelLock_.hold();
  return EventEntryEdit(*this, doc_).enterInputRecords(text);
}

void ScoreEngine::enterRhythm(TextView rhythm, TextView fontName, TextView fontSize) {
  const ModelLock::Hold hold = modelLock_.hold();
  EventEntryEdit(*this, doc_).enterRhythm(rhythm, fontName, fontSize);
}

void ScoreEngine::enterEventChars(TextView text) {
  const ModelLock::Hold hold = modelLock_.hold();
  EventEntryEdit(*this, doc_).enterEventChars(text);
}

}  // namespace vexnor
