// Carries out the selection, page, undo, playback and click-mode commands: looks up the
// command's row in SelectionCommandTable by its word table position and applies its rule. The
// engine's selection and page operations take the model lock themselves; the mode text is
// changed under it. Playback goes through the controller's playback interface; the playback
// file's path travels in the message that asks the engine to write it.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

class SelectionCommands {
 public:
  SelectionCommands() = delete;

  static void run(CommandController& controller, const CommandCall& call);
};

}  // namespace vexnor
