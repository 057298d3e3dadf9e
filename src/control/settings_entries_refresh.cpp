// The settings boxes' refresh: each open box shows the same items as the window panel and is
// lit from the same state. A box that is not open is skipped and keeps its states.
#include <chrono>
#include <utility>
#include <vector>

#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/controller_window.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "layout/area_list.h"
#include "layout/element_painter.h"
#include "model/document_settings.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

constexpr std::chrono::milliseconds kScoreWait{5};

struct BoxChanges {
  const char16_t* box;
  PanelItemChanges changes;
};

}  // namespace

void CommandController::refreshSettingsEntries() {
  ScoreEngine& engine = links_.engine;
  const CommonUtil& state = links_.appState;
  // Kept in the window panel's item; read before the score is held.
  const int switchFifth = links_.panel.getItemState(texts::kAppSwitchFifth);
  std::vector<BoxChanges> boxes;
  // Each box's changes are filled through a reference: no growth may move them.
  boxes.reserve(8);
  const auto box = [&](const char16_t* name) -> PanelItemChanges& {
    boxes.push_back({name, PanelItemChanges()});
    return boxes.back().changes;
  };
  {
    const ModelLock::Hold hold = engine.modelLock.tryHoldFor(kScoreWait);
    if (!hold.owns_lock()) return;
    const DocumentSettings& settings = engine.settings;
    const PositionRecord* anchor = engine.selection.getAnchor();
    const LayoutNode* event = anchor != nullptr ? engine.root.resolveNode(*anchor) : nullptr;
    const ElementPainter* part = anchor != nullptr ? engine.root.findElement(*anchor) : nullptr;
    if (event != nullptr) links_.window.setPlacementX(event->valueCode);
    if (part != nullptr) links_.window.setPlacementY(part->kind);

    PanelItemChanges& selection = box(texts::kSelectionModeBox);
    selection.switchOffGroup(words::kSelectionModeToggle);
    for (const Text& piece : CommonUtil::split(engine.selection.modeText, texts::kPropertyItemSeparator)) {
      if (!piece.empty()) selection.lightGroup(words::kSelectionModeToggle, piece);
    }

    PanelItemChanges& rowFont = box(texts::kRowFontBox);
    rowFont.lightGroup(words::kSelectionStepSet, commandState().selectionStep.load());
    rowFont.set(texts::kDocumentSwitch, settings.intAt(2) == 1 ? 1 : 0);

    PanelItemChanges& eventItems = box(texts::kEventBox);
    if (event != nullptr) {
      eventItems.switchOffGroup(words::kEventValueCode);
      eventItems.lightGroup(words::kEventValueCode, event->valueCode);
      eventItems.set(words::kEventPresetFirst, event->groupEndMark);
      eventItems.set(words::kEventSwitch, event->switchFlag);
      eventItems.switchOffGroup(words::kEventPlaced);
      eventItems.lightGroup(words::kEventPlaced, event->valueCode);
    }
    if (part != nullptr) {
      eventItems.switchOffGroup(words::kEventChoice);
      eventItems.lightGroup(words::kEventChoice, part->kind);
    }
    eventItems.set(texts::kAppSwitchFifth, switchFifth);
    eventItems.switchOffGroup(words::kEventStyle);
    eventItems.lightGroup(words::kEventStyle, state.currentStyle.get());

    PanelItemChanges& bar = box(texts::kBarBox);
    bar.switchOffGroup(words::kInsertNumberedSecond);
    bar.lightGroup(words::kInsertNumberedSecond, settings.intAt(6));

    PanelItemChanges& document = box(texts::kDocumentBox);
    const std::array<std::pair<const char16_t*, int>, 4> numbered = {
        std::pair{words::kInsertNumberedThird, 8}, std::pair{words::kInsertNumberedFourth, 9},
        std::pair{words::kInsertNumberedFifth, 10}, std::pair{words::kInsertNumberedSixth, 12}};
    for (const auto& [word, position] : numbered) {
      document.switchOffGroup(word);
      document.lightGroup(word, settings.intAt(position));
    }

    PanelItemChanges& numbers = box(texts::kNumbersBox);
    numbers.switchOffGroup(words::kStartupSettingThird);
    numbers.lightGroup(words::kStartupSettingThird, state.settingsInt1.load());
    numbers.switchOffGroup(words::kStartupSettingFourth);
    numbers.lightGroup(words::kStartupSettingFourth, state.settingsInt2.load());

    PanelItemChanges& page = box(texts::kPageBox);
    page.switchOffGroup(words::kTextScale);
    page.lightGroup(words::kTextScale, CommonUtil::unscaleUi(state, settings.intAt(3)));
    page.switchOffGroup(words::kZoomTo);
    page.lightGroup(words::kZoomTo, PanelItemChanges::valueText(engine.getDisplayScale()));
    const int width = engine.paperWidthMm;
    const int height = engine.paperHeightMm;
    const bool landscape = pageOrientation(width, height) == kLandscapeOrientation;
    page.switchOffGroup(words::kPageSizeSet);
    page.light(PanelItemChanges::groupPrefix(words::kPageSizeSet) +
               PanelItemChanges::valueText(landscape ? height : width) + texts::kPageSizeSeparator +
               PanelItemChanges::valueText(landscape ? width : height));
    page.set(words::kPageLandscape, landscape ? 1 : 0);
    page.set(words::kPagePortrait, landscape ? 0 : 1);

    PanelItemChanges& textSize = box(texts::kTextSizeBox);
    const int shift = settings.intAt(5);
    textSize.switchOffGroup(words::kShiftAmount);
    textSize.switchOffGroup(words::kShiftAmountNegative);
    if (shift > 0) textSize.lightGroup(words::kShiftAmount, shift);
    if (shift < 0) textSize.lightGroup(words::kShiftAmountNegative, -shift);
    textSize.lightGroup(words::kInsertNumberedSecond, settings.intAt(6));
  }
  // The boxes' locks only after the score is let go.
  for (const BoxChanges& changes : boxes) {
    if (const std::shared_ptr<SettingsEntry> entry = links_.settingsBoxes.findEntryByPrefix(changes.box)) {
      changes.changes.applyTo(*entry);
    }
  }
}

}  // namespace vexnor
