#include "platform/desktop/gtk_main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/desktop/gtk_file_dialogs.h"
#include "platform/desktop/gtk_system_clipboard.h"

namespace vexnor {
namespace {

// A thread bound as the GTK thread that runs the default main loop until
// the fixture ends (GLib alone: no display is needed to marshal work).
class LoopThread {
 public:
  LoopThread() {
    std::promise<void> started;
    thread_ = std::thread([this, &started] {
      GMainContext* context = g_main_context_default();
      g_main_context_acquire(context);
      GtkMainThread::bindToCurrentThread();
      loop_ = g_main_loop_new(context, FALSE);
      g_main_context_release(context);
      g_idle_add(
          [](gpointer p) {
            static_cast<std::promise<void>*>(p)->set_value();
            return G_SOURCE_REMOVE;
          },
          &started);
      g_main_loop_run(loop_);
    });
    started.get_future().wait();
  }
  ~LoopThread() {
    stop();
    GtkMainThread::unbind();
  }
  void stop() {
    if (!thread_.joinable()) return;
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
  }
  std::thread::id id() const { return thread_.get_id(); }

 private:
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
};

TEST(GtkMainThread, UnboundRunsNothingAndTheGtkServicesFailCleanly) {
  GtkMainThread::unbind();
  bool ran = false;
  EXPECT_FALSE(GtkMainThread::run([&] { ran = true; }));
  EXPECT_FALSE(ran);

  GtkSystemClipboard clipboard;
  EXPECT_FALSE(clipboard.setText(u"x"));
  EXPECT_EQ(clipboard.text(), u"");
  EXPECT_FALSE(clipboard.setFile(u"/tmp/x"));
  GtkFileDialogs dialogs;
  EXPECT_FALSE(dialogs.choose(FileDialogRequest{}).has_value());
}

TEST(GtkMainThread, RunsDirectlyOnTheBoundThread) {
  GtkMainThread::bindToCurrentThread();
  std::thread::id ranOn;
  EXPECT_TRUE(GtkMainThread::run([&] { ranOn = std::this_thread::get_id(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  GtkMainThread::unbind();
}

TEST(GtkMainThread, MarshalsOtherThreadsWorkOntoTheRunningLoop) {
  LoopThread loop;
  std::thread::id ranOn;
  EXPECT_TRUE(GtkMainThread::run([&] { ranOn = std::this_thread::get_id(); }));
  EXPECT_EQ(ranOn, loop.id());

  // Several callers at once each get their own answer.
  std::vector<std::future<int>> answers;
  for (int i = 0; i < 8; ++i) {
    answers.push_back(std::async(std::launch::async, [i] {
      int value = -1;
      GtkMainThread::run([&] { value = i * i; });
      return value;
    }));
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i)].get(), i * i);
}

TEST(GtkMainThread, FailsAtOnceWhenTheBoundThreadRunsNoLoop) {
  LoopThread loop;
  loop.stop();  // still bound, but nothing dispatches any more
  const auto start = std::chrono::steady_clock::now();
  bool ran = false;
  EXPECT_FALSE(GtkMainThread::run([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Work queued but never dispatched must not run later on a new loop.
  while (g_main_context_iteration(g_main_context_default(), FALSE)) {
  }
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vexnor
