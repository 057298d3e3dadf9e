#include "control/input/input_field_handler.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_window.h"
#include "control/input/key_input_handler.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"
#include "foundation/unicode.h"
#include "layout/layout_texts.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

constexpr int kShiftKey = 16;
// Shift, Ctrl, Alt, Meta and Super: keys whose own press and release change the modifiers.
constexpr int kModifierKeys[] = {kShiftKey, 17, 18, 157, 524};
constexpr int kFirstKeypadDigit = 96;
constexpr int kLastKeypadDigit = 105;
constexpr int kKeypadMinus = 109;
constexpr int kKeypadDecimal = 110;
constexpr int kMinus = 45;
constexpr int kFullStop = 46;
constexpr int kDigitsFromKeypad = 48;

}  // namespace

InputFieldHandler::InputFieldHandler(const CommonUtil& state, KeyInputHandler& keys, InputFieldWindow& window,
                                     InputEngine& engine, CommandSink* commands)
    : keys_(keys),
      window_(window),
      engine_(engine),
      commands_(commands),
      frontSymbols_(state.leadingPunctuation),
      backSymbols_(state.trailingPunctuation) {}

int InputFieldHandler::foldKeypad(int keyCode) {
  if (keyCode >= kFirstKeypadDigit && keyCode <= kLastKeypadDigit) return keyCode - kDigitsFromKeypad;
  if (keyCode == kKeypadMinus) return kMinus;
  if (keyCode == kKeypadDecimal) return kFullStop;
  return keyCode;
}

void InputFieldHandler::keyPressed(int modifiers, int keyCode) {
  lastKeyKind_ = kKeyPress;
  pressedKeys_.press(keyCode, modifiers);
  const int code = foldKeypad(keyCode);
  if (code != kShiftKey) keySequenceState_ = kAfterPress;
  if (window_.overlayUp()) return;
  keys_.handleKey(modifiers, code);
  window_.requestRepaint(false);
}

void InputFieldHandler::keyReleased(int releaseModifiers, int keyCode) {
  keySequenceState_ = kAfterRelease;
  const std::optional<int> pressedWith = pressedKeys_.modifiersAtPress(keyCode);
  if (!pressedKeys_.remove(keyCode)) return;
  const int code = foldKeypad(keyCode);
  // A chord is the keys held at its press: Ctrl let go before the Z still undoes, and Ctrl+-
  // never types the minus' note. A modifier key's own bit goes with its release.
  const bool modifierKey =
      std::find(std::begin(kModifierKeys), std::end(kModifierKeys), code) != std::end(kModifierKeys);
  const int modifiers = pressedWith && !modifierKey ? *pressedWith : releaseModifiers;
  if (lastKeyKind_ != kKeyPress) {
    window_.requestRepaint(true);
    return;
  }
  if (window_.overlayUp()) {
    if (keys_.awaitingKey()) keys_.assignKey(modifiers, code);
    return;
  }
  const Text action = keys_.releaseAction(modifiers, code);
  if (action.empty()) {
    window_.requestRepaint(true);
    return;
  }
  if (commands_ != nullptr) commands_->dispatch(KeyInputHandler::commandText(action), modifiers);
  requestRelayout();
}

void InputFieldHandler::keyTyped(char32_t character) {
  lastKeyKind_ = keySequenceState_ != kAfterPress ? kTypedAlone : kKeyPress;
  keySequenceState_ = kAfterCharacter;
  if (lastKeyKind_ == kKeyPress) return;
  toggleSymbol(character);
}

void InputFieldHandler::inputMethodTextChanged(TextView text, int committedCount) {
  inputRecords_.read(text, committedCount);
  engine_.postMessage(ScoreEngine::kPropertyCode, Text(texts::kInputRecordsKey), inputRecords_.toText());
  requestRelayout();
}

void InputFieldHandler::requestRelayout() {
  engine_.removeQueued(ScoreEngine::kRelayoutCode);
  engine_.postMessage(ScoreEngine::kRelayoutCode, Text(), Text());
}

void InputFieldHandler::toggleSymbol(char32_t character) {
  Text ch;
  unicode::appendCodePoint(ch, character);
  const bool front = frontSymbols_.find(ch) != Text::npos;
  if (!front && backSymbols_.find(ch) == Text::npos) return;
  Text value = TextCodec::decodeIfMarked(engine_.querySelectionDefault(), texts::kCharsetUtf8);
  // A part whose text was toggled away holds the blank text: it counts as no text.
  if (value == texts::kBlankPartText) value.clear();
  if (value.find(ch) != Text::npos) {
    value = CommonUtil::replaceAll(value, ch, u"");
  } else if (front) {
    value.insert(0, ch);
  } else {
    value.append(ch);
  }
  // An item without a value carries nothing, so the last symbol toggled away leaves the blank
  // text, the model's text of a part without one.
  const Text newValue =
      value.empty() ? Text(texts::kBlankPartText) : TextCodec::encodeIfSpecial(value, texts::kCharsetUtf8);
  Text input;
  PropertyItem::append(input, texts::kKeyText, newValue);
  engine_.applyInput(texts::kEventSelector, input, true);
  requestRelayout();
}

}  // namespace vexnor
