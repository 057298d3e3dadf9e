/*
 * Applies one element description at every selected position and leaves a single undoable change
 * behind. The run copies the anchor and the selected paths first, then visits each path; a visit
 * changes the model at once or queues typed text, and notes the bar it touches. A closing step
 * records those bars, plays the queued texts through the engine, lays the bars out and settles the
 * selection. Fonts, touched bars and the position to select next gather in the object, so one
 * object serves one run. The typed-event helper stands outside this path: it adds a node without
 * recording or laying out.
 */
#include "engine/edits/element_insert_edit.h"

#include <algorithm>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/connector_painter.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

constexpr int kUnset = PositionRecord::kUnset;
constexpr int kSubListSpan = PositionRecord::kConnectorSlotSpan;
constexpr int kItemKind = 4;
constexpr int kDiagramKind = 10;
// Opens a pair of marks; the same number negated closes it.
constexpr int kPairedMarkKind = 1;
constexpr int kAfterMainSide = 2;

// Only these part kinds carry sub-lists; the sub-list insertion leaves other parts as they are.
bool takesItems(int kind) {
  return kind == LayoutNode::kHeadKind || kind == LayoutNode::kMainKind || kind == LayoutNode::kTextKind ||
         kind == LayoutNode::kHeadLikeKind;
}

}  // namespace

void ElementInsertEdit::run(int elementClass, int valueCode, int partValue, int dots, int extraValue,
                            TextView text, int kind, TextView fontName, TextView fontSize,
                            TextView extraAttributes) {
  elementClass_ = elementClass;
  valueCode_ = valueCode;
  partValue_ = partValue;
  dots_ = dots;
  extraValue_ = extraValue;
  text_ = text;
  kind_ = kind;
  // The anchor is read before the font is completed, because missing font values come from the
  // anchor's row.
  doc_.selection.getAnchorPath(anchorPath_);
  last_ = anchorPath_;
  completeFont(fontName, fontSize, extraAttributes);
  // The paths first: a typed-input step replaces the selection.
  std::vector<SelectionPath> paths;
  for (int i = 0; i < doc_.selection.size(); ++i) {
    SelectionPath path = unsetSelectionPath();
    doc_.selection.getEntryPath(i, path);
    paths.push_back(path);
  }
  for (const SelectionPath& path : paths) applyAt(path);
  // When no position accepted the element there is no bar to record, and the user's selection
  // stays untouched.
  if (!bars_.empty()) finish();
}

// A font name under two characters counts as missing, and so does a size that is not a number;
// both then come from the anchor's row, or stay empty without such a row. The part text is
// appended to, never reset, so a second call on the same object would double its items.
void ElementInsertEdit::completeFont(TextView fontName, TextView fontSize, TextView extraAttributes) {
  const ItemRecord* anchorRow = doc_.rows.getItem(anchorPath_[1]);
  font_ = Text(fontName);
  if (font_.size() < 2) font_ = anchorRow != nullptr ? anchorRow->fontSpec : Text();
  size_ = Text(fontSize);
  if (!TextHelpers::isNumber(size_))
    size_ = anchorRow != nullptr ? numbers::formatFloat(anchorRow->fontSize) : Text();
  PropertyItem::append(partText_, texts::kKeyFont, font_);
  PropertyItem::append(partText_, texts::kKeySize, size_);
  partText_ += texts::kElementAttributeSeparator;
  partText_ += extraAttributes;
}

void ElementInsertEdit::applyAt(const SelectionPath& path) {
  const int bar = path[0];
  const int row = path[1];
  // Group rows branch off before the row lookup, since their elements hang on the bar itself and
  // need neither a row item nor a cell.
  if (PositionRecord::isGroupRow(row)) {
    addGroupElement(path);
    return;
  }
  const ItemRecord* item = doc_.rows.getItem(row);
  ElementOps* ops = doc_.root.getPart(bar);
  if (item == nullptr || ops == nullptr) return;
  // Sub-rows of a numbered row other than the shown one take nothing.
  if (item->kind != ItemRecord::kAttachedKind && !item->isShownFor(true)) return;
  ElementRecord* cell = ops->getRecord(row);
  if (cell == nullptr) return;
  // The bar is noted before anything in it changes, because its earlier state is what undo has to
  // bring back.
  bars_.add(doc_.root, bar);
  last_ = path;
  const Place place{path, *item, *ops, *cell, cell->getNode(path[2])};
  const int cls = classAt(*cell, place.event);
  // The diagram kind and the split text win over the class, so the class number has no effect for
  // them.
  if (kind_ == kDiagramKind) {
    addDiagram(place.event);
  } else if (text_.starts_with(texts::kSplitPrefix)) {
    splitAnchorEvent(place);
  } else if (cls < 3 || place.event != nullptr) {
    // Classes from 3 up work on an existing event and use it without a further check. Classes 0 to
    // 2 manage without one, which is how an empty cell gets its first event.
    applyClass(cls, place);
  }
}

