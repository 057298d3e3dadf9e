// The key road of the window's input field, on the GTK thread: a press marks the bound button,
// a release runs the key's action through the command dispatcher and asks for one re-layout;
// committed input-method text goes to the engine as input records (one property edit), and a
// character typed on its own toggles a punctuation mark in the selected element's text.
//
// A release whose press was not seen does nothing, so keys held when the focus came are
// ignored. While the render overlay shows a request, keys go to it: a release then gives the
// hinted action its key, and nothing else happens.
#pragma once

#include "control/input/input_record_list.h"
#include "control/input/pressed_key_set.h"
#include "foundation/text.h"
#include "platform/desktop/key_event_sink.h"

namespace vexnor {

class CommandSink;
class CommonUtil;
class InputEngine;
class InputFieldWindow;
class KeyInputHandler;

class InputFieldHandler : public KeyEventSink {
 public:
  // lastKeyKind: the last key event that counts was a press, or a character typed on its own.
  static constexpr int kKeyPress = 1;
  static constexpr int kTypedAlone = 2;
  // keySequenceState: after a press of any key but Shift, after a release, after a character.
  static constexpr int kAfterPress = 0;
  static constexpr int kAfterRelease = 1;
  static constexpr int kAfterCharacter = 2;

  // The punctuation sets are copied from the state. commands may be none.
  InputFieldHandler(const CommonUtil& state, KeyInputHandler& keys, InputFieldWindow& window,
                    InputEngine& engine, CommandSink* commands);

  void keyPressed(int modifiers, int keyCode) override;
  void keyReleased(int modifiers, int keyCode) override;
  void keyTyped(char32_t character) override;
  void inputMethodTextChanged(TextView text, int committedCount) override;

  int lastKeyKind() const { return lastKeyKind_; }
  int keySequenceState() const { return keySequenceState_; }
  const PressedKeySet& pressedKeys() const { return pressedKeys_; }
  const InputRecordList& inputRecords() const { return inputRecords_; }

  // The keypad's digits, minus and decimal point as the main keys' numbers.
  static int foldKeypad(int keyCode);

 private:
  void requestRelayout();
  // Toggles the character at the front or the end of the selected element's text.
  void toggleSymbol(char32_t character);

  KeyInputHandler& keys_;
  InputFieldWindow& window_;
  InputEngine& engine_;
  CommandSink* commands_;
  const Text frontSymbols_;
  const Text backSymbols_;
  int lastKeyKind_ = kKeyPress;
  int keySequenceState_ = kAfterRelease;
  PressedKeySet pressedKeys_;
  InputRecordList inputRecords_;
};

}  // namespace vexnor
