/*
 * Routes worker results to commands or notifications, posts status texts to the overlay and
 * reports unsaved changes to commands that ask. A command result takes the same path as a direct
 * runCommandText call, so both end with a re-layout post. Repaints go through the main-thread
 * invoker instead of running on the calling thread.
 */
#include "control/command_controller.h"

#include <utility>

#include "control/command_words.h"
#include "control/control_texts.h"
#include "control/controller_window.h"
#include "control/render/render_worker.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/main_thread_invoker.h"

namespace vexnor {

// The links are mostly references, so the objects behind them must outlive the controller; the
// move only spares a copy of the exit action.
CommandController::CommandController(Links links) : links_(std::move(links)) {}

void CommandController::handleWorkerResult(int code, TextView value, TextView extra) {
  if (code == kCommandResult) {
    // An extra text that is no integer makes the command run with number 0.
    runCommandText(value, CommonUtil::integerValue(extra).value_or(0));
  } else if (code == kNotificationResult) {
    // Not a number, or beyond the int range: notification 0, which does nothing.
    handleNotification(CommonUtil::integerValue(value).value_or(0));
  }
}

void CommandController::runCommandText(TextView commandText, int number) {
  // The command runs first, so the re-layout is queued after the changes it makes.
  dispatch(commandText, number);
  // Coalescing posting: whatever re-layouts were queued, exactly one waits afterwards.
  links_.engine.postCode(ScoreEngine::kRelayoutCode);
}

void CommandController::postRenderRequest(TextView text) { links_.overlay.postText(text, texts::kItemRowA); }

void CommandController::postRenderRequestRowB(TextView text) {
  links_.overlay.postText(text, texts::kItemRowB);
}

void CommandController::postRenderRequestRowC(TextView text) {
  links_.overlay.postText(text, texts::kItemRowC);
}

// No answer is read here: false only tells the caller that changes are unsaved. The item text
// begins with the save command and carries the name twice.
bool CommandController::checkSaved(TextView name) {
  if (!links_.engine.isModified()) return true;
  Text itemText(words::kDocumentSave);
  itemText.append(texts::kUnsavedPiece1);
  itemText.append(name);
  itemText.append(texts::kUnsavedPiece2);
  itemText.append(texts::kUnsavedPiece3);
  itemText.append(name);
  itemText.append(texts::kUnsavedPiece4);
  itemText.append(texts::kOverlayDismissWord);
  itemText.append(texts::kUnsavedPiece5);
  itemText.append(texts::kUnsavedPiece3);
  // The overlay drops a post whose item text it already shows: the same notice stays once.
  links_.overlay.postText(texts::kUnsavedNotice, itemText);
  return false;
}

void CommandController::onMainThread(std::function<void()> work) {
  links_.mainThread.invoke(std::move(work));
}

void CommandController::repaint() {
  // The work may run after this call has returned, so the controller must still exist when the
  // window's thread reaches it.
  onMainThread([this] { links_.window.requestRepaint(true); });
}

}  // namespace vexnor
