// The settings boxes' refresh: the pass, and the boxes of the document and application
// settings.
#include <array>
#include <chrono>
#include <utility>

#include "control/anchor_items.h"
#include "control/command_words.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/panel_refresh_texts.h"
#include "control/settings_box_pass.h"
#include "control/settings_box_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "layout/area_list.h"
#include "model/document_settings.h"

namespace vexnor {
namespace {

// How long a refresh waits for an edit to let go of the score.
constexpr std::chrono::milliseconds kScoreWait{5};

}  // namespace

SettingsBoxPass::SettingsBoxPass(CommandController& controller, const CommandController::Links& links)
    : controller_(controller), links_(links), engine_(links.engine), state_(links.appState) {
  for (const char16_t* name : texts::kRefreshedBoxes) {
    // A box's name is its definition name, the separator and a page: the separator keeps
    // one box's name from finding another whose name begins with it.
    if (auto entry = links.settingsBoxes.findEntryByPrefix(Text(name) + texts::kBoxNameSeparator)) {
      boxes_.push_back({name, std::move(entry), PanelItemChanges()});
    }
  }
}

PanelItemChanges* SettingsBoxPass::box(const char16_t* name) {
  for (OpenBox& open : boxes_) {
    if (TextView(open.name) == name) return &open.changes;
  }
  return nullptr;
}

int SettingsBoxPass::setting(int position) const { return doc().settings.intAt(position); }

bool SettingsBoxPass::read() {
  // Read from the panel before the score is held: the panel's lock is never taken under it.
  if (!boxes_.empty()) {
    WindowPanel& panel = links_.panel;
    switchFirst_ = panel.getItemState(words::kAppSwitchFirst);
    switchSecond_ = panel.getItemState(words::kAppSwitchSecond);
    switchFifth_ = panel.getItemState(texts::kAppSwitchFifth);
  }
  return engine_.tryRead(kScoreWait, [this](const ScoreDocument& doc) {
    doc_ = &doc;
    readAnchor();
    if (!boxes_.empty()) readBoxes();
    doc_ = nullptr;
  });
}

void SettingsBoxPass::readBoxes() {
  partBox();
  selectionModeBox();
  rowFontBox();
  cellBox();
  rowBox();
  eventBox();
  partKindBox();
  barBox();
  barCellBox();
  rowBoxBar();
  documentBox();
  numbersBox();
  lineBox();
  pageBox();
  textSizeBox();
  overviewBox();
}

void SettingsBoxPass::apply() const {
  for (const OpenBox& open : boxes_) open.changes.applyTo(*open.entry);
}

void SettingsBoxPass::selectionModeBox() {
  PanelItemChanges* items = box(texts::kSelectionModeBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kSelectionModeToggle);
  for (const Text& piece : CommonUtil::split(doc().selection.modeText, texts::kPropertyItemSeparator)) {
    if (!piece.empty()) items->lightGroup(words::kSelectionModeToggle, piece);
  }
}

void SettingsBoxPass::documentBox() {
  PanelItemChanges* items = box(texts::kDocumentBox);
  if (items == nullptr) return;
  const std::array<std::pair<const char16_t*, int>, 4> numbered = {
      std::pair{words::kInsertNumberedThird, 8}, std::pair{words::kInsertNumberedFourth, 9},
      std::pair{words::kInsertNumberedFifth, 10}, std::pair{words::kInsertNumberedSixth, 12}};
  for (const auto& [word, position] : numbered) {
    items->switchOffGroup(word);
    items->lightGroup(word, setting(position));
  }
}

void SettingsBoxPass::numbersBox() {
  PanelItemChanges* items = box(texts::kNumbersBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kStartupSettingThird);
  items->lightGroup(words::kStartupSettingThird, state_.settingsInt1.load());
  items->switchOffGroup(words::kStartupSettingFourth);
  items->lightGroup(words::kStartupSettingFourth, state_.settingsInt2.load());
}

void SettingsBoxPass::lineBox() {
  PanelItemChanges* items = box(texts::kLineBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kLineNumberSecond);
  // The items count lines from 1; the table keeps the count less one.
  if (const std::optional<int> count = engine_.anchorPageLineCount()) {
    items->lightGroup(words::kLineNumberSecond, *count + 1);
  }
}

void SettingsBoxPass::pageBox() {
  PanelItemChanges* items = box(texts::kPageBox);
  if (items == nullptr) return;
  items->switchOffGroup(words::kTextScale);
  items->lightGroup(words::kTextScale, CommonUtil::unscaleUi(state_, setting(3)));
  items->switchOffGroup(words::kZoomTo);
  items->lightGroup(words::kZoomTo, PanelItemChanges::valueText(engine_.getDisplayScale()));
  const int width = doc().paperWidthMm;
  const int height = doc().paperHeightMm;
  const bool landscape = pageOrientation(width, height) == kLandscapeOrientation;
  // The short side first, whichever way the paper lies; a box has no item for other sizes.
  items->switchOffGroup(words::kPageSizeSet);
  items->light(PanelItemChanges::groupPrefix(words::kPageSizeSet) +
               PanelItemChanges::valueText(landscape ? height : width) + texts::kPageSizeSeparator +
               PanelItemChanges::valueText(landscape ? width : height));
  items->set(words::kPageLandscape, landscape ? 1 : 0);
  items->set(words::kPagePortrait, landscape ? 0 : 1);
}

void SettingsBoxPass::textSizeBox() {
  PanelItemChanges* items = box(texts::kTextSizeBox);
  if (items == nullptr) return;
  const int shift = setting(5);
  items->switchOffGroup(words::kShiftAmount);
  items->switchOffGroup(words::kShiftAmountNegative);
  if (shift > 0) items->lightGroup(words::kShiftAmount, shift);
  // The amount's digits without the sign: the least int has no positive counterpart.
  if (shift < 0) items->lightGroup(words::kShiftAmountNegative, PanelItemChanges::valueText(shift).substr(1));
  items->switchOffGroup(words::kInsertNumberedSecond);
  items->lightGroup(words::kInsertNumberedSecond, setting(6));
  anchor_items::lightAnchorFont(engine_, *items);
}

void CommandController::refreshSettingsEntries() {
  SettingsBoxPass pass(*this, links_);
  if (pass.read()) pass.apply();
}

}  // namespace vexnor
