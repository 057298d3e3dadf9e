// Element insertion: one element description applied at every selected
// position, recorded as one bars-changed record and undone at once.
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/selection_path.h"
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
// The event that opens the pair gets this kind, and the one that closes it gets its negative.
constexpr int kPairedMarkKind = 1;
constexpr int kAfterMainSide = 2;

// The kinds of part that can carry sub-part items; classes 7 and 8 do nothing on others.
bool takesItems(int kind) {
  return kind == LayoutNode::kHeadKind || kind == LayoutNode::kMainKind || kind == LayoutNode::kTextKind ||
         kind == LayoutNode::kHeadLikeKind;
}

}  // namespace

// The class chooses the way of insertion: 0 types over the element, 1 and 2 add an event before or
// after, 3, 4, 9 and 10 add a part to the event, 5 and 6 add an event with a zero duration code,
// and 7 and 8 add an item to a part. Diagrams, split texts and group rows are handled before the
// class is looked at.
void ScoreEngine::insertElement(int elementClass, int valueCode, int partValue, int dots, int extraValue,
                                TextView text, int kind, TextView fontName, TextView fontSize,
                                int eventNumber, TextView extraAttributes) {
  // Events carry no number of their own in this model.
  (void)eventNumber;
  const ModelLock::Hold hold = modelLock.hold();
  SelectionPath anchorPath = unsetSelectionPath();
  selection.getAnchorPath(anchorPath);
  const ItemRecord* anchorRow = rows.getItem(anchorPath[1]);
  Text font(fontName);
  // A font name shorter than two characters counts as none, and the row of the anchor supplies it,
  // as it does for a size that is no number. Without such a row both stay empty.
  if (font.size() < 2) font = anchorRow != nullptr ? anchorRow->fontSpec : Text();
  Text size(fontSize);
  if (!TextHelpers::isNumber(size))
    size = anchorRow != nullptr ? numbers::formatFloat(anchorRow->fontSize) : Text();
  Text partText;
  PropertyItem::append(partText, texts::kKeyFont, font);
  PropertyItem::append(partText, texts::kKeySize, size);
  partText += texts::kElementAttributeSeparator;
  partText += extraAttributes;

  // The paths first: a typed-input step replaces the selection.
  std::vector<SelectionPath> paths;
  for (int i = 0; i < selection.size(); ++i) {
    SelectionPath path = unsetSelectionPath();
    selection.getEntryPath(i, path);
    paths.push_back(path);
  }

  std::vector<int> barList;
  Text barTexts;
  // Must run before the first change to a bar, since the saved text is what undo restores.
  // Repeated bars are skipped, which keeps the first text.
  const auto listBar = [&](int bar) {
    if (std::find(barList.begin(), barList.end(), bar) != barList.end()) return;
    const ElementOps* ops = root.getPart(bar);
    if (ops == nullptr) return;
    barList.push_back(bar);
    EditSlots::addItem(barTexts, ops->toPropertyText());
  };
  // Typed input records its own edit: it goes after the bars' record so
  // that undo reads the bars back last.
  std::vector<std::pair<SelectionPath, Text>> typedInputs;
  std::set<int> eventsDone;
  // Set when an event insertion was tried, and only then may the caret advance to another bar at
  // the end.
  bool eventTried = false;
  bool reselect = true;
  // Follows the walk and ends as the caret position, so with several positions the last one
  // handled wins.
  SelectionPath last = anchorPath;

  for (SelectionPath path : paths) {
    const int bar = path[0];
    const int row = path[1];
    if (PositionRecord::isGroupRow(row)) {
      ElementOps* ops = root.getPart(bar);
      if (ops == nullptr) continue;
      // The group element changes its bar, which is then recorded and laid
      // out with the others.
      listBar(bar);
      ElementGroup& group = row == PositionRecord::kOpeningGroup ? ops->openingGroup : ops->closingGroup;
      ElementPainter& element = group.appendElement();
      element.kind = kItemKind;
      element.nameText = Text(text);
      Text attributes;
      PropertyItem::append(attributes, texts::kKeyFont, font);
      // Group elements take the general text size, not the size worked out above.
      PropertyItem::append(attributes, texts::kKeySize,
                           numbers::formatFloat(CommonUtil::textFontSize.load()));
      element.applyAttributes(kUnset, attributes);
      last = path;
      continue;
    }
    const ItemRecord* item = rows.getItem(row);
    ElementOps* ops = root.getPart(bar);
    // Positions refused here and just below do not list their bar, so an insertion that is refused
    // everywhere leaves no record.
    if (item == nullptr || ops == nullptr) continue;
    // Sub-rows of a numbered row other than the shown one take nothing.
    if (item->kind != ItemRecord::kAttachedKind && !item->isShownFor(true)) continue;
    ElementRecord* cell = ops->getRecord(row);
    if (cell == nullptr) continue;
    listBar(bar);
    last = path;
    int cls = elementClass;
    LayoutNode* event = cell->getNode(path[2]);
    // On an existing event, items go into the lists of a part instead of making a new event:
    // before becomes class 7 and after becomes class 8. Without an event the class stays and an
    // event is added.
    if (kind == kItemKind && event != nullptr) {
      if (cls == 1) cls = 7;
      if (cls == 2) cls = 8;
    }
    // An empty cell has nothing to type over, so typing adds an event. This follows the change of
    // classes above, as otherwise an item typed into an empty cell would go on to class 8.
    if (cell->isEmpty && cls == 0) cls = 2;
    // A diagram goes to the front of the event whatever the class is; without an event it is
    // dropped.
    if (kind == kDiagramKind) {
      if (event != nullptr) {
        event->addPart(LayoutNode::kFront, kDiagramKind, 0, partValue, text)
            .applyAttributes(kUnset, partText);
      }
      continue;
    }
    const bool negative = ItemRecord::isNegativeType(item->type);
    if (text.starts_with(texts::kSplitPrefix)) {
      ElementOps* anchorBar = root.getPart(anchorPath[0]);
      const ElementRecord* anchorCell = anchorBar != nullptr ? anchorBar->getRecord(anchorPath[1]) : nullptr;
      LayoutNode* anchorEvent = anchorCell != nullptr ? anchorCell->getNode(anchorPath[2]) : nullptr;
      if (anchorEvent == nullptr || event == nullptr) continue;
      // The anchor's event changes too, also when it stands in another bar.
      listBar(anchorPath[0]);
      Text rest(text);
      // Only what follows the first dash is the text of the new event; a text without a dash is
      // kept whole, and an empty rest gets the default text.
      const std::size_t dash = rest.find(u'-');
      if (dash != Text::npos) rest = rest.substr(dash + 1);
      // The value code doubles, with 0 becoming 1, and the new event gets the same code: an anchor
      // event of code 4 turns into two events of code 8.
      anchorEvent->valueCode = anchorEvent->valueCode == 0 ? 1 : anchorEvent->valueCode * 2;
      const int halved = anchorEvent->valueCode;
      LayoutNode* added = ops->addNodeDefault(row, path[2] + 1, halved, partValue, dots, extraValue, 0,
                                              rest.empty() ? TextView(texts::kSplitNoteText) : TextView(rest),
                                              partText, rows);
      eventTried = true;
      if (added != nullptr && rest == texts::kPairedMarkWord) {
        // The two marks belong together: each stands right behind the main part of its event, the
        // opening one at the anchor and the closing one at the new event.
        anchorEvent->addPart(anchorEvent->findMainPart() + 1, kPairedMarkKind, 0, 0, texts::kPairedMarkText);
        added->addPart(added->findMainPart() + 1, -kPairedMarkKind, 0, 0, texts::kPlaceholderPartText);
      }
      continue;
    }
    const bool needsEvent = cls >= 3;
    // The cases from class 3 up use the event without testing it again.
    if (needsEvent && event == nullptr) continue;
    switch (cls) {
      case 0: {
        PositionRecord position;
        position.barIndex = bar;
        position.rowIndex = row;
        position.eventIndex = path[2];
        position.partIndex = path[3];
        position.subPartCode = path[4];
        ElementPainter* part = root.resolveElement(&position);
        Text input(text);
        // In these two row types digits add up to one number: typing 2 on an element that shows 1
        // gives 12. Both texts must be whole numbers, otherwise the new text replaces the old.
        if ((item->type == -1 || item->type == -2) && part != nullptr && TextHelpers::integerValue(text) &&
            TextHelpers::integerValue(part->nameText)) {
          input = part->nameText + input;
        }
        bool apply = true;
        // A part of another kind is first turned into the wanted kind. A placeholder or blank text
        // asks for nothing more, so no typed input follows.
        if (part != nullptr && part->kind != LayoutNode::kMainKind && !part->isKindGroupA() &&
            part->kind != kind) {
          part->kind = kind;
          if (text == texts::kPlaceholderPartText || text == texts::kBlankPartText) apply = false;
        }
        if (apply) {
          Text typed;
          PropertyItem::append(typed, texts::kKeyText, input);
          PropertyItem::append(typed, texts::kKeyFont, font);
          typedInputs.emplace_back(path, typed);
        }
        const bool keepPart =
            event != nullptr && event->getPart(path[3]) != nullptr && event->getPart(path[3])->isKindGroupB();
        // The caret goes on to the next event, or to event 0 of the next bar: after event 3 of a
        // cell with four events it stands in the next bar.
        last[2] = path[2] + 1;
        if (last[2] >= cell->eventCount()) {
          last[0] = bar + 1;
          last[2] = 0;
        }
        if (!keepPart) last[3] = kUnset;
        // Leaves the selection as the typed input below leaves it.
        if (negative) reselect = false;
        break;
      }
      case 1:
      case 2: {
        int zero = 0;
        // A new event takes over the zero duration code of the event it is placed beside.
        // Otherwise grace entry gives 1 in front and 2 behind, but not in an empty cell.
        if (event != nullptr && event->zeroDuration != 0) {
          zero = event->zeroDuration;
        } else if (!cell->isEmpty && graceEntry.load() != 0) {
          zero = cls == 1 ? 1 : 2;
          if (cls == 1) setWindowCursorSide(kAfterMainSide);
        }
        // In front of an unset position means index 0.
        const int at = cls == 1 ? std::max(path[2], 0) : path[2] + 1;
        if (negative) {
          addTypedEvent(item->type, partText, text, zero, dots, valueCode, at, row, bar);
        } else {
          ops->addNodeDefault(row, at, valueCode, partValue, dots, extraValue, zero, text, partText, rows);
        }
        // Tried also when the cell refused it: a full bar still moves on.
        eventTried = true;
        last[2] = at;
        break;
      }
      case 3:
      case 4:
      case 9:
      case 10: {
        // These rows take no head part.
        if (negative && kind == LayoutNode::kHeadKind) break;
        if (cls >= 9) {
          if (!eventsDone.insert(path[2]).second) break;
        }
        cell->isEmpty = false;
        // With main part 1 of three parts, a selected part 2 gives index 3, a selected part 0
        // gives 0, and class 4 on the main part gives 3. Classes 9 and 10 ignore the selected part
        // and use the front and the end.
        const int main = event->findMainPart();
        // In front of a part up to the main part, after one that follows it;
        // classes 4 and 10 put a part at the main part at the end.
        int at = path[3] < 0 ? main : path[3];
        if (at > main) {
          ++at;
        } else if (cls == 4 && at == main) {
          at = event->partCount();
        }
        if (cls == 9) at = 0;
        if (cls == 10) at = LayoutNode::kAppend;
        event->addPart(at, kind, 0, partValue, text).applyAttributes(kUnset, partText);
        break;
      }
      case 5:
      case 6: {
        const int at = cls == 5 ? path[2] : path[2] + 1;
        // Zero duration code 1 goes with the place in front and 2 with the place behind. The caret
        // stays on the index it had.
        ops->addNodeDefault(row, at, valueCode, partValue, dots, 0, cls == 5 ? 1 : 2, text, partText, rows);
        break;
      }
      case 7:
      case 8: {
        ElementPainter* part = event->getPart(path[3] < 0 ? event->findMainPart() : path[3]);
        if (part == nullptr || !takesItems(part->kind)) break;
        const int list = cls == 7 ? 2 : 3;
        // A code from 2000 to 2999 names an item of list 2, and the new one takes its index: 2003
        // gives 3. In list 3 it goes behind the named item, so 3001 gives 2. Codes outside these
        // ranges append.
        int at = LayoutNode::kAppend;
        if (cls == 7 && path[4] - 2000 >= 0 && path[4] - 2000 <= 999) at = path[4] - 2000;
        if (cls == 8 && path[4] < 4000) at = path[4] - 2999;
        const int used = part->editLinks(list).insertItem(at, 0, 0, partValue, text, font, size);
        // Built from the index the list really used, so the caret lands on the new item.
        last[4] = used + list * kSubListSpan;
        break;
      }
      default:
        break;
    }
  }
  // No position took anything: there is no record and the selection stays as it was.
  if (barList.empty()) return;
  Text indices;
  for (int bar : barList) EditSlots::addIndex(indices, bar);
  history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);
  for (const auto& [path, typed] : typedInputs) {
    // Each typed input works on the selection, so its position is selected alone first.
    selection.clear();
    selectPosition(path[0], path[1], path[2], path[3], path[4]);
    applyInputWithSuffix(typed);
  }
  for (int bar : barList) {
    // Laid out once per bar, after the typed inputs have made their changes too.
    if (ElementOps* ops = root.getPart(bar)) ops->layout(rows);
  }
  if (autoAdvance.load() != 1 && eventTried) advanceIfBarFull(last);
  if (reselect) {
    selection.clear();
    selectPosition(last[0], last[1], last[2], last[3], last[4]);
  }
}

// Adds an event and sets its kind from the row type: -3 gives 9, -2 gives 4 and any other type 6.
// Returns null when the bar is missing or no event was added.
LayoutNode* ScoreEngine::addTypedEvent(int rowType, TextView defaultPartText, TextView text, int zeroDuration,
                                       int dots, int valueCode, int event, int row, int bar) {
  ElementOps* ops = root.getPart(bar);
  if (ops == nullptr) return nullptr;
  LayoutNode* added =
      ops->addNodeDefault(row, event, valueCode, 0, dots, 0, zeroDuration, text, defaultPartText, rows);
  if (added != nullptr) added->eventKind = rowType == -3 ? 9 : rowType == -2 ? 4 : 6;
  return added;
}

}  // namespace vexnor
