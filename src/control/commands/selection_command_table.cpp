/*
 * Maps a command word's position to the rule that carries it out, as a constant array searched by
 * halving. The search relies on the rows standing in rising position, which is checked at compile
 * time. A row that gives no value carries 0.
 */
#include "control/commands/selection_command_table.h"

#include <algorithm>
#include <array>

#include "control/commands/selection_command_texts.h"
#include "engine/score_engine.h"

namespace vexnor {
namespace {

namespace st = selection_texts;
using R = SelectionRule;

// By position; the word table holds the words and forms.
constexpr std::array kCommands = std::to_array<SelectionCommand>({
    {.position = 3, .rule = R::kViewSelect},
    {.position = 29, .rule = R::kModeToggle},
    {.position = 95, .rule = R::kPageArrangement},
    {.position = 97, .rule = R::kPlayStart},
    {.position = 98, .rule = R::kPlayPause},
    {.position = 99, .rule = R::kPlayStop},
    {.position = 103, .rule = R::kSelectNextBar},
    {.position = 135, .rule = R::kSelectNextRow},
    {.position = 140, .rule = R::kSelectionStep},
    {.position = 191, .rule = R::kPageFirst},
    {.position = 192, .rule = R::kPageLast},
    {.position = 193, .rule = R::kPagePrevious},
    {.position = 194, .rule = R::kPageNext},
    {.position = 220, .rule = R::kClickMode, .value = st::kClickModes[0]},
    {.position = 221, .rule = R::kClickMode, .value = st::kClickModes[1]},
    {.position = 222, .rule = R::kClickMode, .value = st::kClickModes[2]},
    {.position = 223, .rule = R::kSelectAll},
    {.position = 224, .rule = R::kSelectRowCells},
    {.position = 225, .rule = R::kSelectFlagged},
    {.position = 229, .rule = R::kEngineCode, .value = ScoreEngine::kUndoCode},
    {.position = 230, .rule = R::kEngineCode, .value = ScoreEngine::kSecondUndoCode},
});

constexpr bool byPosition(const SelectionCommand& a, const SelectionCommand& b) {
  return a.position < b.position;
}
// Equal positions pass this check, and find would then reach only the first of them, so each
// position must be used once.
static_assert(std::ranges::is_sorted(kCommands, byPosition));

}  // namespace

std::span<const SelectionCommand> SelectionCommandTable::rows() { return kCommands; }

// The pointer leads into the constant array, so it stays valid and the caller must not free it.
const SelectionCommand* SelectionCommandTable::find(int position) {
  const auto* it = std::ranges::lower_bound(kCommands, position, {}, &SelectionCommand::position);
  // The search stops at the first position not below the one asked for: 100 lands on row 103 and
  // gives null, while 231 runs to the end, which must be tested before the row is read.
  return it != kCommands.end() && it->position == position ? &*it : nullptr;
}

}  // namespace vexnor
