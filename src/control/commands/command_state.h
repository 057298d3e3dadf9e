// What the dispatcher's commands keep between commands beside the application state: the flag
// words (the chord name's options, each as ";word;") and the selection step. The controller
// owns one; the commands and the panel refresh read it from any thread.
#pragma once

#include <atomic>

#include "foundation/guarded.h"
#include "foundation/text.h"

namespace vexnor {

struct CommandState {
  Guarded<Text> flagText;
  std::atomic<int> selectionStep{0};
};

}  // namespace vexnor
