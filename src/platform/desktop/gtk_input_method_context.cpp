/*
 * Wraps one GTK input-method context and passes its text to a single listener, converted from
 * UTF-8. Keys enter through filterKey, and GTK may emit commit or preedit-changed inside that
 * call, so the listener can be called before filterKey returns. While no listener is set, both
 * signals are dropped.
 */
#include "platform/desktop/gtk_input_method_context.h"

#include <gtk/gtk.h>

#include "foundation/text.h"

namespace vexnor {

GtkInputMethodContext::GtkInputMethodContext() : context_(gtk_im_multicontext_new()) {
  g_signal_connect(context_, "commit", G_CALLBACK(onCommit), this);
  g_signal_connect(context_, "preedit-changed", G_CALLBACK(onPreeditChanged), this);
}

GtkInputMethodContext::~GtkInputMethodContext() {
  // Goes first, so that a signal raised while the window is cleared or the context is released
  // cannot reach this object during its destruction.
  g_signal_handlers_disconnect_by_data(context_, this);
  gtk_im_context_set_client_window(context_, nullptr);
  g_object_unref(context_);
}

void GtkInputMethodContext::attach(GtkWidget* widget) {
  // An unrealised widget has no GDK window, so an earlier call would set null.
  gtk_im_context_set_client_window(context_, gtk_widget_get_window(widget));
}

void GtkInputMethodContext::setListener(InputMethodListener* listener) { listener_ = listener; }

bool GtkInputMethodContext::filterKey(const KeyStroke& key) {
  if (key.nativeEvent == nullptr) return false;
  auto* event = static_cast<GdkEventKey*>(const_cast<void*>(key.nativeEvent));
  return gtk_im_context_filter_keypress(context_, event) != FALSE;
}

// The pre-edit is asked of GTK at each call, so there is no flag to keep in step with the signals;
// an empty string counts as not composing.
bool GtkInputMethodContext::composing() const {
  gchar* preedit = nullptr;
  gtk_im_context_get_preedit_string(context_, &preedit, nullptr, nullptr);
  const bool shown = preedit != nullptr && preedit[0] != '\0';
  g_free(preedit);
  return shown;
}

void GtkInputMethodContext::focusIn() { gtk_im_context_focus_in(context_); }

void GtkInputMethodContext::focusOut() { gtk_im_context_focus_out(context_); }

void GtkInputMethodContext::setCursorArea(int x, int y, int width, int height) {
  const GdkRectangle area{x, y, width, height};
  gtk_im_context_set_cursor_location(context_, &area);
}

void GtkInputMethodContext::onCommit(GtkIMContext*, const char* text, void* self) {
  auto* owner = static_cast<GtkInputMethodContext*>(self);
  if (owner->listener_ != nullptr && text != nullptr) owner->listener_->onCommit(fromUtf8(text));
}

void GtkInputMethodContext::onPreeditChanged(GtkIMContext* context, void* self) {
  auto* owner = static_cast<GtkInputMethodContext*>(self);
  if (owner->listener_ == nullptr) return;
  gchar* preedit = nullptr;
  gtk_im_context_get_preedit_string(context, &preedit, nullptr, nullptr);
  // An empty pre-edit is reported too, which tells the listener to clear what it showed.
  const Text text = preedit != nullptr ? fromUtf8(preedit) : Text();
  g_free(preedit);
  owner->listener_->onPreeditChanged(text);
}

}  // namespace vexnor
