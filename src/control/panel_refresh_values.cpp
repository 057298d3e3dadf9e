// The item table's refresh: each update is made on its own, so one that fails leaves the
// others done.
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/window_panel.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "model/document_settings.h"

namespace vexnor {
namespace {

constexpr std::chrono::milliseconds kScoreWait{5};

// The ints of the settings line the table shows.
struct DocumentSettingsInts {
  explicit DocumentSettingsInts(const DocumentSettings& settings) {
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = settings.intAt(static_cast<int>(i));
  }
  int intAt(int position) const { return values.at(static_cast<std::size_t>(position)); }
  std::array<int, DocumentSettings::kFieldCount> values{};
};

}  // namespace

void CommandController::refreshPanelValues() {
  const CommonUtil& state = links_.appState;
  ScoreEngine& engine = links_.engine;
  // The settings line is the engine's: copied with a short wait, as the panel refresh waits,
  // and let go before the table's own lock is taken.
  std::optional<DocumentSettingsInts> read;
  bool nothingToUndo = false;
  const bool held = engine.tryRead(kScoreWait, [&](const ScoreDocument& doc) {
    read = DocumentSettingsInts{doc.settings};
    nothingToUndo = doc.history.size() == 0;
  });
  if (!held) return;
  const DocumentSettingsInts& settings = *read;
  // The switches are kept in the window panel's items that flip them.
  const int switchFourth = links_.panel.getItemState(texts::kSwitchFourthItem);
  const int switchThird = links_.panel.getItemState(words::kAppSwitchThird);

  using Update = std::function<void(PanelItemChanges&)>;
  const std::array<Update, 11> updates = {
      [&](PanelItemChanges& c) { c.set(words::kUndo, nothingToUndo ? PanelItem::kUnavailableState : 0); },
      [&](PanelItemChanges& c) { c.set(texts::kAppSwitchFourth, switchFourth); },
      [&](PanelItemChanges& c) { c.set(words::kInsertTextFirst, settings.intAt(22)); },
      [&](PanelItemChanges& c) { c.set(words::kInsertTextSecond, settings.intAt(23)); },
      [&](PanelItemChanges& c) { c.set(words::kAppSwitchThird, switchThird); },
      [&](PanelItemChanges& c) { c.set(words::kPageArrangementToggle, state.pageArrangement.load()); },
      [&](PanelItemChanges& c) { c.set(words::kInsertTextThird, settings.intAt(26)); },
      [&](PanelItemChanges& c) { c.set(words::kDocumentFlagToggle, settings.intAt(28)); },
      [&](PanelItemChanges& c) { c.set(words::kFullScreenToggle, state.fullScreen.load()); },
      [&](PanelItemChanges& c) {
        c.switchOffGroup(words::kInsertTextAnywhere);
        c.lightGroup(words::kInsertTextAnywhere, settings.intAt(2));
      },
      [&](PanelItemChanges& c) {
        c.switchOffGroup(words::kBindingSetChoice);
        c.lightGroup(words::kBindingSetChoice, state.keyBindingName.get());
      },
  };
  for (const Update& update : updates) {
    try {
      PanelItemChanges changes;
      update(changes);
      changes.applyTo(links_.itemTable);
    } catch (const std::exception& failure) {
      diagnostics::report(std::string("item table refresh: ") + failure.what());
    }
  }
}

}  // namespace vexnor
