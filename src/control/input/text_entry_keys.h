// The key road of the text-entry box while its editing area has the keyboard focus, without
// GTK: Enter and Space released during an in-place entry hand the text over (TextEntryCommit),
// and during such an entry the arrow keys and Backspace at the edges of the text run their
// bound commands, as the input field would. The editing area still sees every key.
//
// A commit hands one entry over once: it sets the committed latch, which the window's paint
// clears when it shows the area for a new in-place entry, so Enter followed by a press in the
// page does not hand the same text over twice.
//
// The typing flag: set while the editing area has the keyboard focus, except while an edge
// key's bound command runs. The controller's caret step waits while it is set, so a step from
// elsewhere does not move the score's caret under the user's typing, while an edge key, which
// asks for that step, still moves it.
//
// The key set's chords: a key pressed with Ctrl, Alt or Meta that the key set binds exactly
// types nothing, so it goes on to the window's key road (the save key works while typing) and
// the area never sees it; its release follows it there whatever is held by then. The area keeps
// every other key: plain and Shift keys, Enter, Tab, Space, Backspace, Delete, Insert and the
// moving keys with any modifiers, and its own clipboard and select-all chords.
//
// GTK thread, except isTyping, which any dispatcher thread reads.
#pragma once

#include <atomic>

#include "control/input/pressed_key_set.h"
#include "foundation/text.h"

namespace vexnor {

class CommandSink;
class InputEngine;
class KeyEventSink;
class InputFieldWindow;
class KeyInputHandler;
class TextEntryArea;

class TextEntryKeys {
 public:
  static constexpr int kBackspaceKey = 8;
  static constexpr int kLeftKey = 37;
  static constexpr int kUpKey = 38;
  static constexpr int kRightKey = 39;
  static constexpr int kDownKey = 40;

  // Where the editing area's caret stands when a key goes down, in characters.
  struct Caret {
    int position = 0;
    // The later end of the selection (the caret itself when nothing is selected).
    int selectionEnd = 0;
    int length = 0;
  };

  // commands may be none.
  TextEntryKeys(TextEntryArea& area, KeyInputHandler& keys, InputFieldWindow& window, InputEngine& engine,
                CommandSink* commands);
  TextEntryKeys(const TextEntryKeys&) = delete;
  TextEntryKeys& operator=(const TextEntryKeys&) = delete;

  // The window's key road, which the key set's chords go on to; none keeps every key in the
  // area. Before the window shows.
  void setKeySet(KeyEventSink* keySet) { keySet_ = keySet; }
  // A key event of the area: true when it went on to the key set, and the area must not see it.
  bool passPress(int modifiers, int keyCode);
  bool passRelease(int modifiers, int keyCode);
  // Whether the area keeps the key for its own editing, whatever the key set binds.
  static bool isEditingKey(int modifiers, int keyCode);

  void keyPressed(int keyCode, const Caret& caret);
  void keyReleased(int modifiers, int keyCode);
  // Hands the area's text over as the selection's kind asks; nothing with modifiers held or
  // when the entry was handed over already. Also called by a press in the page (Enter, none).
  void commit(int modifiers, int keyCode);

  // Whether the key, pressed with the caret there, leaves the text at one of its edges.
  static bool isEdgeKey(int keyCode, const Caret& caret);

  bool committed() const { return committed_.load(); }
  // A new in-place entry is shown: it may be handed over again.
  void clearCommitted() { committed_ = false; }

  void setFocused(bool focused) { focused_ = focused; }
  bool isTyping() const { return focused_.load() && !edgeKeyRunning_.load(); }

 private:
  void runEdgeKey(int keyCode);

  TextEntryArea& area_;
  KeyInputHandler& keys_;
  InputFieldWindow& window_;
  InputEngine& engine_;
  CommandSink* commands_;
  KeyEventSink* keySet_ = nullptr;
  // The keys whose press went on to the key set: their releases follow.
  PressedKeySet passed_;
  std::atomic<bool> committed_{false};
  std::atomic<bool> focused_{false};
  std::atomic<bool> edgeKeyRunning_{false};
};

}  // namespace vexnor
