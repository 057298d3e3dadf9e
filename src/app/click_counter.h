// Turns the platform's press kinds into click counts: a single press starts a count of 1, the
// double and triple presses that follow it raise it to 2 and 3. A release gives the count as a
// click unless the pointer was dragged since the press.
#pragma once

#include <optional>

namespace vexnor {

class ClickCounter {
 public:
  // The platform's press kinds.
  enum class Press { kSingle, kDouble, kTriple };

  // True for a press that starts a gesture (the handlers' press runs); the double and triple
  // presses only raise the count.
  bool press(Press kind);
  void dragged() { dragged_ = true; }
  // The click count of a release without a drag since the press.
  std::optional<int> release();

 private:
  int count_ = 0;
  bool dragged_ = false;
};

}  // namespace vexnor
