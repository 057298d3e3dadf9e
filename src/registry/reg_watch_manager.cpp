/*
 * Keeps the process's listeners and watches in two lists, each under its own mutex, and no method
 * here holds both at once. Registering a key needs a listener first, then reuses the watch of an
 * equal key or adds a new one, and starts it. Events go the other way: fireChange fetches one
 * listener at a time and calls it with no list lock held, so a listener may itself add or remove
 * listeners and watches.
 */
#include "registry/reg_watch_manager.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "foundation/diagnostics.h"
#include "registry/reg_exception.h"
#include "registry/reg_texts.h"
#include "registry/reg_watch_shutdown_hook.h"

namespace vexnor {
namespace {

struct ManagerState {
  std::mutex listenersMutex;
  std::vector<std::shared_ptr<RegChangeListener>> listeners;
  std::mutex watchesMutex;
  std::vector<std::shared_ptr<RegWatch>> watches;
};

// Never destroyed: watcher threads may still reach it while the process ends.
ManagerState& state() {
  // The set-up runs once, on first use, even when threads race for it, so the exit hook is
  // registered a single time.
  static ManagerState* const made = [] {
    auto* s = new ManagerState();
    std::atexit(RegWatchShutdownHook::run);
    return s;
  }();
  return *made;
}

// The returned copy keeps the listener alive even if it is removed during its own call. Null means
// past the end, so list entries must not be null.
std::shared_ptr<RegChangeListener> listenerAt(std::size_t index) {
  ManagerState& s = state();
  std::lock_guard lock(s.listenersMutex);
  return index < s.listeners.size() ? s.listeners[index] : nullptr;
}

}  // namespace

void RegWatchManager::addListener(std::shared_ptr<RegChangeListener> listener) {
  ManagerState& s = state();
  std::lock_guard lock(s.listenersMutex);
  s.listeners.push_back(std::move(listener));
}

void RegWatchManager::removeListener(const std::shared_ptr<RegChangeListener>& listener) {
  ManagerState& s = state();
  std::lock_guard lock(s.listenersMutex);
  // Takes out one entry only: a listener added twice is still called once per change after one
  // removal.
  const auto it = std::find(s.listeners.begin(), s.listeners.end(), listener);
  if (it != s.listeners.end()) s.listeners.erase(it);
}

std::vector<std::shared_ptr<RegWatch>> RegWatchManager::getWatches() {
  ManagerState& s = state();
  std::lock_guard lock(s.watchesMutex);
  return s.watches;
}

int RegWatchManager::watchKey(const RegKey::Ptr& key, bool watchSubtree, int filter) {
  ManagerState& s = state();
  {
    std::lock_guard lock(s.listenersMutex);
    if (s.listeners.empty()) throw RegException(texts::kRegWatchNoListenerMessage);
  }
  // The listener lock is already released here, so the registry query does not hold up threads
  // that fire changes.
  if (!key->exists()) return -1;
  std::lock_guard lock(s.watchesMutex);
  for (const std::shared_ptr<RegWatch>& watch : s.watches) {
    if (!watch->getKey()->equals(key.get())) continue;
    // The stop has to come first: start returns at once on a started watch, and the new settings
    // are passed on only when a watcher is launched.
    watch->stop();
    watch->setWatchSubtree(watchSubtree);
    watch->setFilter(filter);
    watch->start();
    return watch->getId();
  }
  auto watch = std::make_shared<RegWatch>(key, watchSubtree, filter);
  // The list lock is held until start returns, so a new watcher that fails at once waits in
  // removeRegistration until its watch is listed and started.
  s.watches.push_back(watch);
  watch->start();
  return watch->getId();
}

template <typename Matches>
void RegWatchManager::unwatchFirst(Matches matches) {
  ManagerState& s = state();
  // Declared outside the locked block so that, if this is the last reference, the watch is
  // destroyed after the list lock is released.
  std::shared_ptr<RegWatch> removed;
  {
    std::lock_guard lock(s.watchesMutex);
    const auto it = std::find_if(s.watches.begin(), s.watches.end(), matches);
    if (it == s.watches.end()) return;
    removed = *it;
    removed->stop();
    s.watches.erase(it);
  }
}

void RegWatchManager::unwatch(int id) {
  unwatchFirst([id](const std::shared_ptr<RegWatch>& watch) { return watch->getId() == id; });
}

void RegWatchManager::unwatch(const RegKey::Ptr& key) {
  unwatchFirst([&](const std::shared_ptr<RegWatch>& watch) { return watch->getKey()->equals(key.get()); });
}

void RegWatchManager::unwatch(const RegWatch& watch) {
  // Matches by key, so a different watch object with an equal key also ends the registration.
  unwatchFirst([&](const std::shared_ptr<RegWatch>& other) { return watch.equals(other.get()); });
}

void RegWatchManager::removeRegistration(RegWatch& watch, const RegChangeWatcher* watcher) {
  ManagerState& s = state();
  std::lock_guard lock(s.watchesMutex);
  const auto it = std::find_if(s.watches.begin(), s.watches.end(),
                               [&](const std::shared_ptr<RegWatch>& other) { return other.get() == &watch; });
  // The watch is matched by address, and erased only if it was stopped for this very watcher;
  // after a restart it stays listed. The caller needs its own reference, as the erase may drop the
  // last other one.
  if (it != s.watches.end() && watch.stopIfRunBy(watcher)) s.watches.erase(it);
}

void RegWatchManager::fireChange(const RegChangeEvent& event) {
  for (std::size_t i = 0;; ++i) {
    // The list is read again for each index, so a listener added during the walk is still reached.
    const std::shared_ptr<RegChangeListener> listener = listenerAt(i);
    if (!listener) return;
    try {
      listener->onChange(event);
    } catch (const std::exception& e) {
      diagnostics::report(texts::kRegListenerFailedMessage + std::string(e.what()));
    } catch (...) {
      diagnostics::report(texts::kRegListenerFailedMessage);
    }
  }
}

}  // namespace vexnor
