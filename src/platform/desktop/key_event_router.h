// Decides which road each key event of the input field takes. A key the input method uses for
// a composition never reaches the key road: what the input method reports for it (each
// pre-edit change, the commit that ends the composition) becomes input-method text. Any other
// key is an ordinary key stroke: its press, the character it typed, and its release, in that
// order; a key without a number makes no press or release, while its character still counts.
//
// GTK's simple input method takes ordinary keys too and commits their character at once; a
// key that commits exactly its own character with no composition before or after it is an
// ordinary key stroke. Runs on the GTK thread.
#pragma once

#include <vector>

#include "foundation/text.h"
#include "platform/desktop/input_method_context.h"
#include "platform/desktop/key_event_sink.h"
#include "platform/desktop/key_stroke.h"

namespace vexnor {

class KeyEventRouter : public InputMethodListener {
 public:
  // Both outlive the router; the router becomes the context's listener.
  KeyEventRouter(InputMethodContext& context, KeyEventSink& sink);
  ~KeyEventRouter() override;
  KeyEventRouter(const KeyEventRouter&) = delete;
  KeyEventRouter& operator=(const KeyEventRouter&) = delete;

  void route(const KeyStroke& key);

  void onCommit(TextView text) override;
  void onPreeditChanged(TextView preedit) override;

 private:
  struct Report {
    bool commit = false;
    Text text;
  };

  void deliver(const Report& report);
  void deliverKey(const KeyStroke& key, char32_t typed);
  // The character the key types on its own; 0 for none (a control key, or Ctrl or Alt held).
  static char32_t typedCharacter(const KeyStroke& key);

  InputMethodContext& context_;
  KeyEventSink& sink_;
  // While a key is filtered, what the input method reports waits here until the road is known.
  bool filtering_ = false;
  std::vector<Report> held_;
};

}  // namespace vexnor
