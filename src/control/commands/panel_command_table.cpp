/*
 * Gives the panel commands their rules and parameters, as a compile-time array that find searches
 * by word table position. PanelCommands::run takes a row from it and PanelRun switches on the
 * rule. A row sets just the fields its rule reads; the rest keep the defaults of PanelCommand,
 * null, 0 or false, so a new kItemFlip row needs an item and a new kItemPair row needs both items.
 */
#include "control/commands/panel_command_table.h"

#include <algorithm>
#include <array>

#include "control/command_words.h"
#include "control/commands/page_setup_texts.h"
#include "control/commands/panel_command_texts.h"

namespace vexnor {
namespace {

namespace pt = panel_command_texts;
namespace ps = page_setup_texts;
using R = PanelRule;

// By position; the word table holds the words and forms.
constexpr std::array kCommands = std::to_array<PanelCommand>({
    {.position = 1, .rule = R::kLayoutShow},
    {.position = 2, .rule = R::kLayoutShowPrefixed},
    {.position = 4, .rule = R::kSettingsBoxAdd},
    {.position = 5, .rule = R::kViewBack},
    {.position = 7, .rule = R::kViewModeSet},
    {.position = 14, .rule = R::kCursorSideSet},
    {.position = 48, .rule = R::kBindingSetChoice},
    {.position = 78, .rule = R::kChordOption},
    {.position = 79, .rule = R::kAreaStore},
    {.position = 94, .rule = R::kItemFlip, .item = words::kAppSwitchThird},
    {.position = 100, .rule = R::kTextEntryOpen},
    {.position = 113, .rule = R::kItemFlip, .item = words::kAppSwitchSecond},
    {.position = 134, .rule = R::kItemFlip, .item = words::kPercentToggle},
    {.position = 141, .rule = R::kEntryListNumberSet},
    {.position = 164, .rule = R::kItemFlip, .item = words::kAppSwitchFirst},
    {.position = 167, .rule = R::kItemPair, .item = words::kScaleModeFirst, .other = words::kScaleModeSecond},
    {.position = 168, .rule = R::kItemPair, .item = words::kScaleModeSecond, .other = words::kScaleModeFirst},
    {.position = 178,
     .rule = R::kItemPair,
     .item = words::kEntrySourceFirst,
     .other = words::kEntrySourceSecond,
     .refill = true},
    {.position = 179,
     .rule = R::kItemPair,
     .item = words::kEntrySourceSecond,
     .other = words::kEntrySourceFirst,
     .refill = true},
    {.position = 186, .rule = R::kEntryPagePrevious},
    {.position = 187, .rule = R::kEntryPageNext},
    {.position = 190, .rule = R::kLayoutBack},
    {.position = 195, .rule = R::kPanelReset},
    {.position = 201, .rule = R::kHintClear},
    {.position = 202, .rule = R::kBindingsStore},
    {.position = 211, .rule = R::kPageSizeSet},
    {.position = 212, .rule = R::kPageOrientation, .value = ps::kLandscape},
    {.position = 213, .rule = R::kPageOrientation, .value = ps::kPortrait},
    {.position = 238, .rule = R::kSwitchByWord, .item = pt::kSwitchByWordItem},
    {.position = 241, .rule = R::kStartupSetting, .setting = pt::kDpiSetting},
    {.position = 242, .rule = R::kStartupSetting, .setting = pt::kTransparencySetting},
    {.position = 243, .rule = R::kStartupSetting, .setting = pt::kThirdSetting},
    {.position = 244, .rule = R::kStartupSetting, .setting = pt::kFourthSetting},
});

// Equal positions count as sorted, so the check below does not catch a duplicate; find would
// return the first of the two.
constexpr bool byPosition(const PanelCommand& a, const PanelCommand& b) { return a.position < b.position; }
// The binary search in find relies on this order; a row added out of place stops the build here
// instead of making lookups miss.
static_assert(std::ranges::is_sorted(kCommands, byPosition));

}  // namespace

// The span views a static array, so it stays valid for the whole run of the program.
std::span<const PanelCommand> PanelCommandTable::rows() { return kCommands; }

const PanelCommand* PanelCommandTable::find(int position) {
  // The search stops at the first row whose position is not smaller. Position 3 lands on the row
  // of 4 and 245 lands on the end; the test below turns both into null.
  const auto* it = std::ranges::lower_bound(kCommands, position, {}, &PanelCommand::position);
  return it != kCommands.end() && it->position == position ? &*it : nullptr;
}

}  // namespace vexnor
