/*
 * Owns a focusable drawing area and turns its key events into KeyStroke values for the router,
 * which is built over the input-method context and the sink. Focus changes and realisation go
 * straight to the context, which needs the widget's window. The signal handlers are static and get
 * the field back through their data pointer, so the field must stay at one address.
 */
#include "platform/desktop/input_field.h"

#include <gtk/gtk.h>

namespace vexnor {

InputField::InputField(KeyEventSink& sink) : widget_(gtk_drawing_area_new()), router_(context_, sink) {
  // Turns the floating reference into the field's own, which the destructor gives back.
  g_object_ref_sink(widget_);
  gtk_widget_set_can_focus(widget_, TRUE);
  gtk_widget_add_events(
      widget_, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK | GDK_BUTTON_PRESS_MASK);
  g_signal_connect(widget_, "key-press-event", G_CALLBACK(onKey), this);
  g_signal_connect(widget_, "key-release-event", G_CALLBACK(onKey), this);
  g_signal_connect(widget_, "focus-in-event", G_CALLBACK(onFocusIn), this);
  g_signal_connect(widget_, "focus-out-event", G_CALLBACK(onFocusOut), this);
  g_signal_connect(widget_, "realize", G_CALLBACK(onRealize), this);
}

InputField::~InputField() {
  // A container may keep the widget alive after the field is gone, and its signals would then call
  // into freed memory.
  g_signal_handlers_disconnect_by_data(widget_, this);
  g_object_unref(widget_);
}

void InputField::setCaretArea(int x, int y, int width, int height) {
  context_.setCursorArea(x, y, width, height);
}

KeyStroke InputField::strokeOf(const GdkEventKey& event) {
  KeyStroke stroke;
  stroke.keyval = event.keyval;
  // Stands when the keymap has no translation for the hardware key.
  stroke.unshiftedKeyval = event.keyval;
  stroke.state = event.state;
  stroke.press = event.type == GDK_KEY_PRESS;
  // Borrowed, not copied: the stroke must not be used after the event is freed.
  stroke.nativeEvent = &event;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  guint unshifted = 0;
  // With Shift and Caps Lock masked out, Shift+1 on a US layout keeps "!" in keyval but gives "1"
  // here; Num Lock's bit stays in.
  const auto state = static_cast<GdkModifierType>(event.state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK));
  if (gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, state, event.group, &unshifted,
                                          nullptr, nullptr, nullptr)) {
    stroke.unshiftedKeyval = unshifted;
  }
  return stroke;
}

int InputField::onKey(GtkWidget*, GdkEventKey* event, void* self) {
  static_cast<InputField*>(self)->router_.route(strokeOf(*event));
  // Taken, so the window moves no focus on Tab and runs no mnemonic.
  return TRUE;
}

int InputField::onFocusIn(GtkWidget*, void*, void* self) {
  static_cast<InputField*>(self)->context_.focusIn();
  return FALSE;
}

int InputField::onFocusOut(GtkWidget*, void*, void* self) {
  static_cast<InputField*>(self)->context_.focusOut();
  return FALSE;
}

void InputField::onRealize(GtkWidget* widget, void* self) {
  static_cast<InputField*>(self)->context_.attach(widget);
}

}  // namespace vexnor
