// The selection, page, undo, playback and click-mode commands as data: for each command word's
// position, the rule that carries it out and the number it uses (a click mode, a page step, an
// engine code). SelectionCommands runs a row; the word table points at it.
#pragma once

#include <cstdint>
#include <span>

namespace vexnor {

enum class SelectionRule : std::uint8_t {
  // Shows the argument's view; three views also select the anchor's event, row cells or bar.
  kViewSelect,
  // Adds the argument's word to the selection's mode text, or takes it out.
  kModeToggle,
  // Pages side by side or stacked; the current page is shown again.
  kPageArrangement,
  kPlayStart,
  kPlayPause,
  kPlayStop,
  kSelectNextBar,
  kSelectNextRow,
  kSelectAll,
  kSelectRowCells,
  // Every bar line that draws its lines.
  kSelectFlagged,
  // The selection step becomes the argument (0 when no integer); the selection is cleared.
  kSelectionStep,
  kPageFirst,
  kPageLast,
  kPagePrevious,
  kPageNext,
  // The click mode becomes `value`, or 0 when it already was.
  kClickMode,
  // Posts engine code `value`.
  kEngineCode,
};

struct SelectionCommand {
  int position;
  SelectionRule rule;
  int value = 0;
};

class SelectionCommandTable {
 public:
  SelectionCommandTable() = delete;

  static std::span<const SelectionCommand> rows();
  // The row of a word table position; none when the position is not one of these commands.
  static const SelectionCommand* find(int position);
};

}  // namespace vexnor
