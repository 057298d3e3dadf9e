// What the dispatcher's commands need of the main window beyond ControllerWindow: the caret's
// cursor side and the placement of typed elements, the view mode, the window layout, the
// typing flag of its text-entry box, and its key bindings. The window implements it; tests
// fake it. Every call may come from any dispatcher thread: the window keeps these values in
// atomics and hands GTK work to its own thread.
#pragma once

namespace vexnor {

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;

  // 1 left, 2 right, 3 up, 4 down, 0 none.
  virtual int cursorSide() const = 0;
  virtual void setCursorSide(int side) = 0;
  // Where a typed element goes relative to its event.
  virtual int placementX() const = 0;
  virtual int placementY() const = 0;
  virtual void setViewMode(int mode) = 0;
  // Recomputes the window's layout (and the full-screen frame); force lays out unchanged sizes.
  virtual void layoutWindow(int force) = 0;
  // Keys are being typed into the text-entry box.
  virtual bool isTyping() const = 0;
  // The key bindings: read the set the application state names, clear the assignment hint,
  // store the hinted assignment.
  virtual void loadBindings() = 0;
  virtual void clearHint() = 0;
  virtual void storeBindings() = 0;
};

}  // namespace vexnor
