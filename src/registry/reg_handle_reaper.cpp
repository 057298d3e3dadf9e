/*
 * Runs release actions apart from the code that lets go of the objects. Tracking entries pass
 * actions to enqueue; the worker in run takes them one by one and, after each success, also runs
 * the deferred list. drain empties the same queue without waiting, runs inline actions itself and
 * moves the others to that list. The queue with its stop flag and the deferred list have separate
 * mutexes, and actions run with neither held.
 */
#include "registry/reg_handle_reaper.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "foundation/diagnostics.h"
#include "registry/reg_inline_releasable.h"
#include "registry/reg_native.h"
#include "registry/reg_release_action.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

// Carries two handles through the queue as one action. It is not a RegInlineReleasable, so drain
// defers it instead of running it on the caller's thread.
class ReleaseHandles : public RegReleasable {
 public:
  ReleaseHandles(RegistryHandle first, RegistryHandle second) : action_(first, second) {}
  void release() override { action_.run(); }

 private:
  RegReleaseAction action_;
};

}  // namespace

RegHandleReaper::RegHandleReaper(bool withThread) {
  // Without a thread nothing empties the queue on its own: the owner has to call drain and then
  // runDeferred.
  if (!withThread) return;
  nativeSetUp();
  const char* property = std::getenv(texts::kRegReaperModeProperty);
  mode_ = modeFromProperty(property, std::cout);
  // Started in the body, when the mutexes, queue and condition variable that run uses at once have
  // been built.
  thread_ = std::thread([this] { run(); });
  // Linux lets an unprivileged process raise no thread above the normal
  // priority, so the thread keeps the one it has.
  pthread_setname_np(thread_.native_handle(), texts::kRegReaperThreadName);
}

RegHandleReaper::~RegHandleReaper() {
  {
    // The flag is set under the queue's mutex, so the worker cannot miss it between testing its
    // condition and going to sleep. The join below then lasts until queued and deferred work is
    // done.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  if (thread_.joinable()) thread_.join();
}

RegHandleReaper& RegHandleReaper::getInstance() {
  static RegHandleReaper reaper(true);
  return reaper;
}

void RegHandleReaper::nativeSetUp() {
  // The native layer comes up first, so that it is still there while the
  // reaper closes the last handles at exit.
  RegNative::getNativeObject();
}

// An unset property gives 1 without a message. A set one gives 0 only if it equals the zero text
// exactly; other values give 1.
int RegHandleReaper::modeFromProperty(const char* value, std::ostream& out) {
  if (value == nullptr) return 1;
  if (std::strcmp(value, texts::kRegReaperModeZeroValue) == 0) {
    out << texts::kRegReaperModeZeroMessage << '\n';
    return 0;
  }
  out << texts::kRegReaperModeOneMessage << '\n';
  return 1;
}

RegTrackingEntry RegHandleReaper::registerObject(std::shared_ptr<RegReleasable> action) {
  return RegTrackingEntry(*this, std::move(action));
}

RegTrackingEntry RegHandleReaper::registerKey(std::shared_ptr<RegReleasable> closer) {
  return getInstance().registerObject(std::move(closer));
}

RegTrackingEntry RegHandleReaper::registerRelease(RegistryHandle first, RegistryHandle second) {
  return getInstance().registerObject(std::make_shared<ReleaseHandles>(first, second));
}

void RegHandleReaper::enqueue(std::shared_ptr<RegReleasable> action) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(action));
  }
  queued_.notify_one();
}

// Actions still queued when stopping begins are handed out as usual. Null comes only once the
// queue is empty, and it ends the loop in run.
std::shared_ptr<RegReleasable> RegHandleReaper::takeWaiting() {
  std::unique_lock lock(queueMutex_);
  queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
  if (queue_.empty()) return nullptr;  // stopping, and nothing is left
  std::shared_ptr<RegReleasable> action = std::move(queue_.front());
  queue_.pop_front();
  return action;
}

std::shared_ptr<RegReleasable> RegHandleReaper::takeNow() {
  std::lock_guard lock(queueMutex_);
  if (queue_.empty()) return nullptr;
  std::shared_ptr<RegReleasable> action = std::move(queue_.front());
  queue_.pop_front();
  return action;
}

std::size_t RegHandleReaper::queuedCount() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

std::size_t RegHandleReaper::deferredCount() const {
  std::lock_guard lock(deferredMutex_);
  return deferred_.size();
}

// Exceptions stop here, because one that left the worker's function would terminate the process.
// The result steers the callers: after a failure run skips its deferred pass and drain ends early.
bool RegHandleReaper::runReporting(RegReleasable& action, const char* failureText, bool withMessage) {
  try {
    action.release();
    return true;
  } catch (const std::exception& e) {
    diagnostics::report(std::string(failureText) + (withMessage ? e.what() : ""));
  } catch (...) {
    diagnostics::report(failureText);
  }
  return false;
}

void RegHandleReaper::run() {
  while (std::shared_ptr<RegReleasable> action = takeWaiting()) {
    // A failed action leaves the deferred list for a later pass.
    if (runReporting(*action, texts::kRegReaperActionFailed, true)) runDeferred();
  }
  // Picks up what a drain deferred after the last pass, which would otherwise go unreleased when
  // the worker ends.
  runDeferred();
}

void RegHandleReaper::drain() {
  // exchange returns the old value, so a second drain, from another thread or from within an
  // inline action, returns at once instead of working alongside the first.
  if (busy_.exchange(true)) return;
  int taken = 0;
  int deferredNow = 0;
  // Bounds the work of one call: it ends after 10000 entries taken or 100 deferred, whichever
  // comes first, and the rest stays queued for the worker or a later drain.
  while (taken < kDrainEntryLimit && deferredNow < kDrainDeferLimit) {
    std::shared_ptr<RegReleasable> action = takeNow();
    if (!action) break;
    ++taken;
    if (dynamic_cast<RegInlineReleasable*>(action.get()) != nullptr) {
      // Leaves the loop rather than the method, so that busy_ is cleared below; if it stayed set,
      // later drains would do nothing.
      if (!runReporting(*action, texts::kRegReaperActionFailed, true)) break;
    } else {
      std::lock_guard lock(deferredMutex_);
      deferred_.push_back(std::move(action));
      ++deferredNow;
    }
  }
  busy_ = false;
}

void RegHandleReaper::runDeferred() {
  // Actions run outside the lock, so one that drains again cannot block;
  // actions deferred meanwhile run in the same call.
  for (;;) {
    std::vector<std::shared_ptr<RegReleasable>> batch;
    {
      std::lock_guard lock(deferredMutex_);
      if (deferred_.empty()) return;
      // Empties the shared list in one step; the local batch owns the actions while they run.
      batch.swap(deferred_);
    }
    // A failure is reported and the action is not put back, so the rest of the batch still runs
    // and the loop comes to an end.
    for (const auto& action : batch) runReporting(*action, texts::kRegReaperDeferredFailed, false);
  }
}

}  // namespace vexnor
