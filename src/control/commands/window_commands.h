// The handlers of the window's own commands.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

namespace window_commands {

// Flips the full-screen setting between 0 and 1 and has the window laid out again, which
// brings the frame in line with it.
void fullScreenToggle(CommandController& controller, const CommandCall& call);

}  // namespace window_commands
}  // namespace vexnor
