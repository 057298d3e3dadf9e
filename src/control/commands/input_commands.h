// Carries out the input commands: looks up the command's row in InputCommandTable by its word
// table position and applies its rule. Reads of the selection go through the engine's query
// operations (they take the model lock); applies are posted to the engine; settings items are
// applied on the caller's thread.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommandController;
struct CommandCall;

class InputCommands {
 public:
  InputCommands() = delete;

  // The handler of every input command row of the word table.
  static void run(CommandController& controller, const CommandCall& call);
  // The row scale of the panel's two mode items: the value when it is a number, else the off
  // value, as a percent while the percent item is on; nothing while both mode items are off.
  static void applyRowScale(CommandController& controller, TextView value);
  // A percentage by what the anchor addresses: a text block, else a row (its whole line while
  // the panel's whole-line item is on); nothing for anything else.
  static void applyPercentByAnchor(CommandController& controller, TextView percent);
};

}  // namespace vexnor
