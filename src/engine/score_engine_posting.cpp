/*
 * Turns the engine's posting calls into messages on queue_. postMessage picks coalescing or plain
 * posting by the code, and postCode goes through it; the input, edit and property calls post
 * plainly, since each of their messages carries its own change.
 */
#include <utility>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"

namespace vexnor {
namespace {

// Codes that come in bursts: only the newest waiting one matters.
bool isCoalesced(int code) {
  return code == ScoreEngine::kRelayoutCode || code == ScoreEngine::kRepaintCode ||
         code == ScoreEngine::kFollowPlaybackCode || code == ScoreEngine::kScrollCode;
}

}  // namespace

void ScoreEngine::postMessage(int code, Text value, Text a) {
  if (isCoalesced(code)) {
    queue_.postCoalescing(code, std::move(value), std::move(a));
  } else {
    queue_.post(code, std::move(value), std::move(a));
  }
}

void ScoreEngine::postCode(int code) { postMessage(code, Text(), Text()); }

void ScoreEngine::removeQueued(int code) { queue_.removeCode(code); }

void ScoreEngine::postApplyInput(Text value, Text a) {
  queue_.post(kInsertInputCode, std::move(value), std::move(a));
}

void ScoreEngine::postEdit(Text value, Text a, bool insert) {
  queue_.post(insert ? kInsertInputCode : kInputCode, std::move(value), std::move(a));
}

void ScoreEngine::postProperty(Text a) {
  // applyProperty recognises the marker and then reads the real key from the first field of a.
  queue_.post(kPropertyCode, Text(texts::kPropertyMarker), std::move(a));
}

}  // namespace vexnor
