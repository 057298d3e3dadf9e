// The controller's entry for command texts ("cmd=..." or "act=..."), for the input side that
// hands actions over (key bindings, panel items, drops). The controller implements it. It is
// also the engine's sink for deferred commands, so one dispatch serves both.
#pragma once

#include "engine/deferred_command_sink.h"
#include "foundation/text.h"

namespace vexnor {

class CommandSink : public DeferredCommandSink {
 public:
  // Carries out one command text with the number that belongs to it (0 when none).
  void dispatch(TextView commandText, int number) override = 0;
  // The same, followed by one re-layout request to the engine.
  virtual void runCommandText(TextView commandText, int number) = 0;
};

}  // namespace vexnor
