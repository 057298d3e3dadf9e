/*
 * Puts text or a file on the desktop clipboard and reads text back, with the GTK calls made on the
 * GTK thread. Text is handed over at once, but a file is merely offered: setFile registers its
 * address, and GTK calls provideFile when a program pastes. releaseFile frees the address when the
 * clipboard's contents are replaced or cleared.
 */
#include "platform/desktop/gtk_system_clipboard.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/desktop/gtk_main_thread.h"

namespace vexnor {
namespace {

// These values go into the target table and come back as provideFile's format argument.
enum OfferedFormat : guint { kUriList, kGnomeCopiedFiles };

// The file's address, held by the clipboard until another owner replaces it.
struct OfferedFile {
  std::string uri;
};

void provideFile(::GtkClipboard*, GtkSelectionData* selection, guint format, gpointer data) {
  const auto* file = static_cast<const OfferedFile*>(data);
  const std::string bytes = format == kGnomeCopiedFiles ? "copy\n" + file->uri : file->uri + "\r\n";
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void releaseFile(::GtkClipboard*, gpointer data) { delete static_cast<OfferedFile*>(data); }

::GtkClipboard* systemClipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// file:// address of a path, made absolute against the working folder.
std::string fileUri(TextView path) {
  gchar* absolute = g_canonicalize_filename(toUtf8(path).c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  g_free(absolute);
  if (uri == nullptr) return {};
  std::string result(uri);
  g_free(uri);
  return result;
}

}  // namespace

bool GtkSystemClipboard::setText(TextView text) {
  const std::string utf8 = toUtf8(text);
  return GtkMainThread::run(
      [&] { gtk_clipboard_set_text(systemClipboard(), utf8.data(), static_cast<gint>(utf8.size())); });
}

Text GtkSystemClipboard::text() {
  Text result;
  GtkMainThread::run([&] {
    // Waits in a nested main loop for the owner's answer; null, when there is no text to be had,
    // leaves the result empty.
    if (gchar* utf8 = gtk_clipboard_wait_for_text(systemClipboard())) {
      result = fromUtf8(utf8);
      g_free(utf8);
    }
  });
  return result;
}

bool GtkSystemClipboard::setFile(TextView path) {
  if (path.empty()) return false;
  std::string uri = fileUri(path);
  if (uri.empty()) return false;
  bool offered = false;
  const bool ran = GtkMainThread::run([&] {
    static const GtkTargetEntry kFormats[] = {
        {const_cast<gchar*>("text/uri-list"), 0, kUriList},
        {const_cast<gchar*>("x-special/gnome-copied-files"), 0, kGnomeCopiedFiles},
    };
    // Allocated inside the queued work, so nothing needs freeing when that work never runs.
    auto* file = new OfferedFile{std::move(uri)};
    offered = gtk_clipboard_set_with_data(systemClipboard(), kFormats, G_N_ELEMENTS(kFormats), provideFile,
                                          releaseFile, file);
    if (!offered) delete file;  // GTK drops the callbacks when it refuses the data
  });
  return ran && offered;
}

}  // namespace vexnor
