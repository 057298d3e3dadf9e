// What the window does with the pointer: presses, drags, moves, releases, clicks and the
// wheel, turned into work for the overlay, the menus, the command panel, the settings boxes,
// the long-press timer and the engine. No GTK here: the window's wiring feeds it events in
// window pixels, and tests drive it alike. Every call is for the window's thread; the engine's
// view is read from what it publishes and changed only through its queue.
#pragma once

#include <cstdint>
#include <functional>

#include "app/pointer_modifiers.h"

namespace vexnor {

class CommandController;
class CommonUtil;
class PanelItemTable;
class PanelLayoutStore;
class RenderWorker;
class ScoreEngine;
class SettingsStore;
class TextEntryArea;
class WindowPanel;
class WorkQueue;
class WorkerClock;

struct PointerEvent {
  float x = 0.0f;
  float y = 0.0f;
  // 1 primary, 2 middle, 3 secondary.
  int button = 0;
  PointerModifiers modifiers;
};

class PointerEvents {
 public:
  struct Links {
    CommonUtil& state;
    ScoreEngine& engine;
    RenderWorker& overlay;
    PanelItemTable& menus;
    WindowPanel& panel;
    // Shows the panel's layout for a menu press.
    PanelLayoutStore& layouts;
    SettingsStore& boxes;
    CommandController& controller;
    TextEntryArea& entryBox;
    WorkQueue& timerQueue;
    const WorkerClock& clock;
    // Asks for a repaint; while a paint runs the engine asks again later.
    std::function<void()> repaint;
    // Commits the in-place editor's text as Enter does.
    std::function<void()> commitInPlace;
    // Gives the keyboard focus to the drawing area.
    std::function<void()> focusKeys;
    // The button and x of each press, for the release's click test.
    std::function<void(int button, float x)> pressRecorded;
  };

  // The pixels one wheel notch scrolls.
  static constexpr float kScrollStep = 50.0f;

  explicit PointerEvents(Links links);

  void pressed(const PointerEvent& event);
  // False when the drag was ignored (inside the dead zone without modifiers).
  bool dragged(const PointerEvent& event);
  void moved(const PointerEvent& event);
  void released(const PointerEvent& event);
  void clicked(int clickCount);
  // notches: positive towards the user.
  void wheel(int notches, const PointerEvent& event);

  // The press that starts the current gesture was inside the engine's view.
  bool pageClick() const { return pageClick_; }

 private:
  // Steps of pressed; each true when it took the press.
  bool pressMenus(float x, float y);
  bool pressPanel(const PointerEvent& event);
  void pressPage(float x, float y);
  bool panView(const PointerEvent& event);
  void repaint();

  Links links_;
  float pressX_ = 0.0f;
  float pressY_ = 0.0f;
  float panX_ = 0.0f;
  float panY_ = 0.0f;
  int pressedButton_ = 0;
  bool pageClick_ = false;
};

}  // namespace vexnor
