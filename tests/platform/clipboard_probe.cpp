// Sets and reads back the system clipboard through the GTK implementation,
// from a worker thread while the GTK main loop runs, as the program does.
// Run under a display (xvfb-run); exits 0 when every check passed.
#include <gtk/gtk.h>

#include <iostream>
#include <string>
#include <thread>

#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_system_clipboard.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::cerr << "clipboard probe: " << what << " failed\n";
    ++failures;
  }
}

void runChecks() {
  vexnor::GtkSystemClipboard clipboard;
  const vexnor::Text text = u"C D E \u266F \u00E9t\u00E9 \U0001D11E";
  check(clipboard.setText(text), "setting text");
  check(clipboard.text() == text, "reading the text back");

  check(clipboard.setFile(u"/tmp/view area.emf"), "offering a file");
  check(clipboard.text().empty(), "reading text while a file is offered");
  std::string uri;
  vexnor::GtkMainThread::run([&] {
    if (gchar** uris = gtk_clipboard_wait_for_uris(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD))) {
      if (uris[0] != nullptr) uri = uris[0];
      g_strfreev(uris);
    }
  });
  check(uri == "file:///tmp/view%20area.emf", "reading the file back as a file list");
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "clipboard probe: no display\n";
    return 2;
  }
  vexnor::GtkMainThread::bindToCurrentThread();
  g_timeout_add_seconds(
      20,
      [](gpointer) {
        std::cerr << "clipboard probe: timed out\n";
        ++failures;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  std::thread worker([] {
    runChecks();
    vexnor::GtkMainThread::run([] { gtk_main_quit(); });
  });
  gtk_main();
  worker.join();
  return failures == 0 ? 0 : 1;
}
