// The window's keyboard target: a focusable drawing area that draws nothing of its own and
// takes every key, Tab included (it never moves the focus). Keys and input-method text go
// through the input method to the key road of the sink. GTK thread only.
#pragma once

#include <memory>

#include "platform/desktop/gtk_input_method_context.h"
#include "platform/desktop/key_event_router.h"
#include "platform/desktop/key_event_sink.h"
#include "platform/desktop/key_stroke.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

namespace vexnor {

class InputField {
 public:
  explicit InputField(KeyEventSink& sink);
  ~InputField();
  InputField(const InputField&) = delete;
  InputField& operator=(const InputField&) = delete;

  // The drawing area, owned by the field until a container takes it.
  GtkWidget* widget() const { return widget_; }
  // Where the candidate window should follow, in the field's pixels (the selection or caret).
  void setCaretArea(int x, int y, int width, int height);

  // The key event in numbers: the key's value read again without Shift (Num Lock kept) from
  // the event's hardware key.
  static KeyStroke strokeOf(const GdkEventKey& event);

 private:
  static int onKey(GtkWidget* widget, GdkEventKey* event, void* self);
  static int onFocusIn(GtkWidget* widget, void* event, void* self);
  static int onFocusOut(GtkWidget* widget, void* event, void* self);
  static void onRealize(GtkWidget* widget, void* self);

  GtkWidget* widget_ = nullptr;
  GtkInputMethodContext context_;
  KeyEventRouter router_;
};

}  // namespace vexnor
