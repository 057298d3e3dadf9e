// Carries out the panel, layout and settings commands: looks up the command's row in
// PanelCommandTable by its word table position and applies its rule. Layouts and views change
// on the window's thread (through the controller's main-thread invoker); item states, the
// entry list and the application state change on the caller's thread, each under its own
// lock; the window's own steps go through the controller's command window.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommandController;
struct CommandCall;

class PanelCommands {
 public:
  PanelCommands() = delete;

  static void run(CommandController& controller, const CommandCall& call);
  // A key-binding set's file name the bindings may be written to: a plain name in the user
  // data folder, without a path separator, a parent folder or a control character.
  static bool isBindingSetName(TextView name);
};

}  // namespace vexnor
