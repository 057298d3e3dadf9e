// The pointer release: what the button was released on (an overlay button, a menu entry, the
// window panel, a settings box or the page) and the command, answer or hint it becomes.
#include <cmath>
#include <optional>

#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/control_texts.h"
#include "control/controller_window.h"
#include "control/input/key_input_handler.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/panel_refresh_texts.h"
#include "control/render/render_worker.h"
#include "control/workers/timer_thread.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "model/item_record.h"

namespace vexnor {

// The engine's failure notices answer through the dismiss word.
static_assert(TextView(texts::kFailureNoticeButton).starts_with(TextView(texts::kOverlayDismissWord)));
namespace {

// The style click waits this long for an edit to let go of the score, then skips the click.
constexpr std::chrono::milliseconds kStyleClickWait{20};

Text keyed(TextView key, TextView name) {
  Text text(key);
  text += words::kKeySeparator;
  text += name;
  return text;
}

// What the panel's command text asks the dispatcher for: an item's command under the command
// key; entry and text-bar verbs were carried out by the panel itself and give nothing.
Text dispatchableCommand(TextView panelCommand) {
  if (panelCommand.starts_with(texts::kItemCommandPrefix)) {
    return keyed(words::kCommandKey, panelCommand.substr(TextView(texts::kItemCommandPrefix).size()));
  }
  const std::size_t at = panelCommand.find(words::kKeySeparator);
  if (at == TextView::npos) return Text();
  const TextView key = panelCommand.substr(0, at);
  return key == words::kCommandKey || key == words::kActionKey ? Text(panelCommand) : Text();
}

// The item a panel command names: the command without its key.
Text itemNameOf(TextView command) {
  const std::size_t at = command.find(words::kKeySeparator);
  return Text(at == TextView::npos ? command : command.substr(at + 1));
}

bool isStyledKind(int kind) {
  for (const int styled : texts::kStyledPartKinds) {
    if (kind == styled) return true;
  }
  return false;
}

}  // namespace

bool CommandController::handlePointer(int modifier, int button, float x, float y) {
  // Taken and re-posted in one locked step by the timer, so a pending long press is always
  // found here.
  links_.timerQueue.removeCode(TimerThread::kDueCheckCode);
  if (links_.overlay.isActive()) {
    releaseOnOverlay(x, y);
  } else {
    releaseOnPanels(modifier, button, x, y);
  }
  links_.engine.postCode(ScoreEngine::kRelayoutCode);
  return true;
}

void CommandController::runReleased(TextView commandText, int modifier) {
  if (commandText.empty()) return;
  handleWorkerResult(kCommandResult, commandText, numbers::formatInt(modifier));
}

void CommandController::showKeyHint(TextView name, TextView label) {
  if (KeyInputHandler* hints = keyHints_.load()) hints->showActionHint(name, label);
}

void CommandController::releaseOnOverlay(float x, float y) {
  RenderWorker::ButtonHit hit = links_.overlay.buttonHitAt(x, y);
  if (hit.requestText.empty() || hit.name.empty()) return;
  Text name = std::move(hit.name);
  if (name == texts::kOverlayKeepWord) {
    runReleased(keyed(words::kCommandKey, name), 0);
    return;
  }
  links_.overlay.removeRequest(hit.requestText);
  if (name == texts::kOverlayDismissWord) return;
  if (const std::size_t at = name.find(texts::kEngineCommandSeparator); at != Text::npos) {
    // Waits in the engine until the command before the marker (the save) has cleared the
    // unsaved changes.
    // Its a text tells the user, when the save fails or is given up, why it did not follow.
    Text command = name.substr(at + TextView(texts::kEngineCommandSeparator).size());
    Text notFollowed(command == texts::kCloseWord ? texts::kNotQuitNotice : texts::kStaysOpenNotice);
    links_.engine.postMessage(ScoreEngine::kDeferredCommandCode, std::move(command), std::move(notFollowed));
    name.resize(at);
  } else if (hit.requestText == texts::kUnsavedNotice) {
    // The notice's discard answer; a button of any other request never drops the changes.
    links_.engine.setModified(false);
  }
  runReleased(keyed(words::kCommandKey, name), 0);
}

void CommandController::releaseOnPanels(int modifier, int button, float x, float y) {
  const bool secondaryPress = links_.window.pressedButton() == texts::kSecondaryButton;
  const bool isClick = !secondaryPress || std::fabs(x - links_.window.pressX()) <= texts::kClickSlopPixels;
  WindowPanel& panel = links_.panel;

  if (const std::optional<PanelItem> entry = links_.itemTable.itemAt(x, y)) {
    // A pick closes the menus: the panel from before them comes back, unless the entry shows
    // another layout, which it does after this.
    if (!entry->name.empty()) links_.layouts.leaveMenuLayout(panel);
    if (secondaryPress) {
      showKeyHint(entry->name, entry->text);
    } else {
      runReleased(keyed(words::kActionKey, entry->name), modifier);
    }
    return;
  }

  const BoxValue strip = panel.viewBox();
  const BoxValue box = panel.bounds();
  const bool inStrip = strip.isSet && strip.hitTest(x, y);
  const bool inBox = box.isSet && box.hitTest(x, y);
  if ((inStrip || (!inBox && !links_.settingsBoxes.hitTest(x, y))) &&
      panel.onMouseReleased(modifier, button, x, y, isClick, true)) {
    runReleased(dispatchableCommand(panel.lastCommand()), modifier);
    return;
  }

  if (const std::optional<PanelItem> boxItem = links_.settingsBoxes.release(x, y)) {
    if (secondaryPress) {
      showKeyHint(boxItem->name, boxItem->text);
    } else {
      runReleased(keyed(words::kCommandKey, boxItem->name), modifier);
    }
    return;
  }

  if (panel.onMouseReleased(modifier, button, x, y, isClick, false)) {
    const Text command = panel.lastCommand();
    const std::optional<PanelItem> item = panel.findItem(itemNameOf(command));
    if (item && secondaryPress) {
      showKeyHint(item->name, item->text);
    } else {
      runReleased(dispatchableCommand(command), modifier);
    }
    return;
  }

  if (modifier != texts::kStyleClickSkipModifier) styleClick();
}

void CommandController::styleClick() {
  ScoreEngine& engine = links_.engine;
  const Text style = links_.appState.currentStyle.get();
  // None when the click styles nothing.
  std::optional<Text> input;
  engine.tryRead(kStyleClickWait, [&](const ScoreDocument& doc) {
    const PositionRecord* anchor = doc.selection.getAnchor();
    if (anchor == nullptr || anchor->barIndex < 0 || anchor->rowIndex < 0 || anchor->eventIndex < 0 ||
        style.empty()) {
      links_.appState.currentStyle.set(Text());
      return;
    }
    const ItemRecord* row = doc.rows.getItem(anchor->rowIndex);
    const ElementPainter* part = doc.root.findElement(*anchor);
    if (row == nullptr || !ItemRecord::isNegativeType(row->type) || part == nullptr ||
        !isStyledKind(part->kind) || doc.selection.size() != 1 || anchor->partIndex < 0) {
      return;
    }
    const Text& glyph = part->glyphText();
    const bool toggle = style == texts::kStyleToggleWord;
    const bool reset = !glyph.empty() && (glyph == style || (glyph != texts::kStyleResetValue && toggle));
    input = Text(texts::kStyleInputPrefix);
    *input += toggle ? texts::kStyleToggleDigit : texts::kStylePlainDigit;
    *input += texts::kStyleInputSeparator;
    *input += reset ? TextView(texts::kStyleResetValue) : TextView(style);
  });
  if (!input) return;
  // Posted after the lock is let go: posting never waits, but the input is the engine's work.
  engine.postApplyInput(Text(texts::kEventSelector), std::move(*input));
}

}  // namespace vexnor
