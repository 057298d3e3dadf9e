#include <exception>
#include <string>

#include "control/command_controller.h"
#include "control/control_texts.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/settings_store.h"
#include "control/render/render_worker.h"
#include "control/workers/playback_control.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/stored_text_list.h"
#include "foundation/work_queue.h"

namespace vexnor {
namespace {

// One step of the shutdown: a failure costs only that step, the others still run.
template <typename Step>
void guardedStep(const char* what, Step step) {
  try {
    if (!step()) diagnostics::report(std::string("shutdown: ") + what + " failed");
  } catch (const std::exception& failure) {
    diagnostics::report(std::string("shutdown: ") + what + " failed: " + failure.what());
  }
}

}  // namespace

void CommandController::closeWindow() {
  if (checkSaved(texts::kCloseWord)) shutdown();
}

void CommandController::shutdown() {
  if (shutdownStarted_.exchange(true)) return;
  guardedStep("writing the recent documents", [this] { return links_.itemTable.storedTexts().save(); });
  guardedStep("writing the settings boxes", [this] { return links_.settingsBoxes.save(); });
  guardedStep("writing the start-up settings", [this] { return links_.appState.saveSettings(); });

  // The engine finishes the message it is on (a save or an autosave) before it takes the stop
  // code; the wait is bounded so a stuck handler cannot keep the program open. Called on the
  // engine thread itself (a deferred quit), it does not wait.
  if (!links_.engine.stop(kEngineStopBound)) diagnostics::report("shutdown: the engine did not stop in time");
  guardedStep("stopping the overlay", [this] {
    links_.overlay.postCode(kStopCode);
    return true;
  });
  guardedStep("stopping the request worker", [this] {
    links_.requestQueue.post(kStopCode);
    return true;
  });
  // A pending playback command stays; the process end stops that thread.
  links_.playback.setCommand(kPlaybackEndCommand);
  guardedStep("stopping the timer", [this] {
    links_.timerQueue.post(kStopCode);
    return true;
  });
  if (links_.exitAction) links_.exitAction();
}

}  // namespace vexnor
