/*
 * Sorts the key events of the text-entry box's editing area into three outcomes: a bound chord
 * goes on to the window's key set, a key at the text's edge runs its bound command, and a released
 * Enter or Space hands the text to the engine. Edge keys and commits act only in entry mode 1. The
 * committed latch and the edge-key flag are the state that links these paths to the window's paint
 * and to isTyping.
 */
#include "control/input/text_entry_keys.h"

#include <algorithm>
#include <iterator>

#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_handler.h"
#include "control/input/input_field_window.h"
#include "control/input/key_input_handler.h"
#include "control/input/text_entry_commit.h"
#include "control/panel/text_entry_area.h"
#include "engine/score_engine.h"
#include "platform/desktop/key_event_sink.h"

namespace vexnor {
namespace {

// The entry over the selection, the only one whose keys act.
constexpr int kInPlaceMode = 1;

// The modifier sums' bits of a chord: Ctrl, Meta, Alt (Shift alone still types).
constexpr int kChordModifiers = 2 | 4 | 8;
constexpr int kCtrl = 2;

// Keys the area edits with under any modifiers: Backspace, Tab, Enter, Space, Page Up and Down,
// End, Home, the arrows, Delete and Insert.
constexpr int kEditingKeys[] = {8, 9, 10, 32, 33, 34, 35, 36, 37, 38, 39, 40, 127, 155};
// The area's own chords with Ctrl alone: select all, copy, paste, cut.
constexpr int kEditingCtrlLetters[] = {'A', 'C', 'V', 'X'};

// Clears the flag again however the command ends.
class RunningFlag {
 public:
  // Guards on one flag must not nest: the inner one would clear it while the outer command still
  // runs.
  explicit RunningFlag(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

TextEntryKeys::TextEntryKeys(TextEntryArea& area, KeyInputHandler& keys, InputFieldWindow& window,
                             InputEngine& engine, CommandSink* commands)
    : area_(area), keys_(keys), window_(window), engine_(engine), commands_(commands) {}

bool TextEntryKeys::isEdgeKey(int keyCode, const Caret& caret) {
  switch (keyCode) {
    case kBackspaceKey:
      // Both ends must be 0: with characters 0 to 3 selected and the caret at 0, selectionEnd is 3
      // and Backspace still has text to delete.
      return caret.position == 0 && caret.selectionEnd == 0;
    case kLeftKey:
      return caret.position == 0;
    case kUpKey:
    case kDownKey:
      return true;
    case kRightKey:
      // In an empty text 0 >= 0 holds, so Left and Right are both edge keys there.
      return caret.position >= caret.length;
    default:
      return false;
  }
}

bool TextEntryKeys::isEditingKey(int modifiers, int keyCode) {
  if (std::find(std::begin(kEditingKeys), std::end(kEditingKeys), keyCode) != std::end(kEditingKeys))
    return true;
  // Equality, not a bit test: Ctrl together with another modifier is no editing chord and may go
  // to the key set.
  return modifiers == kCtrl && std::find(std::begin(kEditingCtrlLetters), std::end(kEditingCtrlLetters),
                                         keyCode) != std::end(kEditingCtrlLetters);
}

bool TextEntryKeys::passPress(int modifiers, int keyCode) {
  if (keySet_ == nullptr || keyCode < 0 || modifiers <= 0 || (modifiers & kChordModifiers) == 0) return false;
  // The folded code serves the lookups only. The key set and passed_ get the raw code, so the
  // release is matched by the same number as the press.
  const int code = InputFieldHandler::foldKeypad(keyCode);
  if (isEditingKey(modifiers, code) || !keys_.isBound(modifiers, code)) return false;
  passed_.press(keyCode);
  keySet_->keyPressed(modifiers, keyCode);
  return true;
}

bool TextEntryKeys::passRelease(int modifiers, int keyCode) {
  // remove both asks and forgets, so one press lets one release through.
  if (keySet_ == nullptr || !passed_.remove(keyCode)) return false;
  keySet_->keyReleased(modifiers, keyCode);
  return true;
}

void TextEntryKeys::keyPressed(int keyCode, const Caret& caret) {
  if (area_.entryMode() != kInPlaceMode || !isEdgeKey(keyCode, caret)) return;
  runEdgeKey(keyCode);
}

void TextEntryKeys::keyReleased(int modifiers, int keyCode) {
  if (area_.entryMode() != kInPlaceMode) return;
  if (keyCode == TextEntryCommit::kEnterKey || keyCode == TextEntryCommit::kSpaceKey)
    commit(modifiers, keyCode);
}

void TextEntryKeys::runEdgeKey(int keyCode) {
  // Modifiers are not looked at: the key runs as pressed alone.
  if (window_.overlayUp()) {
    // While the overlay is up no command runs: the key is either assigned or dropped.
    if (keys_.awaitingKey()) keys_.assignKey(0, keyCode);
    return;
  }
  const Text action = keys_.actionForKey(0, keyCode);
  if (action.empty()) {
    window_.requestRepaint(true);
    return;
  }
  if (commands_ != nullptr) {
    // The guard's block ends before the relayout is posted, so isTyping is held off for the
    // command alone.
    const RunningFlag running(edgeKeyRunning_);
    commands_->runCommandText(KeyInputHandler::commandText(action), 0);
  }
  // Dropping relayouts still queued before posting a new one keeps a held arrow key from piling
  // them up.
  engine_.removeQueued(ScoreEngine::kRelayoutCode);
  engine_.postMessage(ScoreEngine::kRelayoutCode, Text(), Text());
}

void TextEntryKeys::commit(int modifiers, int keyCode) {
  if (modifiers != 0 || committed_.load()) return;
  const Text text = area_.text();
  // Remembered before the checks below, so an emptied text and one that is then refused are
  // remembered too.
  area_.setRememberedText(text);
  if (text.empty()) return;
  const TextEntryCommit decision =
      TextEntryCommit::decide(engine_.describeAnchor(), engine_.selectionScope(), keyCode, text);
  switch (decision.action) {
    case TextEntryCommit::Action::kNone:
      // The latch stays clear, so after a refused Space an Enter can still commit the same text.
      return;
    case TextEntryCommit::Action::kTypedText:
      committed_ = true;
      engine_.postTypedText(decision.input);
      return;
    case TextEntryCommit::Action::kInput:
      // Closing the entry cannot lose the text, since it was taken from the area above.
      if (decision.closes) area_.setEntryMode(0, 0);
      committed_ = true;
      engine_.postMessage(ScoreEngine::kInsertInputCode, decision.selector, decision.input);
      return;
  }
}

}  // namespace vexnor
