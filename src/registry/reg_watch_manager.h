// Change watching for clients: the listeners, and one registration per
// watched key. Every change any watcher sees goes to every listener, in list
// order, on the dispatcher's thread. Safe from any thread; where a search of
// the watch list leads to a watch being stopped and removed, the list's lock
// is taken first and the watch's inside it.
#pragma once

#include <memory>
#include <vector>

#include "registry/reg_change_listener.h"
#include "registry/reg_key.h"
#include "registry/reg_watch.h"

namespace vexnor {

class RegChangeWatcher;

class RegWatchManager {
 public:
  static void addListener(std::shared_ptr<RegChangeListener> listener);
  static void removeListener(const std::shared_ptr<RegChangeListener>& listener);
  // A copy of the watch list.
  static std::vector<std::shared_ptr<RegWatch>> getWatches();

  // The watch's id; -1 for a key that does not exist. A key watched already
  // keeps its id and restarts with the new flag and filter. Throws
  // RegException when no listener is registered.
  static int watchKey(const RegKey::Ptr& key, bool watchSubtree = false,
                      int filter = RegWatch::kDefaultFilter);
  // Stops and removes the first matching registration, if any.
  static void unwatch(int id);
  static void unwatch(const RegKey::Ptr& key);
  static void unwatch(const RegWatch& watch);

  // Calls every listener in list order on this thread; one that throws is
  // reported and the others are still called.
  static void fireChange(const RegChangeEvent& event);
  // A watcher whose key is gone, or whose native steps failed, takes its
  // registration away, unless a restart has given the watch another watcher.
  static void removeRegistration(RegWatch& watch, const RegChangeWatcher* watcher);

 private:
  template <typename Matches>
  static void unwatchFirst(Matches matches);
};

}  // namespace vexnor
