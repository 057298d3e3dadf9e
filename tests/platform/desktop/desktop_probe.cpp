// Drives the GTK clipboard and file dialogs from a worker thread while the
// GTK main loop runs, as the program does: sets and reads back the clipboard,
// and lets a stand-in user answer an open and a save dialog. Run under a
// display (xvfb-run); exits 0 when every check passed.
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/gtk_file_dialogs.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_system_clipboard.h"

namespace {

std::atomic<int> failures{0};

void check(bool ok, const char* what) {
  if (!ok) {
    std::cerr << "desktop probe: " << what << " failed\n";
    ++failures;
  }
}

void runClipboardChecks() {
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

// What the stand-in user does with the next file dialog that opens: pick a
// file (open) or a folder (save, keeping the offered name), or cancel.
struct UserAnswer {
  std::string openFile;
  std::string saveFolder;
  bool cancel = false;
};

// One answer and the dialog it is given to, found when the dialog shows.
struct PendingAnswer {
  UserAnswer answer;
  GtkWidget* dialog = nullptr;
};

GtkWidget* visibleFileDialog() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* w = windows; w != nullptr; w = w->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
      dialog = GTK_WIDGET(w->data);
    }
  }
  g_list_free(windows);
  return dialog;
}

// Runs every 100 ms until its dialog has closed. The chooser loads folders
// in the background and refuses to accept before the named file is
// selected, so the answer is repeated until it takes.
gboolean answerDialog(gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  if (pending->dialog == nullptr) {
    pending->dialog = visibleFileDialog();
    if (pending->dialog == nullptr) return G_SOURCE_CONTINUE;  // not shown yet
    g_object_ref(pending->dialog);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(pending->dialog);
    const UserAnswer& answer = pending->answer;
    if (!answer.openFile.empty()) gtk_file_chooser_set_filename(chooser, answer.openFile.c_str());
    if (!answer.saveFolder.empty()) gtk_file_chooser_set_current_folder(chooser, answer.saveFolder.c_str());
    return G_SOURCE_CONTINUE;
  }
  if (!gtk_widget_get_visible(pending->dialog)) {
    g_object_unref(pending->dialog);
    delete pending;
    return G_SOURCE_REMOVE;
  }
  gtk_dialog_response(GTK_DIALOG(pending->dialog),
                      pending->answer.cancel ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_ACCEPT);
  return G_SOURCE_CONTINUE;
}

std::optional<vexnor::FileDialogChoice> chooseAnswered(const vexnor::FileDialogRequest& request,
                                                       UserAnswer answer) {
  auto* pending = new PendingAnswer{std::move(answer)};
  vexnor::GtkMainThread::run([&] { g_timeout_add(100, answerDialog, pending); });
  return vexnor::GtkFileDialogs().choose(request);
}

void runDialogChecks() {
  char folderTemplate[] = "/tmp/vexnor-dialog-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    check(false, "making a folder for the dialogs");
    return;
  }
  const std::string folder = std::string(folderTemplate) + "/";
  std::ofstream(folder + "Score.ABC") << "x";

  vexnor::FileDialogRequest open;
  open.mode = vexnor::FileDialogMode::open;
  open.title = u"Open";
  open.patterns = {u"*.abc", u"*.ABC"};
  auto chosen = chooseAnswered(open, {folder + "Score.ABC", "", false});
  check(chosen && chosen->folder == vexnor::fromUtf8(folder) && chosen->name == u"Score.ABC",
        "choosing a file in the open dialog");
  check(!chooseAnswered(open, {"", "", true}).has_value(), "cancelling the open dialog");

  vexnor::FileDialogRequest save;
  save.mode = vexnor::FileDialogMode::save;
  save.title = u"Save";
  save.initialName = u"Untitled.abc";
  save.patterns = open.patterns;
  chosen = chooseAnswered(save, {"", folder, false});
  check(chosen && chosen->folder == vexnor::fromUtf8(folder) && chosen->name == u"Untitled.abc",
        "accepting the offered name in the save dialog");
  if (chosen && failures > 0) {
    std::cerr << "desktop probe: save dialog chose " << vexnor::toUtf8(chosen->folder + chosen->name) << "\n";
  }

  std::remove((folder + "Score.ABC").c_str());
  rmdir(folderTemplate);
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "desktop probe: no display\n";
    return 2;
  }
  vexnor::GtkMainThread::bindToCurrentThread();
  // Generous: GTK under the sanitizers on a loaded machine starts slowly.
  g_timeout_add_seconds(
      150,
      [](gpointer) {
        std::cerr << "desktop probe: timed out\n";
        ++failures;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  // The checks start once the main loop runs: calls made before it would fail fast, as the
  // program's own calls do when no loop runs.
  std::thread worker;
  g_idle_add(
      [](gpointer data) {
        *static_cast<std::thread*>(data) = std::thread([] {
          runClipboardChecks();
          runDialogChecks();
          vexnor::GtkMainThread::run([] { gtk_main_quit(); });
        });
        return G_SOURCE_REMOVE;
      },
      &worker);
  gtk_main();
  if (worker.joinable()) worker.join();
  return failures == 0 ? 0 : 1;
}
