// The settings boxes of the selected objects: the event, the part, the bar, the cell and the
// row at the selection's anchor. A group's items go off before the selection's value is lit,
// also when nothing is selected, so that no box goes on showing an object no longer selected.
#include <array>
#include <optional>

#include "control/anchor_items.h"
#include "control/command_words.h"
#include "control/commands/command_state.h"
#include "control/controller_window.h"
#include "control/panel_refresh_texts.h"
#include "control/settings_box_pass.h"
#include "control/settings_box_texts.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_texts.h"
#include "model/element_record.h"

namespace vexnor {

// Runs first in read()'s callback, while doc_ points at the held score, and fills the anchor
// fields that every box method below reads. The fields may stay empty, so each use checks its own
// first.
void SettingsBoxPass::readAnchor() {
  anchored_ = doc().selection.getAnchor() != nullptr;
  event_ = engine_.anchorEvent();
  part_ = engine_.anchorPart();
  if (event_) links_.window.setPlacementX(event_->valueCode);
  if (part_) links_.window.setPlacementY(part_->kind);
  // The window's placement is set before this return, so it follows the selection even with no box
  // open. Bar, cell and row serve the boxes only, and read() skips readBoxes() on the same
  // condition.
  if (boxes_.empty()) return;
  bar_ = engine_.anchorBar();
  cell_ = engine_.anchorCell();
  row_ = engine_.anchorRow();
}

// Like the other box methods, gets null from box() when its box is not open, and otherwise only
// collects changes. apply() hands them to the box after the score has been let go.
void SettingsBoxPass::partBox() {
  PanelItemChanges* items = box(texts::kPartBox);
  if (items == nullptr) return;
  // These go to 0 before the part is checked, so without a part neither preset stays on. With one,
  // a drawFlag of 0 lights the second preset and any other value the third.
  items->set(words::kEventPresetSecond, 0);
  items->set(words::kEventPresetThird, 0);
  items->switchOffGroup(words::kEventSetFifth);
  items->switchOffGroup(words::kInsertNumberedSeventh);
  items->set(words::kEventValueSwitch, 0);
  if (!part_) return;
  items->light(part_->drawFlag != 0 ? words::kEventPresetThird : words::kEventPresetSecond);
  items->lightGroup(words::kEventSetFifth, part_->style);
  // A document setting, yet lit only beside a part: without one the method has already returned
  // and the group stays off.
  items->lightGroup(words::kInsertNumberedSeventh, setting(13));
  items->set(words::kEventValueSwitch, part_->wholeText);
}

void SettingsBoxPass::rowFontBox() {
  PanelItemChanges* items = box(texts::kRowFontBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kSelectionStepSet);
  // The step comes from the command state, not from the score, so it is lit without a row too.
  items->lightGroup(words::kSelectionStepSet, controller_.commandState().selectionStep.load());
  items->switchOffGroup(words::kFontRows);
  items->switchOffGroup(words::kSizeRows);
  if (row_) {
    // One font spec can light several items of the same group, one for each piece. Empty pieces,
    // such as one after a closing separator, are passed over.
    for (const Text& name : CommonUtil::split(row_->fontSpec, texts::kFontSpecSeparator)) {
      if (!name.empty()) items->lightGroup(words::kFontRows, name);
    }
    // The row keeps its size in units while the items count whole points: a size that comes to
    // 11.8 points lights the item for 12.
    items->lightGroup(words::kSizeRows, numbers::roundToInt(CommonUtil::unitsToPoints(row_->fontSize)));
    items->set(words::kCellPresetSecond, row_->syncName);
  }
  // Only the value 1 counts as on; 0, 2 or any other number switches the item off.
  items->set(texts::kDocumentSwitch, setting(2) == 1 ? 1 : 0);
}

void SettingsBoxPass::cellBox() {
  PanelItemChanges* items = box(texts::kCellBox);
  if (items == nullptr) return;
  items->set(words::kCellPresetFirst, cell_ ? cell_->flag : 0);
}

// Shares the row type box with rowBoxBar(). Both add to the same collected changes, so each must
// leave the other's group alone.
void SettingsBoxPass::rowBox() {
  PanelItemChanges* items = box(texts::kRowBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kRowChoice);
  if (row_) items->lightGroup(words::kRowChoice, row_->type);
}

// Shared by the event box and the overview box; the caller has already found its box open. Without
// an event both switches are set to 0 and no value code is lit.
void SettingsBoxPass::eventItems(PanelItemChanges& items) {
  items.switchOffGroup(words::kEventValueCode);
  items.set(words::kEventPresetFirst, event_ ? event_->groupEndMark : 0);
  items.set(words::kEventSwitch, event_ ? event_->switchFlag : 0);
  if (event_) items.lightGroup(words::kEventValueCode, event_->valueCode);
}

// The caller picks what the second group shows: the event and kind boxes pass the part's
// accidental, the overview box its level. Without a part the choice is ignored, so the callers' 0
// is never lit.
void SettingsBoxPass::partKindItems(PanelItemChanges& items, int choice) {
  items.switchOffGroup(words::kEventChoice);
  items.switchOffGroup(texts::kEventChoiceSecond);
  if (!part_) return;
  items.lightGroup(words::kEventChoice, part_->kind);
  items.lightGroup(texts::kEventChoiceSecond, choice);
}

void SettingsBoxPass::eventBox() {
  PanelItemChanges* items = box(texts::kEventBox);
  if (items == nullptr) return;
  eventItems(*items);
  // Brings any nonzero zeroDuration to 1, and gives 0 when there is no event.
  items->set(words::kEventValueToggle, event_ && event_->zeroDuration != 0 ? 1 : 0);
  items->switchOffGroup(words::kEventPlaced);
  if (event_) items->lightGroup(words::kEventPlaced, event_->valueCode);
  partKindItems(*items, part_ ? part_->accidental : 0);
  // The panel's switches were copied by read() before the score was held. Asking the panel here
  // would take its lock under the score.
  items->set(texts::kAppSwitchFifth, switchFifth_);
  items->switchOffGroup(words::kEventStyle);
  items->lightGroup(words::kEventStyle, state_.currentStyle.get());
}

void SettingsBoxPass::partKindBox() {
  if (PanelItemChanges* items = box(texts::kPartKindBox))
    partKindItems(*items, part_ ? part_->accidental : 0);
}

// Shared by the bar box and the overview box. Without a bar the choice group goes off, but the two
// presets get no change at all.
void SettingsBoxPass::barItems(PanelItemChanges& items) {
  items.switchOffGroup(words::kBarChoice);
  if (!bar_) return;
  items.lightGroup(words::kBarChoice, bar_->keyedNumber);
  items.set(words::kBarPresetFirst, bar_->showNumber);
  items.set(words::kBarPresetFourth, bar_->hideHeader);
}

void SettingsBoxPass::barBox() {
  PanelItemChanges* items = box(texts::kBarBox);
  if (items == nullptr) return;
  barItems(*items);
  if (bar_) {
    items->set(words::kBarPresetSecond, bar_->markIncomplete);
    items->set(words::kBarPresetFifth, bar_->countSecond);
  }
  // From the document settings, so it is lit without a bar as well; the text size box lights the
  // same group from the same setting.
  items->switchOffGroup(words::kInsertNumberedSecond);
  items->lightGroup(words::kInsertNumberedSecond, setting(6));
}

void SettingsBoxPass::barCellBox() {
  PanelItemChanges* items = box(texts::kBarCellBox);
  if (items == nullptr) return;
  if (bar_) items->set(words::kAppSwitchSecond, switchSecond_);
  items->switchOffGroup(words::kBarOffsetInputSecond);
  items->switchOffGroup(words::kCellSetOther);
  if (!cell_) return;
  items->lightGroup(words::kBarOffsetInputSecond, ElementRecord::secondField(cell_->keyText));
  items->lightGroup(words::kCellSetOther, cell_->number);
}

void SettingsBoxPass::rowBoxBar() {
  PanelItemChanges* items = box(texts::kRowBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kBarNumberThird);
  if (bar_) items->lightGroup(words::kBarNumberThird, bar_->restCount);
}

// Repeats much of what the other boxes show, but on changes of its own, so it comes out right
// whichever of them are open.
void SettingsBoxPass::overviewBox() {
  PanelItemChanges* items = box(texts::kOverviewBox);
  if (items == nullptr) return;
  barItems(*items);
  if (anchored_) {
    // A group target of its own turns the group preset off, as on the window panel.
    std::array<Text, 1> target{Text(texts::kOffValue)};
    engine_.visitSelection(texts::kGroupTargetQueryKind, texts::kGroupTargetQueryNames, target);
    // The preset is the reverse of the target: a target of 3 gives 0, while 0 or a text that is no
    // number gives 1.
    items->set(words::kGroupTargetPreset, CommonUtil::integerValue(target[0]).value_or(0) != 0 ? 0 : 1);
  }
  if (row_) {
    items->set(words::kCellPresetSecond, row_->syncName);
    const Text subRow = engine_.subRowOfSelection(texts::kSubRowKey, texts::kRowQueryKind);
    // An answer that is no number leaves the item as it was; 0 sets it to 0, and 1 or more to 1.
    if (const std::optional<int> value = CommonUtil::integerValue(subRow)) {
      items->set(words::kRowInsertFourth, *value >= 1 ? 1 : 0);
    }
  }
  eventItems(*items);
  partKindItems(*items, part_ ? part_->level : 0);
  anchor_items::lightPercent(engine_, *items, switchFirst_);
  items->set(texts::kAppSwitchFifth, switchFifth_);
  items->set(texts::kDocumentSwitch, setting(2) == 1 ? 1 : 0);
  items->set(words::kAppSwitchFirst, switchFirst_);
  items->set(words::kAppSwitchSecond, switchSecond_);
  items->switchOffGroup(words::kSelectionStepSet);
  items->lightGroup(words::kSelectionStepSet, controller_.commandState().selectionStep.load());
  items->switchOffGroup(words::kLineNumber);
  const Text lines = engine_.querySelection(texts::kLineEntryQueryKind, texts::kLineEntryQueryNames);
  // With no line count in the answer the group simply stays off.
  if (!lines.empty()) items->lightGroup(words::kLineNumber, lines);
}

}  // namespace vexnor
