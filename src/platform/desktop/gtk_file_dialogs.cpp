/*
 * Builds a modal native chooser from a request, runs it until the user answers, and splits the
 * accepted path into folder and file name. The whole exchange runs inside one GtkMainThread::run
 * call, so the caller is blocked while the dialog is open. A cancelled dialog, a choice without a
 * local path and work that never ran all give an empty optional.
 */
#include "platform/desktop/gtk_file_dialogs.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/desktop/gtk_main_thread.h"

namespace vexnor {
namespace {

FileDialogChoice splitChosenPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {Text(), fromUtf8(path)};
  return {fromUtf8(path.substr(0, slash + 1)), fromUtf8(path.substr(slash + 1))};
}

void addFilter(GtkFileChooser* chooser, const std::vector<Text>& patterns, const Text& name) {
  if (patterns.empty()) return;
  GtkFileFilter* filter = gtk_file_filter_new();
  std::string shownName;
  for (const Text& pattern : patterns) {
    const std::string utf8 = toUtf8(pattern);
    gtk_file_filter_add_pattern(filter, utf8.c_str());
    if (!shownName.empty()) shownName += ", ";
    shownName += utf8;
  }
  // A given name replaces the joined patterns; without one, *.txt and *.csv show as "*.txt,
  // *.csv".
  if (!name.empty()) shownName = toUtf8(name);
  gtk_file_filter_set_name(filter, shownName.c_str());
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
}

std::optional<FileDialogChoice> runDialog(const FileDialogRequest& request) {
  const bool save = request.mode == FileDialogMode::save;
  const std::string title = toUtf8(request.title);
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), reinterpret_cast<GtkWindow*>(request.owner),
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  addFilter(chooser, request.patterns, request.filterName);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!request.initialName.empty()) {
      gtk_file_chooser_set_current_name(chooser, toUtf8(request.initialName).c_str());
    }
  }

  std::optional<FileDialogChoice> choice;
  // This spins a nested main loop, so other main-thread work can run before it returns.
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      choice = splitChosenPath(path);
      g_free(path);
    }
  }
  g_object_unref(dialog);
  return choice;
}

}  // namespace

std::optional<FileDialogChoice> GtkFileDialogs::choose(const FileDialogRequest& request) {
  std::optional<FileDialogChoice> choice;
  GtkMainThread::run([&] { choice = runDialog(request); });
  return choice;
}

}  // namespace vexnor
