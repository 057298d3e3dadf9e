// What the controller needs of the main window: its painting and playing flags, its view mode,
// and the repaint request. The window implements it (the flags are atomics there); tests fake
// it. requestRepaint runs on the window's thread only: the controller hands it over through
// its main-thread invoker.
#pragma once

namespace vexnor {

class ControllerWindow {
 public:
  virtual ~ControllerWindow() = default;

  // A paint is running; any thread.
  virtual bool isPainting() const = 0;
  // A piece plays; any thread.
  virtual void setPlaying(bool playing) = 0;
  // 0 the normal view; any thread.
  virtual int viewMode() const = 0;
  // Window thread: asks for a repaint; with refreshPanels the panels are refreshed first.
  virtual void requestRepaint(bool refreshPanels) = 0;

  // The button and x position of the last pointer press (button 3 the secondary one); the
  // pointer release reads them. A window that keeps no press answers button 0.
  virtual int pressedButton() const { return 0; }
  virtual float pressX() const { return 0.0f; }
  // The caret side of note entry (1 left, 2 right, 3 up, 4 down, 0 none); any thread.
  virtual int cursorSide() const { return 0; }
};

}  // namespace vexnor
