// Puts the text of one file on the system clipboard through the clipboard
// layer, reads it back the same way and writes what came back to a second
// file, from a worker thread while the GTK main loop runs, as the program
// does. Run under a display (xvfb-run); exits 0 when the text went through.
#include <gtk/gtk.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "foundation/clipboard.h"
#include "foundation/text.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_system_clipboard.h"

namespace {

std::atomic<int> status{1};

void relay(vexnor::Clipboard& clipboard, const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (!clipboard.setText(vexnor::fromUtf8(bytes))) {
    std::cerr << "clipboard relay: the text could not be set\n";
    return;
  }
  std::ofstream(to, std::ios::binary) << vexnor::toUtf8(clipboard.text());
  status = 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: clipboard_relay_probe <text file in> <text file out>\n";
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "clipboard relay: no display\n";
    return 2;
  }
  vexnor::GtkMainThread::bindToCurrentThread();
  const std::string from = argv[1];
  const std::string to = argv[2];
  g_timeout_add_seconds(
      120,
      [](gpointer) {
        std::cerr << "clipboard relay: timed out\n";
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  std::thread worker;
  struct Start {
    std::thread* worker;
    std::string from;
    std::string to;
  } start{&worker, from, to};
  g_idle_add(
      [](gpointer data) {
        auto* s = static_cast<Start*>(data);
        *s->worker = std::thread([from = s->from, to = s->to] {
          vexnor::GtkSystemClipboard clipboard;
          relay(clipboard, from, to);
          vexnor::GtkMainThread::run([] { gtk_main_quit(); });
        });
        return G_SOURCE_REMOVE;
      },
      &start);
  gtk_main();
  if (worker.joinable()) worker.join();
  return status.load();
}
