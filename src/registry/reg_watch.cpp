/*
 * Runs the watcher for one key, with a mutex over the settings, the watcher and the started flag.
 * A start hands the present settings to a new watcher, and a stop asks it to end and lets go of
 * it. Watchers call back through the two IfRunBy methods, which compare and act under one lock, so
 * no restart can come between.
 */
#include "registry/reg_watch.h"

#include <atomic>

#include "registry/reg_change_watcher.h"
#include "registry/reg_event_dispatcher.h"

namespace vexnor {

int RegWatch::nextId() {
  static std::atomic<int> counter{0};
  // The dispatcher is there before any watcher can post to it.
  RegEventDispatcher::instance();
  // Gives the value before the addition, so the first id is 0, a valid one; -1 stays free for
  // watchKey to report a missing key.
  return counter.fetch_add(1);
}

RegWatch::RegWatch(RegKey::Ptr key, bool watchSubtree, int filter)
    : key_(std::move(key)), filter_(filter), id_(nextId()), watchSubtree_(watchSubtree) {}

RegWatch::~RegWatch() { stop(); }

int RegWatch::getFilter() const {
  std::lock_guard lock(mutex_);
  return filter_;
}

bool RegWatch::isWatchingSubtree() const {
  std::lock_guard lock(mutex_);
  return watchSubtree_;
}

void RegWatch::setFilter(int filter) {
  std::lock_guard lock(mutex_);
  filter_ = filter;
}

void RegWatch::setWatchSubtree(bool watchSubtree) {
  std::lock_guard lock(mutex_);
  watchSubtree_ = watchSubtree;
}

void RegWatch::start() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  // The weak pointer is empty unless a shared_ptr already owns this watch, so start must not be
  // called from the constructor.
  watcher_ = RegChangeWatcher::launch(weak_from_this(), key_, watchSubtree_, filter_, id_);
  started_ = true;
}

void RegWatch::stop() {
  std::lock_guard lock(mutex_);
  if (!started_) return;
  if (watcher_) watcher_->requestStop();
  watcher_.reset();
  started_ = false;
}

bool RegWatch::attachIfRunBy(const RegChangeWatcher* watcher, std::shared_ptr<RegHandleList> handles) {
  std::lock_guard lock(mutex_);
  if (!started_ || watcher_.get() != watcher) return false;
  key_->attachHandle(std::move(handles));
  return true;
}

bool RegWatch::stopIfRunBy(const RegChangeWatcher* watcher) {
  std::lock_guard lock(mutex_);
  if (!started_ || watcher_.get() != watcher) return false;
  watcher_->requestStop();
  watcher_.reset();
  started_ = false;
  return true;
}

bool RegWatch::isRunning() const {
  std::lock_guard lock(mutex_);
  return started_ && watcher_ && watcher_->isAlive();
}

bool RegWatch::equals(const RegWatch* other) const {
  if (other == this) return true;
  // The key is set at construction and not replaced afterwards, so it is read without the lock.
  return other != nullptr && key_->equals(other->key_.get());
}

}  // namespace vexnor
