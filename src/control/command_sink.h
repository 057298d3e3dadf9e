// The controller's entry for command texts ("cmd=..." or "act=..."), for the input side that
// hands actions over (key bindings, panel items, drops). The controller implements it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommandSink {
 public:
  virtual ~CommandSink() = default;

  // Carries out one command text with the number that belongs to it (0 when none).
  virtual void dispatch(TextView commandText, int number) = 0;
  // The same, followed by one re-layout request to the engine.
  virtual void runCommandText(TextView commandText, int number) = 0;
};

}  // namespace vexnor
