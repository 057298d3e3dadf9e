/*
 * Keeps the id of the bound GTK thread and carries work to it, blocking the caller until the work
 * has finished or is given up. A call from another thread is wrapped in a PendingCall shared by
 * the waiting caller and the GLib source, so either side may let go first. Its stage, changed
 * under its own mutex, decides whether the work still may run.
 */
#include "platform/desktop/gtk_main_thread.h"

#include <glib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/desktop/glib_handoff.h"

namespace vexnor {
namespace {

std::atomic<std::thread::id> boundThread{};

// How often a waiting caller checks that the main loop still runs: a loop
// that ends never dispatches the queued work.
constexpr std::chrono::milliseconds kLoopCheckInterval{100};

struct PendingCall {
  enum class Stage { queued, running, finished, abandoned };

  explicit PendingCall(const std::function<void()>& w) : work(w) {}

  // A copy of the function, though what it captured by reference still belongs to the caller; run
  // returns only once the work has finished or can no longer start.
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable finished;
  Stage stage = Stage::queued;
};

using CallHandle = std::shared_ptr<PendingCall>;

gboolean runQueuedCall(gpointer data) {
  CallHandle call;
  {
    const std::lock_guard handoff(glibHandoffMutex());
    call = *static_cast<CallHandle*>(data);
  }
  {
    std::lock_guard lock(call->mutex);
    // The caller has already returned false, so its captured variables may be gone and the work
    // must not start.
    if (call->stage == PendingCall::Stage::abandoned) return G_SOURCE_REMOVE;
    call->stage = PendingCall::Stage::running;
  }
  call->work();
  {
    std::lock_guard lock(call->mutex);
    call->stage = PendingCall::Stage::finished;
  }
  // The local handle keeps the condition variable alive even if the waiter has already seen the
  // finished stage and left.
  call->finished.notify_all();
  return G_SOURCE_REMOVE;
}

void dropQueuedCall(gpointer data) {
  const std::lock_guard handoff(glibHandoffMutex());
  delete static_cast<CallHandle*>(data);
}

// A running main loop owns its context for as long as it runs, so a context
// that can be acquired here has no loop to dispatch queued work.
bool mainLoopRunning(GMainContext* context) {
  if (g_main_context_acquire(context)) {
    g_main_context_release(context);
    return false;
  }
  return true;
}

}  // namespace

void GtkMainThread::bindToCurrentThread() { boundThread.store(std::this_thread::get_id()); }

// A default-constructed id matches no running thread, so it serves as the unbound mark.
void GtkMainThread::unbind() { boundThread.store(std::thread::id{}); }

bool GtkMainThread::isCurrentThread() {
  const std::thread::id gtkThread = boundThread.load();
  return gtkThread != std::thread::id{} && gtkThread == std::this_thread::get_id();
}

bool GtkMainThread::run(const std::function<void()>& work) {
  const std::thread::id gtkThread = boundThread.load();
  if (gtkThread == std::thread::id{}) return false;
  if (gtkThread == std::this_thread::get_id()) {
    // Queuing here and then waiting would block the very loop that has to dispatch the work.
    work();
    return true;
  }

  GMainContext* context = g_main_context_default();
  if (!mainLoopRunning(context)) return false;

  CallHandle call;
  CallHandle* handed = nullptr;
  {
    const std::lock_guard handoff(glibHandoffMutex());
    call = std::make_shared<PendingCall>(work);
    handed = new CallHandle(call);
  }
  g_main_context_invoke_full(context, G_PRIORITY_DEFAULT, runQueuedCall, handed, dropQueuedCall);

  std::unique_lock lock(call->mutex);
  while (call->stage != PendingCall::Stage::finished) {
    if (call->finished.wait_for(lock, kLoopCheckInterval,
                                [&] { return call->stage == PendingCall::Stage::finished; })) {
      break;
    }
    if (call->stage == PendingCall::Stage::running) continue;  // a dialog may stay open for long
    // Unlocked so that the main thread can move the stage on while the context is tested; the
    // stage is therefore read again after relocking.
    lock.unlock();
    const bool running = mainLoopRunning(context);
    lock.lock();
    // Work that started in the meantime is waited for, even if the loop has ended.
    if (!running && call->stage == PendingCall::Stage::queued) {
      call->stage = PendingCall::Stage::abandoned;
      return false;
    }
  }
  return true;
}

}  // namespace vexnor
