/*
 * Flips the shared full-screen flag atomically, then forces a layout, since the window's size may
 * not have changed yet.
 */
#include "control/commands/window_commands.h"

#include "control/command_controller.h"
#include "control/controller_window.h"
#include "foundation/common_util.h"

namespace vexnor::window_commands {

void fullScreenToggle(CommandController& controller, const CommandCall&) {
  const CommandController::Links& links = controller.links();
  int current = links.appState.fullScreen.load();
  // A failed exchange reloads current, so the flip is recomputed from the newest value.
  while (!links.appState.fullScreen.compare_exchange_weak(current, current == 1 ? 0 : 1)) {
  }
  links.window.layoutWindow(true);
}

}  // namespace vexnor::window_commands
