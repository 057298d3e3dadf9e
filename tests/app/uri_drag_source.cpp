// A small window to drag a file from: it offers the file's URI as text/uri-list and prints
// how the drag ended ("drag-end" or "drag-failed") on standard output.
// Usage: uri_drag_source file-uri x y
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Points into argv, so nothing is copied or freed; main sets it before the main loop can call the
// drag handlers.
const char* uri = nullptr;

void onDragData(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  // GTK takes no count here, so the array has to end with a null pointer.
  const gchar* uris[] = {uri, nullptr};
  gtk_selection_data_set_uris(data, const_cast<gchar**>(uris));
}

void onDragEnd(GtkWidget*, GdkDragContext*, gpointer) {
  std::printf("drag-end\n");
  // Output to a pipe is held in a buffer, and the main loop keeps running after a drag; the flush
  // lets a reader see the result at once.
  std::fflush(stdout);
}

gboolean onDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer) {
  std::printf("drag-failed %d\n", static_cast<int>(result));
  std::fflush(stdout);
  // FALSE leaves the failed drag to GTK's own handling; this handler only reports it.
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  // The argument count is tested first, and gtk_init_check returns false without a display where
  // gtk_init would end the program.
  if (argc != 4 || !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "usage: uri_drag_source file-uri x y (needs a display)\n");
    return 2;
  }
  uri = argv[1];
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "uri-drag-source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 80);
  gtk_window_move(GTK_WINDOW(window), std::atoi(argv[2]), std::atoi(argv[3]));
  GtkWidget* source = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), source);
  GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(source, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(source, "drag-data-get", G_CALLBACK(onDragData), nullptr);
  g_signal_connect(source, "drag-end", G_CALLBACK(onDragEnd), nullptr);
  g_signal_connect(source, "drag-failed", G_CALLBACK(onDragFailed), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
