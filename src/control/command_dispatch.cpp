#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_word_table.h"
#include "control/command_words.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"

namespace vexnor {

void CommandController::dispatch(TextView commandText, int number) {
  // "key=command": split at the first '=' only; further ones belong to the command.
  TextView command;
  bool actionKey = false;
  if (const std::size_t at = commandText.find(words::kKeySeparator); at != TextView::npos) {
    const TextView key = commandText.substr(0, at);
    actionKey = key == words::kActionKey;
    // Key bindings, panel buttons and settings boxes name their item with the item prefix,
    // which carries a command word as the command key does.
    const bool itemKey = commandText.starts_with(texts::kItemCommandPrefix);
    if (actionKey || itemKey || key == words::kCommandKey) command = commandText.substr(at + 1);
  }
  Text layoutKey = links_.layouts.currentLayoutKey();
  if (command.empty()) return;
  // A recent-documents menu entry opens the document at its place.
  Text recentOpen;
  if (command.starts_with(texts::kMenuStoredEntryPrefix)) {
    recentOpen = words::kRecentOpen;
    recentOpen += u'-';
    recentOpen += command;
    command = recentOpen;
  }

  if (const CommandWordRow* row = CommandWordTable::find(command)) {
    const CommandCall call{*row, command, actionKey, number, std::move(layoutKey)};
    const bool argumentMissing = row->argument == ArgumentRule::kRequired && call.argument().empty();
    if (row->handler != nullptr && !argumentMissing) row->handler(*this, call);
  }

  // A click mode lasts for one command: only the click-mode commands keep it.
  if (!command.starts_with(words::kClickModePrefix)) links_.appState.pointerMode = 0;
}

}  // namespace vexnor
