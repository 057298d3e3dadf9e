// One command as the dispatcher hands it to its handler: the matched row, the command (the
// text after the key), the number that came with it and the layout key read before the search.
#pragma once

#include "control/command_word_table.h"
#include "foundation/text.h"

namespace vexnor {

struct CommandCall {
  const CommandWordRow& row;
  TextView command;
  // The command came with the action key rather than the command key.
  bool actionKey = false;
  int number = 0;
  Text layoutKey;

  // The text after the first separator of the row; empty when there is none.
  TextView argument() const {
    const std::size_t at = command.find(row.separator);
    return at == TextView::npos ? TextView() : command.substr(at + 1);
  }
};

}  // namespace vexnor
