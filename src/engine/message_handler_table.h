// The engine's handlers by message code. Each subsystem of the engine
// registers the codes it runs; a code without a handler is taken from the
// queue and dropped.
#pragma once

#include <functional>
#include <unordered_map>

#include "foundation/work_message.h"

namespace vexnor {

class MessageHandlerTable {
 public:
  using Handler = std::function<void(const WorkMessage& message)>;

  // Replaces the code's handler; an empty handler removes it.
  void set(int code, Handler handler);
  // None for a code without a handler.
  const Handler* find(int code) const;

 private:
  std::unordered_map<int, Handler> handlers_;
};

}  // namespace vexnor
