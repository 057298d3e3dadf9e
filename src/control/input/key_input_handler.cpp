/*
 * Keeps the list of key bindings and moves it between the binding file, the panel items and the
 * key events. A press goes through handleKey, which marks a button, and its release through
 * releaseAction, which unmarks it and returns the action to run. Rebinding starts with
 * showActionHint, which records the pending action; assignKey or storeBindings then changes the
 * list, updates the panel items, writes the file and ends the wait. The mutex is not recursive, so
 * each locked block closes before a call to a method that locks again, such as bindings().
 */
#include "control/input/key_input_handler.h"

#include <algorithm>
#include <utility>

#include "control/input/input_engine.h"
#include "control/input/input_texts.h"
#include "control/input/key_binding_file.h"
#include "control/panel/panel_item.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/unicode.h"
#include "platform/desktop/gdk_key_table.h"

namespace vexnor {
namespace {

// These are bits of the modifier sum, so Ctrl with Alt is 10.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 8;
constexpr int kFirstFunctionKey = 112;
constexpr int kLastFunctionKey = 123;

struct KeyWord {
  int code;
  const char16_t* word;
};

// Keys shown by a word; Enter and Space have no visible character of their own.
constexpr KeyWord kKeyWords[] = {
    {8, u"Backspace"}, {9, u"Tab"}, {10, u"Enter"}, {27, u"Esc"},  {32, u"Space"},
    {37, u"Left"},     {38, u"Up"}, {39, u"Right"}, {40, u"Down"}, {127, u"Delete"},
};

// The shipped sets, by the name of their user copy.
struct ShippedSet {
  const char16_t* userName;
  const char16_t* shippedName;
};
constexpr ShippedSet kShippedSets[] = {
    {texts::kDefaultKeysUserName, texts::kDefaultKeysShippedName},
    {texts::kFunctionKeysUserName, texts::kFunctionKeysShippedName},
};

// The word table comes first because a key such as Space may have a character that would not show.
// Function keys count from 112, so 113 gives 113 - 112 + 1 = F2.
Text keyWord(int keyCode) {
  for (const KeyWord& entry : kKeyWords) {
    if (entry.code == keyCode) return Text(entry.word);
  }
  if (keyCode >= kFirstFunctionKey && keyCode <= kLastFunctionKey) {
    return texts::kFunctionKeyLetter + numbers::formatInt(keyCode - kFirstFunctionKey + 1);
  }
  Text word;
  if (const char32_t ch = GdkKeyTable::characterOf(keyCode); ch != 0) {
    unicode::appendCodePoint(word, ch);
    return word;
  }
  return texts::kKeyNumberPrefix + numbers::formatInt(keyCode);
}

}  // namespace

// The panel items get their keys during construction, so a linked item table must already be
// usable here.
KeyInputHandler::KeyInputHandler(CommonUtil& state, Links links) : state_(state), links_(links) {
  loadBindings();
}

Text KeyInputHandler::bindingFileName() {
  const Text name = state_.keyBindingName.get();
  if (KeyBindingFile::isPlainName(name)) return name;
  if (!name.empty()) {
    diagnostics::report("key bindings: the set name " + toUtf8(name) + " is not a plain file name; " +
                        toUtf8(texts::kDefaultKeysUserName) + " is read instead");
  }
  state_.keyBindingName.set(Text(texts::kDefaultKeysUserName));
  return Text(texts::kDefaultKeysUserName);
}

Text KeyInputHandler::bindingFilePath() { return state_.userDataDir + bindingFileName(); }

void KeyInputHandler::loadBindings() {
  // The file is read before the lock is taken, so key events do not wait for the disk. A missing
  // file gives an empty list, which replaces the old bindings.
  std::vector<KeyBinding> read = KeyBindingFile::read(bindingFilePath());
  {
    std::scoped_lock guard(mutex_);
    bindings_ = std::move(read);
  }
  applyToPanelItems();
}

void KeyInputHandler::applyToPanelItems() {
  if (links_.items == nullptr) return;
  // Works on a copy because applyKeys must run without the lock.
  const std::vector<KeyBinding> copy = bindings();
  links_.items->applyKeys([&copy](TextView name) -> std::optional<std::pair<int, int>> {
    const auto found =
        std::find_if(copy.begin(), copy.end(), [&](const KeyBinding& b) { return b.hasAction(name); });
    // No result means the item's name has no binding at all; an action stored without a key
    // returns the pair -1, -1 instead.
    if (found == copy.end()) return std::nullopt;
    return std::pair(found->modifiers, found->keyCode);
  });
}

bool KeyInputHandler::saveBindings() { return writeBindings(bindings()); }

// Takes the list as a parameter so that assignKey writes exactly the list it built, even if
// another thread reloads bindings_ meanwhile.
bool KeyInputHandler::writeBindings(const std::vector<KeyBinding>& bindings) {
  const Text name = bindingFileName();
  const Text path = state_.userDataDir + name;
  if (KeyBindingFile::write(path, bindings, shippedVersionLine(name))) return true;
  diagnostics::report("key bindings: could not write " + toUtf8(path));
  return false;
}

Text KeyInputHandler::shippedVersionLine(TextView fileName) const {
  for (const ShippedSet& set : kShippedSets) {
    if (fileName != set.userName) continue;
    const Text shipped = FileUtil::readAppTextFile(Text(texts::kShippedCopyPrefix) + set.shippedName, state_);
    const std::vector<Text> lines = CommonUtil::splitLines(shipped);
    // The first line counts as a version line only when a version above 0 is read for the tag;
    // otherwise the search goes on and ends with the empty text.
    if (!lines.empty() && FileUtil::readFileVersion(shipped, texts::kKeyBindingsTag) > 0)
      return lines.front();
  }
  return Text();
}

void KeyInputHandler::storeBindings() {
  {
    std::scoped_lock guard(mutex_);
    const auto found = std::find_if(bindings_.begin(), bindings_.end(),
                                    [&](const KeyBinding& b) { return b.hasAction(pendingAction_); });
    // Removes the whole entry, where assignKey leaves a displaced action in the list with -1, -1.
    if (found != bindings_.end()) bindings_.erase(found);
  }
  applyToPanelItems();
  saveBindings();
  // The wait ends only after the save attempt, so awaitingKey() can still be true while the file
  // is being written.
  std::scoped_lock guard(mutex_);
  hintText_.clear();
  awaitingKey_ = false;
}

void KeyInputHandler::showActionHint(TextView action, TextView label) {
  if (action.empty()) return;
  Text keyText;
  {
    std::scoped_lock guard(mutex_);
    const auto found = std::find_if(bindings_.begin(), bindings_.end(),
                                    [&](const KeyBinding& b) { return b.hasAction(action); });
    // An action without a binding leaves keyText empty, and the hint then ends in "(now: )".
    if (found != bindings_.end()) keyText = keyName(found->modifiers, found->keyCode);
  }
  Text hint = CommonUtil::replaceAll(texts::kKeyHintTemplate, texts::kKeyHintLabelPlaceholder, label);
  hint = CommonUtil::replaceAll(hint, texts::kKeyHintKeyPlaceholder, keyText);
  {
    std::scoped_lock guard(mutex_);
    // Kept because assignKey hands this same text to removeRequest to take the hint off the
    // overlay.
    hintText_ = hint;
  }
  if (links_.overlay != nullptr) links_.overlay->postText(hint, texts::kKeyHintItemText);
  // The action and the flag change under one lock, so a thread that sees this wait begin also
  // finds its action.
  std::scoped_lock guard(mutex_);
  pendingAction_ = Text(action);
  awaitingKey_ = true;
}

void KeyInputHandler::clearHint() {
  std::scoped_lock guard(mutex_);
  hintText_.clear();
  awaitingKey_ = false;
}

Text KeyInputHandler::assignKey(int modifiers, int keyCode) {
  std::vector<KeyBinding> changed;
  {
    std::scoped_lock guard(mutex_);
    // The old holder must lose the key before the pending action gets it. If print takes 2, 83
    // from save, save becomes -1, -1 and print 2, 83. In the other order the search could find the
    // pending action itself and clear its new key.
    const auto holder = std::find_if(bindings_.begin(), bindings_.end(),
                                     [&](const KeyBinding& b) { return b.hasKey(modifiers, keyCode); });
    if (holder != bindings_.end()) {
      holder->modifiers = KeyBinding::kNoKey;
      holder->keyCode = KeyBinding::kNoKey;
    }
    const auto own = std::find_if(bindings_.begin(), bindings_.end(),
                                  [&](const KeyBinding& b) { return b.hasAction(pendingAction_); });
    if (own != bindings_.end()) {
      own->modifiers = modifiers;
      own->keyCode = keyCode;
    } else {
      bindings_.push_back(KeyBinding{pendingAction_, modifiers, keyCode});
    }
    // Copied under the same lock as the change, so the file gets this state and no later one.
    changed = bindings_;
  }
  applyToPanelItems();
  writeBindings(changed);
  Text hint;
  {
    std::scoped_lock guard(mutex_);
    // Takes the hint text out and clears it in one step, so the overlay can be called after the
    // lock is released.
    hint = std::exchange(hintText_, Text());
    awaitingKey_ = false;
  }
  if (links_.overlay != nullptr) links_.overlay->removeRequest(hint);
  return Text();
}

bool KeyInputHandler::handleKey(int modifiers, int keyCode) {
  // Tests the modifier sum, not the key number. Once an area start is set, further presses with
  // Shift leave it in place and go on to the binding lookup.
  if (modifiers == kShift && links_.panel != nullptr && !links_.panel->hasAreaStart()) {
    const BoxValue selection = links_.engine != nullptr ? links_.engine->selectionBox() : BoxValue();
    // A box of four zeros counts as no selection, and the pointer's box is used instead.
    const bool hasSelection =
        selection.x1 != 0.0f || selection.y1 != 0.0f || selection.x2 != 0.0f || selection.y2 != 0.0f;
    const BoxValue from = hasSelection ? selection : links_.panel->pointerBox();
    BoxValue start;
    start.set(from.x1, from.y1, from.x2, from.y2);
    links_.panel->setAreaStart(start);
    return true;
  }
  if (const std::optional<KeyBinding> binding = findBindingByKey(modifiers, keyCode)) {
    // The mark stays until actionForKey finds the same binding on release and clears it.
    if (links_.settings != nullptr) links_.settings->markItem(binding->action, true);
  }
  return true;
}

Text KeyInputHandler::actionForKey(int modifiers, int keyCode) {
  // The area start is dropped before the lookup, so this happens even when the key has no binding.
  if (modifiers == kShift && links_.panel != nullptr) links_.panel->setAreaStart(std::nullopt);
  const std::optional<KeyBinding> binding = findBindingByKey(modifiers, keyCode);
  if (!binding) return Text();
  if (links_.settings != nullptr) links_.settings->markItem(binding->action, false);
  return binding->action;
}

Text KeyInputHandler::releaseAction(int modifiers, int keyCode) {
  Text action = actionForKey(modifiers, keyCode);
  // With no binding for Shift+A (1, 65), the plain key (0, 65) is tried. A key without modifiers
  // is not looked up twice.
  if (action.empty() && modifiers != 0) action = actionForKey(0, keyCode);
  return action;
}

Text KeyInputHandler::commandText(TextView action) { return texts::kItemCommandPrefix + Text(action); }

Text KeyInputHandler::keyName(int modifiers, int keyCode) {
  // Must come before the bit tests: a sum of -1 has every bit set and would be named with all
  // three modifiers.
  if (modifiers == PanelItem::kUnboundModifiers) return Text();
  // Each held key in the order menus show them: Ctrl+Shift+S for the sum 3.
  Text name;
  for (const auto& [code, prefix] :
       {std::pair{kCtrl, texts::kCtrlKeyWord}, std::pair{kShift, texts::kShiftKeyWord},
        std::pair{kAlt, texts::kAltKeyWord}}) {
    if ((modifiers & code) == 0) continue;
    name += prefix;
    name += texts::kKeyNameJoin;
  }
  return name + keyWord(keyCode);
}

bool KeyInputHandler::isBound(int modifiers, int keyCode) const {
  return findBindingByKey(modifiers, keyCode).has_value();
}

bool KeyInputHandler::awaitingKey() const {
  std::scoped_lock guard(mutex_);
  return awaitingKey_;
}

Text KeyInputHandler::hintText() const {
  std::scoped_lock guard(mutex_);
  return hintText_;
}

Text KeyInputHandler::pendingAction() const {
  std::scoped_lock guard(mutex_);
  return pendingAction_;
}

std::vector<KeyBinding> KeyInputHandler::bindings() const {
  std::scoped_lock guard(mutex_);
  return bindings_;
}

// Returns a copy, since another thread may replace or reallocate bindings_ once the lock is
// released. The match is exact in both numbers, and the first one wins.
std::optional<KeyBinding> KeyInputHandler::findBindingByKey(int modifiers, int keyCode) const {
  std::scoped_lock guard(mutex_);
  const auto found = std::find_if(bindings_.begin(), bindings_.end(),
                                  [&](const KeyBinding& b) { return b.hasKey(modifiers, keyCode); });
  if (found == bindings_.end()) return std::nullopt;
  return *found;
}

}  // namespace vexnor