void ElementInsertEdit::addGroupElement(const SelectionPath& path) {
  const int bar = path[0];
  ElementOps* ops = doc_.root.getPart(bar);
  if (ops == nullptr) return;
  // The group element changes its bar, which is then recorded and laid out
  // with the others.
  bars_.add(doc_.root, bar);
  // Every group row other than the opening one counts as the closing group.
  ElementGroup& group = path[1] == PositionRecord::kOpeningGroup ? ops->openingGroup : ops->closingGroup;
  ElementPainter& element = group.appendElement();
  element.kind = kItemKind;
  element.nameText = Text(text_);
  Text attributes;
  PropertyItem::append(attributes, texts::kKeyFont, font_);
  // The size is the shared text size, not the one completed for this run; only the font comes from
  // there.
  PropertyItem::append(attributes, texts::kKeySize, numbers::formatFloat(CommonUtil::textFontSize.load()));
  element.applyAttributes(kUnset, attributes);
  last_ = path;
}

// For the item kind on an existing event, "before" and "after" mean the sub-lists: 1 becomes 7 and
// 2 becomes 8. Text for an empty cell has no part to go to, so class 0 becomes 2 and enters an
// event. That test comes second, so an item of class 0 in an empty cell ends as 2 and not as 8.
int ElementInsertEdit::classAt(const ElementRecord& cell, const LayoutNode* event) const {
  int cls = elementClass_;
  if (kind_ == kItemKind && event != nullptr) {
    if (cls == 1) cls = 7;
    if (cls == 2) cls = 8;
  }
  if (cell.isEmpty && cls == 0) cls = 2;
  return cls;
}

void ElementInsertEdit::addDiagram(LayoutNode* event) {
  if (event == nullptr) return;
  event->addPart(LayoutNode::kFront, kDiagramKind, 0, partValue_, text_).applyAttributes(kUnset, partText_);
}

void ElementInsertEdit::splitAnchorEvent(const Place& place) {
  ElementOps* anchorBar = doc_.root.getPart(anchorPath_[0]);
  const ElementRecord* anchorCell = anchorBar != nullptr ? anchorBar->getRecord(anchorPath_[1]) : nullptr;
  LayoutNode* anchorEvent = anchorCell != nullptr ? anchorCell->getNode(anchorPath_[2]) : nullptr;
  if (anchorEvent == nullptr || place.event == nullptr) return;
  // The anchor's event changes too, also when it stands in another bar.
  bars_.add(doc_.root, anchorPath_[0]);
  Text rest(text_);
  // What follows the first dash is the new half's text: "a-b-c" leaves "b-c". Text without a dash
  // is kept whole.
  const std::size_t dash = rest.find(u'-');
  if (dash != Text::npos) rest = rest.substr(dash + 1);
  // Doubling the code halves the event: 1 becomes 2, then 4. Code 0 would stay 0 when doubled, so
  // it steps to 1 by hand. Both halves carry the resulting code.
  anchorEvent->valueCode = anchorEvent->valueCode == 0 ? 1 : anchorEvent->valueCode * 2;
  const int halved = anchorEvent->valueCode;
  LayoutNode* added = place.ops.addNodeDefault(
      place.path[1], place.path[2] + 1, halved, partValue_, dots_, extraValue_, 0,
      rest.empty() ? TextView(texts::kSplitNoteText) : TextView(rest), partText_, doc_.rows);
  eventTried_ = true;
  // The pair of marks needs both ends, so it is added only if the second half found room. Each
  // mark sits right behind its event's main part.
  if (added != nullptr && rest == texts::kPairedMarkWord) {
    anchorEvent->addPart(anchorEvent->findMainPart() + 1, kPairedMarkKind, 0, 0, texts::kPairedMarkText);
    added->addPart(added->findMainPart() + 1, -kPairedMarkKind, 0, 0, texts::kPlaceholderPartText);
  }
}

void ElementInsertEdit::applyClass(int cls, const Place& place) {
  switch (cls) {
    case 0:
      setPartText(place);
      break;
    case 1:
    case 2:
      addEvent(cls, place);
      break;
    case 3:
    case 4:
    case 9:
    case 10:
      addPart(cls, place);
      break;
    case 5:
    case 6:
      addZeroDurationEvent(cls, place);
      break;
    case 7:
    case 8:
      addSubListItem(cls, place);
      break;
    default:
      break;
  }
}

