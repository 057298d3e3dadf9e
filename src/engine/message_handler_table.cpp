/*
 * Keeps at most one handler per message code and lends it out by pointer.
 */
#include "engine/message_handler_table.h"

#include <utility>

namespace vexnor {

void MessageHandlerTable::set(int code, Handler handler) {
  if (handler) {
    handlers_.insert_or_assign(code, std::move(handler));
  } else {
    handlers_.erase(code);
  }
}

// The pointer survives inserts of other codes, but not this code's removal.
const MessageHandlerTable::Handler* MessageHandlerTable::find(int code) const {
  const auto found = handlers_.find(code);
  return found != handlers_.end() ? &found->second : nullptr;
}

}  // namespace vexnor
