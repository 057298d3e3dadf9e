/*
 * Keeps a list of one-shot watches on keys and a table of events by handle. The changed, removing
 * and handleClosed calls each hand a test to fire, which sets the events of the matching watches
 * and drops those watches in the same pass.
 */
#include "platform/registry/registry_notifications.h"

namespace vexnor {

template <typename Matches>
void RegistryNotifications::fire(Matches matches) {
  std::erase_if(watches_, [&](const Watch& w) {
    if (!matches(w)) return false;
    w.event->set();
    return true;
  });
}

void RegistryNotifications::addEvent(RegistryHandle handle) {
  events_[handle] = std::make_shared<RegistryEvent>();
}

std::shared_ptr<RegistryEvent> RegistryNotifications::event(RegistryHandle handle) const {
  const auto it = events_.find(handle);
  return it == events_.end() ? nullptr : it->second;
}

bool RegistryNotifications::closeEvent(RegistryHandle handle) {
  const auto it = events_.find(handle);
  if (it == events_.end()) return false;
  const std::shared_ptr<RegistryEvent> closed = it->second;
  events_.erase(it);
  std::erase_if(watches_, [&](const Watch& w) { return w.event == closed; });
  closed->close();
  return true;
}

void RegistryNotifications::watch(std::shared_ptr<RegistryKeyNode> node, RegistryHandle handle,
                                  bool watchSubtree, std::uint32_t filter,
                                  std::shared_ptr<RegistryEvent> event) {
  watches_.push_back(Watch{std::move(node), handle, watchSubtree, filter, std::move(event)});
}

void RegistryNotifications::changed(const RegistryKeyNode& node, std::uint32_t change) {
  fire([&](const Watch& w) {
    // The climb starts at the changed key: a subtree watch on `A` sees a change at `A\B\C`, while
    // a plain watch on `A` sees only one at `A` itself.
    const bool watched = w.node.get() == &node || (w.watchSubtree && node.isWithin(w.node.get()));
    return watched && (w.filter & change) != 0;
  });
}

void RegistryNotifications::removing(const RegistryKeyNode& node) {
  // The test runs the other way round from changed: the watched key must lie at or below the one
  // that goes, whatever its filter.
  fire([&](const Watch& w) { return w.node->isWithin(&node); });
}

void RegistryNotifications::handleClosed(RegistryHandle handle) {
  fire([&](const Watch& w) { return w.handle == handle; });
}

void RegistryNotifications::closeAll() {
  for (auto& [handle, event] : events_) event->close();
  // A blocking notify call waits on an event that its watch holds but events_ does not, so both
  // lists have to be closed.
  for (Watch& w : watches_) w.event->close();
}

}  // namespace vexnor
