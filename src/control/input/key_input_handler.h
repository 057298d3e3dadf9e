// The user's key bindings: reads and writes the binding set named by the start-up settings,
// gives the panel items the keys of their actions, marks the button of a bound key while the
// key is down, shows a button's key in a hint on the render overlay and gives the hinted action
// the next key released.
//
// Threads: the GTK thread presses and releases keys while the command dispatcher's threads
// load, store and clear; the bindings and the pending state are under one lock, and no call
// into the panel, the settings boxes or the overlay is made under it.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "control/input/key_binding.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class InputEngine;
class PanelItemTable;
class RenderWorker;
class SettingsStore;
class WindowPanel;

class KeyInputHandler {
 public:
  // The neighbours the bindings show on; each may be none.
  struct Links {
    PanelItemTable* items = nullptr;
    WindowPanel* panel = nullptr;
    SettingsStore* settings = nullptr;
    RenderWorker* overlay = nullptr;
    InputEngine* engine = nullptr;
  };

  // Loads the bindings at once.
  KeyInputHandler(CommonUtil& state, Links links);
  KeyInputHandler(const KeyInputHandler&) = delete;
  KeyInputHandler& operator=(const KeyInputHandler&) = delete;

  // The set's file name from the state: a plain name, else (also when empty) the default set's,
  // which is then stored in the state so that the settings written at shutdown carry it.
  Text bindingFileName();
  Text bindingFilePath();

  // Reads the set again and shows its keys on the panel items.
  void loadBindings();
  // Every item of the item table gets the key of the first binding of its name.
  void applyToPanelItems();
  // Writes the set whole; false (reported) when it was not written.
  bool saveBindings();
  // Takes the key of the hinted action away, writes the set and ends the hint.
  void storeBindings();
  // A click on a button while keys are being assigned: shows the button's key in the hint and
  // waits for a key release to give the action a new key.
  void showActionHint(TextView action, TextView label);
  // Ends the wait; the overlay keeps what it shows.
  void clearHint();
  // Gives the hinted action this key (taking it from the action that had it), writes the set
  // and takes the hint off the overlay. Returns the empty text.
  Text assignKey(int modifiers, int keyCode);
  // A key press: Shift alone starts an area at the selection (or the pointer), any other key
  // shows its action's button pressed. Always true.
  bool handleKey(int modifiers, int keyCode);
  // The action of the key, its button shown released; empty when the key has none.
  Text actionForKey(int modifiers, int keyCode);
  // actionForKey, falling back to the plain key's action when the key with its modifiers has
  // none (Shift+A runs the action of A).
  Text releaseAction(int modifiers, int keyCode);
  // Whether a binding has exactly this key; nothing is marked.
  bool isBound(int modifiers, int keyCode) const;

  // What a bound key dispatches for its action: the command a click on the action's button gives.
  static Text commandText(TextView action);
  // The display form of a key: "Ctrl+S", "Alt+F1", "Tab"; empty for unbound modifiers.
  static Text keyName(int modifiers, int keyCode);

  bool awaitingKey() const;
  Text hintText() const;
  Text pendingAction() const;
  std::vector<KeyBinding> bindings() const;

 private:
  std::optional<KeyBinding> findBindingByKey(int modifiers, int keyCode) const;
  // The version line of the shipped set of that name; empty for a set of the user's own.
  Text shippedVersionLine(TextView fileName) const;
  bool writeBindings(const std::vector<KeyBinding>& bindings);

  CommonUtil& state_;
  const Links links_;

  mutable std::mutex mutex_;
  std::vector<KeyBinding> bindings_;
  Text pendingAction_;
  Text hintText_;
  bool awaitingKey_ = false;
};

}  // namespace vexnor
