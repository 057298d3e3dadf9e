/*
 * Builds the GTK widget tree and turns the signals of its widgets into hook calls and focus
 * changes. GTK reports sizes in logical pixels; they are multiplied by the scale factor on their
 * way to the hooks, while the cairo context is scaled by its inverse. Every signal handler gets
 * this object as its data, so the connections must end before the object does.
 */
#include "app/main_window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace vexnor {

MainWindow::MainWindow(GtkWidget* drawingArea, GtkWidget* editingArea, Hooks hooks,
                       const std::string& iconFile, const std::string& title)
    : hooks_(std::move(hooks)), drawingArea_(drawingArea), editingArea_(editingArea) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  // The null error argument means that an icon that cannot be loaded is ignored and the window is
  // still built.
  if (!iconFile.empty()) gtk_window_set_icon_from_file(GTK_WINDOW(window_), iconFile.c_str(), nullptr);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_widget_set_hexpand(drawingArea_, TRUE);
  gtk_widget_set_vexpand(drawingArea_, TRUE);
  gtk_container_add(GTK_CONTAINER(overlay), drawingArea_);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), editingArea);
  gtk_container_add(GTK_CONTAINER(window_), overlay);
  // The whole frame is composed off-screen: nothing of GTK's own background shows through.
  gtk_widget_set_app_paintable(drawingArea_, TRUE);
  g_signal_connect(drawingArea_, "draw", G_CALLBACK(&MainWindow::onDraw), this);
  g_signal_connect(drawingArea_, "size-allocate", G_CALLBACK(&MainWindow::onSizeAllocate), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&MainWindow::onDelete), this);
  g_signal_connect(editingArea_, "hide", G_CALLBACK(&MainWindow::onEditingHidden), this);
  placeRestored();
}

MainWindow::~MainWindow() {
  // Disconnected before the window is destroyed, since that takes the child widgets along and a
  // signal sent meanwhile would reach an object being torn down.
  g_signal_handlers_disconnect_by_data(drawingArea_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(editingArea_, this);
  gtk_widget_destroy(window_);
}

void MainWindow::placeRestored() {
  // The default size counts only for the first showing; the resize below serves a window that was
  // shown before, on its way back from full screen.
  gtk_window_set_default_size(GTK_WINDOW(window_), kRestoredWidth, kRestoredHeight);
  gtk_window_resize(GTK_WINDOW(window_), kRestoredWidth, kRestoredHeight);
  gtk_window_move(GTK_WINDOW(window_), 0, 0);
  gtk_window_maximize(GTK_WINDOW(window_));
}

void MainWindow::show() {
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(drawingArea_);
}

void MainWindow::queueDraw() { gtk_widget_queue_draw(drawingArea_); }

GtkWindow* MainWindow::window() const { return GTK_WINDOW(window_); }

// At least 1, because drawing divides by it.
int MainWindow::scaleFactor() const { return std::max(1, gtk_widget_get_scale_factor(drawingArea_)); }

void MainWindow::applyFullScreen(bool fullScreen) {
  GtkWindow* frame = GTK_WINDOW(window_);
  const bool decorated = gtk_window_get_decorated(frame) != FALSE;
  // The decoration is the state itself: full screen asked while undecorated, or the reverse, means
  // there is nothing to do.
  if (fullScreen != decorated) return;
  // A new native window takes the new decoration, as the frame is shown again.
  gtk_widget_hide(window_);
  if (fullScreen) {
    GdkDisplay* display = gtk_widget_get_display(window_);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A display may name no primary monitor; the first one is tried next, and with none at all the
    // restored size at the origin remains.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, kRestoredWidth, kRestoredHeight};
    if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
    // A maximised window keeps the window manager's geometry, so this comes before the move and
    // the resize.
    gtk_window_unmaximize(frame);
    gtk_window_set_decorated(frame, FALSE);
    gtk_window_move(frame, area.x, area.y);
    gtk_window_resize(frame, area.width, area.height);
  } else {
    gtk_window_set_decorated(frame, TRUE);
    placeRestored();
  }
  gtk_widget_show(window_);
  gtk_widget_grab_focus(drawingArea_);
}

int MainWindow::onDraw(GtkWidget* widget, cairo_t* cr, void* self) {
  auto* window = static_cast<MainWindow*>(self);
  const int scale = window->scaleFactor();
  cairo_save(cr);
  // The frame is composed in device pixels.
  cairo_scale(cr, 1.0 / scale, 1.0 / scale);
  if (window->hooks_.paint) {
    // An area of 400 x 300 at scale 2 is painted as 800 x 600 under a context scaled by 0.5.
    window->hooks_.paint(cr, gtk_widget_get_allocated_width(widget) * scale,
                         gtk_widget_get_allocated_height(widget) * scale);
  }
  cairo_restore(cr);
  // TRUE ends the signal here, so GTK's own drawing does not run over the frame.
  return TRUE;
}

void MainWindow::onSizeAllocate(GtkWidget*, void* allocation, void* self) {
  auto* window = static_cast<MainWindow*>(self);
  const auto* box = static_cast<const GtkAllocation*>(allocation);
  const int scale = window->scaleFactor();
  if (window->hooks_.resized) window->hooks_.resized(box->width * scale, box->height * scale);
}

int MainWindow::onDelete(GtkWidget*, void*, void* self) {
  auto* window = static_cast<MainWindow*>(self);
  if (window->hooks_.closeRequested) window->hooks_.closeRequested();
  // TRUE keeps GTK from destroying the window, its default answer to this event.
  return TRUE;
}

void MainWindow::onEditingHidden(GtkWidget*, void* self) {
  // The keys go back to the input field when the editing area goes.
  gtk_widget_grab_focus(static_cast<MainWindow*>(self)->drawingArea_);
}

}  // namespace vexnor
