// Carries out the engine commands: looks up the command's row in EngineCommandTable by its
// word table position and applies its rule. Every payload (deletion modes, element records,
// fonts, the zoom) travels in the message it posts; the engine's document path is never
// written here. Reads of the selection and the document settings take the model lock; the
// open dialog of the lyric file runs through the desktop's dialogs.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

class EngineCommands {
 public:
  EngineCommands() = delete;

  // The handler of every engine command row of the word table.
  static void run(CommandController& controller, const CommandCall& call);
  // The document's text size becomes the size given at the base ui scale, scaled to the
  // window's; every row is laid out again. A size below 1 would leave nothing to read and is
  // not taken.
  static void applyTextScale(CommandController& controller, int size);
};

}  // namespace vexnor
