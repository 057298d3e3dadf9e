/*
 * Each piece of work is moved to the heap, passed to GLib as callback data and copied out by
 * runWork, while dropWork frees the heap object once GLib lets the source go.
 */
#include "platform/desktop/glib_main_thread_invoker.h"

#include <glib.h>

#include <mutex>
#include <utility>

#include "platform/desktop/glib_handoff.h"
#include "platform/desktop/gtk_main_thread.h"

namespace vexnor {
namespace {

using Work = std::function<void()>;

gboolean runWork(gpointer data) {
  // Called after the lock is released, since the work may itself call invoke, which takes the same
  // non-recursive mutex.
  Work work;
  {
    const std::lock_guard handoff(glibHandoffMutex());
    work = *static_cast<Work*>(data);
  }
  work();
  return G_SOURCE_REMOVE;
}

void dropWork(gpointer data) {
  const std::lock_guard handoff(glibHandoffMutex());
  delete static_cast<Work*>(data);
}

}  // namespace

void GlibMainThreadInvoker::invoke(Work work) {
  if (!work) return;
  Work* held = nullptr;
  {
    const std::lock_guard handoff(glibHandoffMutex());
    held = new Work(std::move(work));
  }
  GMainContext* context = g_main_context_default();
  if (GtkMainThread::isCurrentThread()) {
    g_main_context_invoke_full(context, G_PRIORITY_DEFAULT, runWork, held, dropWork);
    return;
  }
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, runWork, held, dropWork);
  g_source_attach(source, context);
  // The context holds its own reference after the attach.
  g_source_unref(source);
}

}  // namespace vexnor
