/*
 * A named thread takes one code per turn from the queue, runs the handler set for it, then pauses
 * in tick, which also counts towards the next autosave. A turn without a code releases the
 * replaced document instead. The stop code ends the loop before its tick.
 */
#include <exception>
#include <string>
#include <utility>

#include "engine/score_engine.h"
#include "foundation/diagnostics.h"
#include "model/document_settings.h"

namespace vexnor {

void ScoreEngine::start() {
  thread_.start([this] { run(); }, "vexnor-engine");
}

// Autosaves are removed only once the thread has ended and the score is unmodified; a timeout
// returns false and leaves them.
bool ScoreEngine::stop(std::chrono::milliseconds bound) {
  postCode(kStopCode);
  if (!thread_.joinWithin(bound)) return false;
  if (!modified_) removeAutosaves(doc_.settings.documentId);
  return true;
}

void ScoreEngine::run() {
  while (turn()) {
  }
}

bool ScoreEngine::turn() {
  const int code = queue_.poll(holder_);
  currentCode_ = code;
  if (code == kStopCode) return false;
  if (code != 0) {
    runHandler(WorkMessage(code, std::move(holder_[1]), std::move(holder_[0])));
  } else {
    releaseReplacedDocument();
  }
  tick();
  return true;
}

void ScoreEngine::setHandler(int code, MessageHandler handler) { handlers_.set(code, std::move(handler)); }

void ScoreEngine::setAutosave(std::function<void()> autosave) { autosave_ = std::move(autosave); }

// A handler that fails is noted and the loop goes on: one bad message must not
// end the thread that owns the score.
void ScoreEngine::runHandler(const WorkMessage& message) {
  const MessageHandler* handler = handlers_.find(message.code);
  if (handler == nullptr) return;
  try {
    (*handler)(message);
  } catch (const std::exception& failure) {
    diagnostics::report("score engine: message " + std::to_string(message.code) +
                        " failed: " + failure.what());
  } catch (...) {
    diagnostics::report("score engine: message " + std::to_string(message.code) + " failed");
  }
}

void ScoreEngine::tick() {
  clock_.sleepMillis(kTurnPauseMillis);
  if (++tickCount_ < autosaveLimit_) return;
  // Reset before the autosave runs, so a failed one is tried again after a full count of turns,
  // not on the next turn.
  tickCount_ = 0;
  if (!autosave_) return;
  try {
    autosave_();
  } catch (const std::exception& failure) {
    diagnostics::report(std::string("score engine: the autosave failed: ") + failure.what());
  }
}

}  // namespace vexnor
