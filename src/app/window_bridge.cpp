/*
 * Passes calls between the engine, controller, overlay and key handlers through the links that
 * connect stores, and turns repaint requests into either an engine message or a direct draw. Each
 * link is tested before use, so a call made before connect, or with its link left out, does
 * nothing or answers false.
 */
#include "app/window_bridge.h"

#include "control/input/key_input_handler.h"
#include "control/input/text_entry_keys.h"
#include "control/render/render_worker.h"
#include "engine/score_engine.h"

namespace vexnor {

void WindowBridge::requestRepaint(bool refreshPanels) {
  if (painting_.load()) {
    // The paint running now composes from what it already read: the engine asks again once
    // it has handled this (posting code 9 replaces any queued one).
    if (links_.engine != nullptr) links_.engine->postCode(ScoreEngine::kRepaintCode);
    // refreshPanels goes no further on this path, since the posted code carries no argument for
    // it.
    return;
  }
  // The panels are refreshed before the draw is queued, so that draw can show their new values.
  if (refreshPanels && links_.refreshPanels) links_.refreshPanels();
  if (links_.queueDraw) links_.queueDraw();
}

void WindowBridge::loadBindings() {
  if (links_.keys != nullptr) links_.keys->loadBindings();
}

void WindowBridge::clearHint() {
  if (links_.keys != nullptr) links_.keys->clearHint();
}

void WindowBridge::storeBindings() {
  if (links_.keys != nullptr) links_.keys->storeBindings();
}

bool WindowBridge::isTyping() const { return links_.entryKeys != nullptr && links_.entryKeys->isTyping(); }

void WindowBridge::layoutWindow(bool force) {
  if (links_.layoutWindow) links_.layoutWindow(force);
}

void WindowBridge::onEngineEvent(int code) { handleNotification(code); }

void WindowBridge::handleNotification(int code) {
  if (links_.notifications != nullptr) links_.notifications->handleNotification(code);
}

void WindowBridge::handleWorkerResult(int code, TextView value, TextView extra) {
  if (links_.results != nullptr) links_.results->handleWorkerResult(code, value, extra);
}

void WindowBridge::dispatch(TextView command, int mode) {
  if (links_.commands != nullptr) links_.commands->dispatch(command, mode);
}

bool WindowBridge::overlayUp() const { return links_.overlay != nullptr && links_.overlay->isActive(); }

}  // namespace vexnor