// Works out the text and where the selection goes next, but only queues the text; the closing step
// applies it after the bars are recorded.
void ElementInsertEdit::setPartText(const Place& place) {
  const SelectionPath& path = place.path;
  PositionRecord position;
  position.barIndex = path[0];
  position.rowIndex = path[1];
  position.eventIndex = path[2];
  position.partIndex = path[3];
  position.subPartCode = path[4];
  ElementPainter* part = doc_.root.resolveElement(&position);
  Text input(text_);
  // In rows of type -1 and -2 numbers grow digit by digit: typing 2 on a part that reads 1 gives
  // 12. If either text is not a number, the input replaces the old text.
  if ((place.item.type == -1 || place.item.type == -2) && part != nullptr &&
      TextHelpers::integerValue(text_) && TextHelpers::integerValue(part->nameText)) {
    input = part->nameText + input;
  }
  bool apply = true;
  // Main parts and those of kind group A keep their kind. Another part takes the new kind, and a
  // placeholder or blank text then changes the kind alone and leaves the part's text.
  if (part != nullptr && part->kind != LayoutNode::kMainKind && !part->isKindGroupA() &&
      part->kind != kind_) {
    part->kind = kind_;
    if (text_ == texts::kPlaceholderPartText || text_ == texts::kBlankPartText) apply = false;
  }
  if (apply) {
    Text typed;
    PropertyItem::append(typed, texts::kKeyText, input);
    PropertyItem::append(typed, texts::kKeyFont, font_);
    typedInputs_.emplace_back(path, typed);
  }
  const bool keepPart = place.event != nullptr && place.event->getPart(path[3]) != nullptr &&
                        place.event->getPart(path[3])->isKindGroupB();
  // The selection moves on to the next event. From event 3 of a cell with four events it goes to
  // event 0 of the next bar.
  last_[2] = path[2] + 1;
  if (last_[2] >= place.cell.eventCount()) {
    last_[0] = path[0] + 1;
    last_[2] = 0;
  }
  if (!keepPart) last_[3] = kUnset;
  // Rows of negative type do not step on to that next event after typed text.
  if (ItemRecord::isNegativeType(place.item.type)) reselect_ = false;
}

void ElementInsertEdit::addEvent(int cls, const Place& place) {
  const SelectionPath& path = place.path;
  int zero = 0;
  // Next to a zero-duration event the new one takes the same zero-duration code. Otherwise grace
  // entry decides, with 1 for an event put before and 2 for one put after; an empty cell always
  // starts with an ordinary event.
  if (place.event != nullptr && place.event->zeroDuration != 0) {
    zero = place.event->zeroDuration;
  } else if (!place.cell.isEmpty && engine_.graceEntry_.load() != 0) {
    zero = cls == 1 ? 1 : 2;
    if (cls == 1) engine_.setWindowCursorSide(kAfterMainSide);
  }
  // Class 1 takes the addressed event's index and pushes that event back; an unset index is raised
  // to 0. Class 2 takes the index after it.
  const int at = cls == 1 ? std::max(path[2], 0) : path[2] + 1;
  if (ItemRecord::isNegativeType(place.item.type)) {
    addTypedEvent(place.item.type, partText_, text_, zero, dots_, valueCode_, at, path[1], path[0]);
  } else {
    place.ops.addNodeDefault(path[1], at, valueCode_, partValue_, dots_, extraValue_, zero, text_, partText_,
                             doc_.rows);
  }
  // Tried also when the cell refused it: a full bar still moves on.
  eventTried_ = true;
  last_[2] = at;
}

void ElementInsertEdit::addPart(int cls, const Place& place) {
  if (ItemRecord::isNegativeType(place.item.type) && kind_ == LayoutNode::kHeadKind) return;
  // Classes 9 and 10 address the event as a whole, so several selected parts of one event must not
  // add the part several times. The set holds event indexes.
  if (cls >= 9 && !eventsDone_.insert(place.path[2]).second) return;
  place.cell.isEmpty = false;
  LayoutNode& event = *place.event;
  const int main = event.findMainPart();
  // In front of a part up to the main part, after one that follows it;
  // classes 4 and 10 put a part at the main part at the end.
  int at = place.path[3] < 0 ? main : place.path[3];
  // With the main part at 1 of three parts, address 0 inserts at 0 and address 2 at 3. Address 1
  // inserts at 1 for class 3 and at 3 for class 4.
  if (at > main) {
    ++at;
  } else if (cls == 4 && at == main) {
    at = event.partCount();
  }
  // Class 9 goes to the very front and class 10 to the end, whatever part was addressed.
  if (cls == 9) at = 0;
  if (cls == 10) at = LayoutNode::kAppend;
  event.addPart(at, kind_, 0, partValue_, text_).applyAttributes(kUnset, partText_);
}

