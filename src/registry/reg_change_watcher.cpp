#include "registry/reg_change_watcher.h"

#include <mutex>
#include <vector>

#include "registry/reg_event_dispatcher.h"
#include "registry/reg_native.h"
#include "registry/reg_texts.h"
#include "registry/reg_watch.h"
#include "registry/reg_watch_manager.h"
#include "registry/reg_watch_native.h"

namespace vexnor {
namespace {

struct LiveWatchers {
  std::mutex mutex;
  std::vector<std::shared_ptr<RegChangeWatcher>> watchers;
};

// Kept for the whole process: threads may still use it at exit.
LiveWatchers& live() {
  static LiveWatchers* const watchers = new LiveWatchers();
  return *watchers;
}

// Joins and drops the watchers whose threads have ended.
void reapEnded(std::vector<std::shared_ptr<RegChangeWatcher>>& watchers) {
  std::erase_if(watchers, [](const auto& watcher) { return !watcher->isAlive(); });
}

}  // namespace

RegChangeWatcher::RegChangeWatcher(std::weak_ptr<RegWatch> watch, RegKey::Ptr key, bool watchSubtree,
                                   int filter, int id)
    : watch_(std::move(watch)), key_(std::move(key)), watchSubtree_(watchSubtree), filter_(filter), id_(id) {}

std::shared_ptr<RegChangeWatcher> RegChangeWatcher::launch(std::weak_ptr<RegWatch> watch, RegKey::Ptr key,
                                                           bool watchSubtree, int filter, int id) {
  auto watcher =
      std::make_shared<RegChangeWatcher>(std::move(watch), std::move(key), watchSubtree, filter, id);
  LiveWatchers& all = live();
  std::lock_guard lock(all.mutex);
  reapEnded(all.watchers);
  all.watchers.push_back(watcher);
  watcher->thread_.start([raw = watcher.get()] { raw->run(); }, texts::kRegWatcherThreadName);
  return watcher;
}

RegChangeWatcher& RegChangeWatcher::requestStop() {
  stopRequested_ = true;
  if (const RegistryHandle event = event_.load()) RegWatchNative::setEvent(event);
  return *this;
}

bool RegChangeWatcher::stopAll(std::chrono::milliseconds bound) {
  std::vector<std::shared_ptr<RegChangeWatcher>> watchers;
  {
    LiveWatchers& all = live();
    std::lock_guard lock(all.mutex);
    watchers = all.watchers;
  }
  for (const auto& watcher : watchers) watcher->requestStop();
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool allEnded = true;
  for (const auto& watcher : watchers) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    allEnded = watcher->thread_.joinWithin(std::max(left, std::chrono::milliseconds(0))) && allEnded;
  }
  return allEnded;
}

void RegChangeWatcher::run() {
  // The key's closer also closes what this watcher leaves open. A watcher
  // stopped before it began has nothing to do; the watch is held only for
  // that moment, so dropping it still stops the watcher.
  if (const std::shared_ptr<RegWatch> owner = watch_.lock(); !owner || !owner->attachIfRunBy(this, handles_))
    return;
  const RegKey::OpenResult notification = key_->open(static_cast<int>(regaccess::kNotify), *handles_);
  bool removeRegistration = notification.handle == 0;
  if (!removeRegistration) {
    const RegistryHandle event = RegWatchNative::createEvent();
    event_ = event;
    if (event == 0) {
      removeRegistration = true;
    } else {
      removeRegistration = watchTurns(notification.handle, event);
    }
    key_->closeFrom(notification.position, *handles_);
    event_ = 0;
    if (event != 0) RegWatchNative::closeEvent(event);
  }
  // A watcher asked to stop leaves its registration to whoever asked.
  if (removeRegistration && !stopRequested_) {
    if (const std::shared_ptr<RegWatch> watch = watch_.lock())
      RegWatchManager::removeRegistration(*watch, this);
  }
}

bool RegChangeWatcher::watchTurns(RegistryHandle notification, RegistryHandle event) {
  while (!stopRequested_) {
    if (!keyExists()) return true;
    if (RegNative::notifyChangeKeyValue(notification, watchSubtree_, filter_, event, true) !=
        regstatus::kSuccess)
      return true;
    // A failed wait is a failed native step, like a failed arm.
    if (RegWatchNative::waitForEvent(event, -1) != regwait::kSignalled) return true;
    if (stopRequested_) return false;
    RegEventDispatcher::instance().post(RegChangeEvent(id_, key_));
  }
  return false;
}

}  // namespace vexnor
