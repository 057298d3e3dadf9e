// The input method behind the input field (GTK's multi-context in the program, a fake in
// tests): it may take a key for a composition, and reports committed text and pre-edit changes
// to its listener, during a key's filtering or at any later time on the GTK thread.
#pragma once

#include "foundation/text.h"
#include "platform/desktop/key_stroke.h"

namespace vexnor {

class InputMethodListener {
 public:
  virtual ~InputMethodListener() = default;

  virtual void onCommit(TextView text) = 0;
  virtual void onPreeditChanged(TextView preedit) = 0;
};

class InputMethodContext {
 public:
  virtual ~InputMethodContext() = default;

  virtual void setListener(InputMethodListener* listener) = 0;
  // True when the input method took the key.
  virtual bool filterKey(const KeyStroke& key) = 0;
  // Whether a composition is running (a pre-edit is shown).
  virtual bool composing() const = 0;
  virtual void focusIn() = 0;
  virtual void focusOut() = 0;
  // Where the candidate window goes, in the field's pixels.
  virtual void setCursorArea(int x, int y, int width, int height) = 0;
};

}  // namespace vexnor