// Class 5 goes in front of the event with code 1, class 6 behind it with code 2. The try is not
// noted, so this event alone never moves the selection to another bar.
void ElementInsertEdit::addZeroDurationEvent(int cls, const Place& place) {
  const int at = cls == 5 ? place.path[2] : place.path[2] + 1;
  place.ops.addNodeDefault(place.path[1], at, valueCode_, partValue_, dots_, 0, cls == 5 ? 1 : 2, text_,
                           partText_, doc_.rows);
}

void ElementInsertEdit::addSubListItem(int cls, const Place& place) {
  const SelectionPath& path = place.path;
  ElementPainter* part = place.event->getPart(path[3] < 0 ? place.event->findMainPart() : path[3]);
  if (part == nullptr || !takesItems(part->kind)) return;
  const int list = cls == 7 ? 2 : 3;
  int at = LayoutNode::kAppend;
  // The sub-part code holds the list number in its thousands and the slot below. Class 7 at 2004
  // inserts at 4, in front of that item; class 8 at 3004 inserts at 5, behind it.
  if (cls == 7 && path[4] - 2000 >= 0 && path[4] - 2000 <= 999) at = path[4] - 2000;
  if (cls == 8 && path[4] < 4000) at = path[4] - 2999;
  // An append does not know its slot beforehand, so the code to select is built from the slot the
  // insertion returns.
  const int used = part->editLinks(list).insertItem(at, 0, 0, partValue_, text_, font_, size_);
  last_[4] = used + list * kSubListSpan;
}

void ElementInsertEdit::finish() {
  bars_.record(doc_.history, doc_.selection);
  // The engine applies input to the selection, so each queued path is selected alone before its
  // text goes in.
  for (const auto& [path, typed] : typedInputs_) {
    doc_.selection.clear();
    engine_.selectPosition(path[0], path[1], path[2], path[3], path[4]);
    engine_.applyInputWithSuffix(typed);
  }
  bars_.layout(doc_.root, doc_.rows);
  // The fullness test comes after the layout and before the final selection, because it may move
  // the position into another bar.
  if (engine_.autoAdvance_.load() != 1 && eventTried_) engine_.advanceIfBarFull(last_);
  if (reselect_) {
    doc_.selection.clear();
    engine_.selectPosition(last_[0], last_[1], last_[2], last_[3], last_[4]);
  }
}

LayoutNode* ElementInsertEdit::addTypedEvent(int rowType, TextView defaultPartText, TextView text,
                                             int zeroDuration, int dots, int valueCode, int event, int row,
                                             int bar) {
  ElementOps* ops = doc_.root.getPart(bar);
  if (ops == nullptr) return nullptr;
  LayoutNode* added =
      ops->addNodeDefault(row, event, valueCode, 0, dots, 0, zeroDuration, text, defaultPartText, doc_.rows);
  // The node is created without a kind, so the row type's kind is set afterwards, and only if the
  // cell took the node.
  if (added != nullptr) added->eventKind = rowType == -3 ? 9 : rowType == -2 ? 4 : 6;
  return added;
}

void ScoreEngine::insertElement(int elementClass, int valueCode, int partValue, int dots, int extraValue,
                                TextView text, int kind, TextView fontName, TextView fontSize,
                                int eventNumber, TextView extraAttributes) {
  // Events carry no number of their own in this model.
  (void)eventNumber;
  const ModelLock::Hold hold = modelLock_.hold();
  ElementInsertEdit(*this, doc_)
      .run(elementClass, valueCode, partValue, dots, extraValue, text, kind, fontName, fontSize,
           extraAttributes);
}

// Unlike the full insertion this takes no model lock and leaves recording and layout to the
// caller.
LayoutNode* ScoreEngine::addTypedEvent(int rowType, TextView defaultPartText, TextView text, int zeroDuration,
                                       int dots, int valueCode, int event, int row, int bar) {
  return ElementInsertEdit(*this, doc_)
      .addTypedEvent(rowType, defaultPartText, text, zeroDuration, dots, valueCode, event, row, bar);
}

}  // namespace vexnor
