/*
 * Passes change events from the posting threads to one delivery thread. post appends under the
 * mutex and wakes run, which takes the oldest event and calls RegWatchManager::fireChange. The
 * stop flag shares that mutex and is tested before the queue, so events still waiting when it is
 * set are not delivered.
 */
#include "registry/reg_event_dispatcher.h"

#include <cstdlib>

#include "registry/reg_dispatcher_shutdown_hook.h"
#include "registry/reg_texts.h"
#include "registry/reg_watch_manager.h"

namespace vexnor {

RegEventDispatcher& RegEventDispatcher::instance() {
  // Never destroyed: its thread may still run while the process ends.
  static RegEventDispatcher* const dispatcher = [] {
    auto* made = new RegEventDispatcher();
    std::atexit(RegDispatcherShutdownHook::run);
    return made;
  }();
  return *dispatcher;
}

RegEventDispatcher::RegEventDispatcher() {
  thread_.start([this] { run(); }, texts::kRegDispatcherThreadName);
}

void RegEventDispatcher::post(RegChangeEvent event) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
  }
  posted_.notify_one();
}

void RegEventDispatcher::setStopped(bool stopped) {
  {
    std::lock_guard lock(mutex_);
    stopped_ = stopped;
  }
  posted_.notify_all();
}

void RegEventDispatcher::run() {
  for (;;) {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_) return;
    const RegChangeEvent event = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked before delivery, so that code reached from fireChange can post or stop without
    // blocking on this mutex.
    lock.unlock();
    RegWatchManager::fireChange(event);
  }
}

}  // namespace vexnor
