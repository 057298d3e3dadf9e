// What the dispatcher's commands need of the main window beyond ControllerWindow (which gives
// them the cursor side, the placement values and the window layout): the view mode, the
// typing flag of its text-entry box, and its key bindings. The window implements it; tests
// fake it. Every call may come from any dispatcher thread: the window keeps these values in
// atomics and hands GTK work to its own thread.
#pragma once

namespace vexnor {

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;

  virtual void setViewMode(int mode) = 0;
  // Keys are being typed into the text-entry box.
  virtual bool isTyping() const = 0;
  // The key bindings: read the set the application state names, clear the assignment hint,
  // store the hinted assignment.
  virtual void loadBindings() = 0;
  virtual void clearHint() = 0;
  virtual void storeBindings() = 0;
};

}  // namespace vexnor
