// One watched key: what to watch (subtree flag and notification filter), the
// id clients know the watch by, and the watcher thread while it runs. A
// stopped watch can be started again; each start makes a new watcher, and the
// id stays. Make watches with std::make_shared: a watcher holds on to its
// watch weakly.
#pragma once

#include <memory>
#include <mutex>

#include "registry/reg_key.h"

namespace vexnor {

class RegChangeWatcher;

class RegWatch : public std::enable_shared_from_this<RegWatch> {
 public:
  // Name changes and value changes.
  static constexpr int kDefaultFilter = 5;

  explicit RegWatch(RegKey::Ptr key, bool watchSubtree = false, int filter = kDefaultFilter);
  ~RegWatch();

  const RegKey::Ptr& getKey() const { return key_; }
  int getId() const { return id_; }
  int getFilter() const;
  bool isWatchingSubtree() const;
  // For the next start; a running watcher keeps what it has.
  void setFilter(int filter);
  void setWatchSubtree(bool watchSubtree);

  // Does nothing when started already.
  void start();
  // Asks the watcher to end and does not wait for it.
  void stop();
  // Started, and its watcher still runs.
  bool isRunning() const;
  // Attaches a watcher's handle list to the key when `watcher` is still the
  // one the watch runs; a stopped watcher must not close its successor's
  // handles. False when it is not.
  bool attachIfRunBy(const RegChangeWatcher* watcher, std::shared_ptr<RegHandleList> handles);
  // Stops the watch when `watcher` is still the one it runs: a watcher that a
  // restart has replaced must not stop its successor. True when stopped.
  bool stopIfRunBy(const RegChangeWatcher* watcher);

  // Same object, or a watch of an equal key.
  bool equals(const RegWatch* other) const;
  int hashCode() const { return key_->hashCode(); }

 private:
  // The id counter and the dispatcher, made on the first watch.
  static int nextId();

  mutable std::mutex mutex_;
  RegKey::Ptr key_;
  std::shared_ptr<RegChangeWatcher> watcher_;
  int filter_;
  int id_;
  bool watchSubtree_;
  bool started_ = false;
};

}  // namespace vexnor
