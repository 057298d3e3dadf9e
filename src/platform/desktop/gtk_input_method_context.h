// The input field's input method: a GtkIMMulticontext (the desktop's chosen input method) on
// the field's window. GTK thread only.
#pragma once

#include "platform/desktop/input_method_context.h"

typedef struct _GtkIMContext GtkIMContext;
typedef struct _GtkWidget GtkWidget;

namespace vexnor {

class GtkInputMethodContext : public InputMethodContext {
 public:
  GtkInputMethodContext();
  ~GtkInputMethodContext() override;
  GtkInputMethodContext(const GtkInputMethodContext&) = delete;
  GtkInputMethodContext& operator=(const GtkInputMethodContext&) = delete;

  // The widget whose window the candidate window and pre-edit belong to; after it is realised.
  void attach(GtkWidget* widget);

  void setListener(InputMethodListener* listener) override;
  bool filterKey(const KeyStroke& key) override;
  bool composing() const override;
  void focusIn() override;
  void focusOut() override;
  void setCursorArea(int x, int y, int width, int height) override;

 private:
  static void onCommit(GtkIMContext* context, const char* text, void* self);
  static void onPreeditChanged(GtkIMContext* context, void* self);

  GtkIMContext* context_ = nullptr;
  InputMethodListener* listener_ = nullptr;
};

}  // namespace vexnor
