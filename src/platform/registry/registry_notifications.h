// The store's change notifications and the events they set. A registration
// is one-shot: the first change it matches sets its event and ends it. It
// also ends, setting its event, when its key is deleted, its handle closed or
// its event closed.
//
// Not locked: the store calls it under its own lock only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_event.h"
#include "platform/registry/registry_key_node.h"

namespace vexnor {

class RegistryNotifications {
 public:
  void addEvent(RegistryHandle handle);
  // Null when there is no such event.
  std::shared_ptr<RegistryEvent> event(RegistryHandle handle) const;
  // False when there is no such event; waiters wake with a failure.
  bool closeEvent(RegistryHandle handle);

  void watch(std::shared_ptr<RegistryKeyNode> node, RegistryHandle handle, bool watchSubtree,
             std::uint32_t filter, std::shared_ptr<RegistryEvent> event);
  // A change of the given kinds (regnotify bits) at `node`.
  void changed(const RegistryKeyNode& node, std::uint32_t change);
  // `node` and everything below it are about to go (call while still linked).
  void removing(const RegistryKeyNode& node);
  void handleClosed(RegistryHandle handle);

  // Registrations still waiting for their change.
  std::size_t watchCount() const { return watches_.size(); }
  // Forgets every registration without setting its event.
  void clear() { watches_.clear(); }
  // Wakes every waiter for good: the store is going.
  void closeAll();

 private:
  struct Watch {
    std::shared_ptr<RegistryKeyNode> node;
    RegistryHandle handle = 0;
    bool watchSubtree = false;
    std::uint32_t filter = 0;
    std::shared_ptr<RegistryEvent> event;
  };

  template <typename Matches>
  void fire(Matches matches);

  std::unordered_map<RegistryHandle, std::shared_ptr<RegistryEvent>> events_;
  std::vector<Watch> watches_;
};

}  // namespace vexnor
