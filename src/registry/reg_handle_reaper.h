// Closes what released registry keys still hold. Every key registers its
// closer here; when the key goes, its tracking entry (reg_tracking_entry.h)
// queues the closer and the reaper's thread runs it. A drain on the caller's
// thread handles queued entries without waiting: inline actions run at once,
// others are deferred to the thread or to runDeferred.
//
// The process-wide reaper lives from the first registry key to process exit;
// at exit it runs what is still queued and joins its thread. Other instances
// (tests) may run without a thread. An instance must outlive the entries
// registered with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry_codes.h"
#include "registry/reg_releasable.h"
#include "registry/reg_tracking_entry.h"

namespace vexnor {

class RegHandleReaper {
 public:
  static constexpr int kDrainEntryLimit = 10000;
  static constexpr int kDrainDeferLimit = 100;

  explicit RegHandleReaper(bool withThread);
  ~RegHandleReaper();
  RegHandleReaper(const RegHandleReaper&) = delete;
  RegHandleReaper& operator=(const RegHandleReaper&) = delete;

  static RegHandleReaper& getInstance();

  // Tracks an object: the object keeps the entry, and its going queues the
  // action.
  RegTrackingEntry registerObject(std::shared_ptr<RegReleasable> action);
  // On the process-wide reaper: a key's closer, or two native handles (key or
  // event handles, 0 for none) to close.
  static RegTrackingEntry registerKey(std::shared_ptr<RegReleasable> closer);
  static RegTrackingEntry registerRelease(RegistryHandle first, RegistryHandle second);

  void drain();
  void runDeferred();

  int getMode() const { return mode_.load(); }
  std::size_t queuedCount() const;
  std::size_t deferredCount() const;

  // The mode that a value of the mode property selects (none: not set); the
  // set property's message goes to `out`.
  static int modeFromProperty(const char* value, std::ostream& out);

 private:
  friend class RegTrackingEntry;
  void enqueue(std::shared_ptr<RegReleasable> action);
  std::shared_ptr<RegReleasable> takeWaiting();
  std::shared_ptr<RegReleasable> takeNow();
  void run();
  static void nativeSetUp();
  static bool runReporting(RegReleasable& action, const char* failureText, bool withMessage);

  mutable std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<std::shared_ptr<RegReleasable>> queue_;
  bool stopping_ = false;

  mutable std::mutex deferredMutex_;
  std::vector<std::shared_ptr<RegReleasable>> deferred_;

  std::atomic<bool> busy_{false};
  std::atomic<int> mode_{1};
  std::thread thread_;
};

}  // namespace vexnor
