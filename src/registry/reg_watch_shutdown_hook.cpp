/*
 * Asks each listed watch to stop before the bounded wait begins, so the watchers can wind down
 * together.
 */
#include "registry/reg_watch_shutdown_hook.h"

#include "registry/reg_change_watcher.h"
#include "registry/reg_watch.h"
#include "registry/reg_watch_manager.h"

namespace vexnor {

void RegWatchShutdownHook::run() {
  for (const std::shared_ptr<RegWatch>& watch : RegWatchManager::getWatches()) watch->stop();
  RegChangeWatcher::stopAll(kJoinBound);
}

}  // namespace vexnor
