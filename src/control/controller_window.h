// What the controller needs of the main window: its painting and playing flags, its view mode,
// the caret side and placement values the element and panel commands take and set, the repaint
// request and a new layout. The window implements it (the flags are atomics there); tests fake
// it. requestRepaint runs on the window's thread only: the controller hands it over through its
// main-thread invoker.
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
  // The caret side of note entry (1 left, 2 right, 3 up, 4 down, 0 none); the same value the
  // engine reads through its own window interface. Any thread.
  virtual int cursorSide() const = 0;
  // Any thread; a window without a caret ignores it.
  virtual void setCursorSide(int /*side*/) {}
  // The placement values the element commands insert at: x the selected event's value code,
  // y its part's kind, as the panel refresh last stored them. Any thread.
  virtual int placementX() const = 0;
  virtual int placementY() const = 0;
  virtual void setPlacementX(int value) = 0;
  virtual void setPlacementY(int value) = 0;
  // Window thread: asks for a repaint; with refreshPanels the panels are refreshed first.
  virtual void requestRepaint(bool refreshPanels) = 0;
  // Any thread: lays the window out again on its own thread; with force also at an unchanged
  // size (after the full-screen setting changed). A window without a layout ignores it.
  virtual void layoutWindow(bool /*force*/) {}
  // The button and x position of the last pointer press (button 3 the secondary one); the
  // pointer release reads them. A window that keeps no press answers button 0.
  virtual int pressedButton() const { return 0; }
  virtual float pressX() const { return 0.0f; }
};

}  // namespace vexnor
