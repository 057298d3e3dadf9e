// Notifications arrive on many threads; whatever they do to the window must run on the
// window's thread, here the test thread running a real GLib main loop.
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "control/controller_fixture.h"
#include "platform/desktop/glib_main_thread_invoker.h"
#include "platform/desktop/gtk_main_thread.h"

namespace vexnor::test_support {
namespace {

using ControllerThreadsTest = ControllerTest;

TEST_F(ControllerThreadsTest, WindowWorkRunsOnTheMainLoopThread) {
  constexpr int kThreads = 3;
  constexpr int kPerThread = 40;
  GlibMainThreadInvoker invoker;
  makeController(invoker);
  GtkMainThread::bindToCurrentThread();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);

  // Long press in view mode 1 also touches the panel and the entry box; 50 only repaints.
  window.mode = 1;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) controller_->handleNotification(t == 0 ? 51 : 50);
    });
  }
  for (std::thread& sender : senders) sender.join();
  // Nothing ran on the senders: the work waits for the loop.
  EXPECT_TRUE(window.repaints().empty());

  // A notification from the loop's own thread runs at once.
  g_idle_add(
      [](gpointer data) -> gboolean {
        static_cast<CommandController*>(data)->handleNotification(50);
        return G_SOURCE_REMOVE;
      },
      controller_.get());
  const std::size_t expected = kThreads * kPerThread + 1;
  struct Watch {
    FakeControllerWindow* window;
    GMainLoop* loop;
    std::size_t expected;
  } watch{&window, loop, expected};
  g_timeout_add(
      5,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Watch*>(data);
        if (w->window->repaints().size() < w->expected) return G_SOURCE_CONTINUE;
        g_main_loop_quit(w->loop);
        return G_SOURCE_REMOVE;
      },
      &watch);
  const guint guard = g_timeout_add_seconds(
      30,
      [](gpointer data) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  g_source_remove(guard);
  g_main_loop_unref(loop);
  GtkMainThread::unbind();

  const auto repaints = window.repaints();
  ASSERT_EQ(repaints.size(), expected);
  for (const auto& repaint : repaints) {
    EXPECT_EQ(repaint.thread, std::this_thread::get_id());
    EXPECT_TRUE(repaint.refreshPanels);
  }
  EXPECT_EQ(entryBox.mode, 0);
  makeController(immediate_);
}

}  // namespace
}  // namespace vexnor::test_support
