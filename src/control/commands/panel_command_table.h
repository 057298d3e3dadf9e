// The panel, layout and settings commands as data: for each command word's position, the rule
// that carries it out, the panel items it sets and the setting or orientation it uses.
// PanelCommands runs a row; the word table points at it.
#pragma once

#include <cstdint>
#include <span>

namespace vexnor {

enum class PanelRule : std::uint8_t {
  // Shows the layout the argument names and sets the item states it lists.
  kLayoutShow,
  kLayoutShowPrefixed,
  kSettingsBoxAdd,
  kViewBack,
  kViewModeSet,
  kCursorSideSet,
  kBindingSetChoice,
  kChordOption,
  // Stores the paper's margins as a named sub-area, or removes the selected one.
  kAreaStore,
  // The state of the panel item `item` flips between 0 and 1.
  kItemFlip,
  // `item` lights and `other` goes out; `refill` asks for the entry list again.
  kItemPair,
  kTextEntryOpen,
  kEntryListNumberSet,
  kEntryPagePrevious,
  kEntryPageNext,
  kLayoutBack,
  kPanelReset,
  kHintClear,
  kBindingsStore,
  kPageSizeSet,
  // A page of the form's two sizes, the larger across (`value` 2) or down (`value` 1).
  kPageOrientation,
  kSwitchByWord,
  // A start-up setting `setting` = the argument as int; the resolution also lays the window
  // out again.
  kStartupSetting,
};

struct PanelCommand {
  int position;
  PanelRule rule;
  const char16_t* item = nullptr;
  const char16_t* other = nullptr;
  const char16_t* setting = nullptr;
  int value = 0;
  bool refill = false;
};

class PanelCommandTable {
 public:
  PanelCommandTable() = delete;

  static std::span<const PanelCommand> rows();
  // The row of a word table position; none when the position is not one of these commands.
  static const PanelCommand* find(int position);
};

}  // namespace vexnor
