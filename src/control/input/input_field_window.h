// What the input field's key road asks of the window.
#pragma once

namespace vexnor {

class InputFieldWindow {
 public:
  virtual ~InputFieldWindow() = default;

  // Whether the render overlay shows a request; keys then go to it, not to the bindings.
  virtual bool overlayUp() const = 0;
  virtual void requestRepaint(bool full) = 0;
};

}  // namespace vexnor
